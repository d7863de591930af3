// The player's weapons and the overlay signs: see weapons.h. No state.
//
// Each weapon is a small scene of shaded solids rendered through a
// perspective camera at the player's eye, so it reads the way a weapon held
// in front of the body looks: low in the view, the barrel running away into
// the screen towards the middle, the muzzle small, the back of the gun, the
// grip and the hands large and close, the hands and forearms running on
// past the bottom edge. At rest every weapon stays below row 88 of the
// grid, under the feet of a figure standing three tiles ahead, so that
// what the player faces is seen whole over it. The grid is the view's
// square middle, row 64 its centre line (the overlay is drawn over the
// full view height, centred).
//
// A weapon is modelled in its own frame (origin where the firing hand
// grips, x right, y up, z towards the muzzle) and set into eye space by a
// hold per frame: where the gun sits and how far it is kicked up, turned
// and canted, and then carried low (Carried). The forearms are added
// afterwards in eye space, from the placed wrists to elbows below and
// beside the eye, so they always reach the bottom of the view.
//
// Frames: rest, then attack frames 1..4. The guns come up on frame 1,
// shoot on frame 2 (bright muzzle flash, kick), recoil on frame 3 (the
// gatling gun fires on it too, and the machine gun loops between 2 and 3
// while the trigger is held) and settle on frame 4. The knife draws back,
// stabs into the view on frame 2, comes back and settles. The signs are
// lettered with font 1.
//
// Sections: eye space and materials; hands and arms; the muzzle flash; the
// knife; the pistol; the machine gun; the gatling gun; the signs.
#include "mkdata/art/weapons.h"

#include <array>
#include <cmath>

#include "mkdata/art/fonts.h"
#include "mkdata/art/solids.h"
#include "mkdata/art/sprite_render.h"

namespace stock::art {

namespace {

constexpr int kBig = bk::kTextureSize * kSpriteSupersample;
constexpr float kPi = 3.14159265f;

// ---- eye space and materials -----------------------------------------------

// Eye space: the eye at the origin looking along +z, x right, y up; one
// unit is about a centimetre. The focal length (in full-resolution pixels)
// gives about 60 degrees across the grid: wide enough to show the
// foreshortening, not so wide that the weapon stretches.
constexpr float kFocal = 220;
// The eye looks down a little on what it holds, so the weapon sits higher in
// the view and shows its top; its barrel still runs off towards the middle.
constexpr float kLookDown = 8;

Camera EyeCamera() {
    Camera cam;
    cam.perspective = true;
    cam.eye = {0, 0, 0};
    cam.pitch = kLookDown;
    cam.focal = kFocal;
    cam.originX = kBig / 2.0f;
    cam.originY = kBig / 2.0f;
    cam.ambient = 0.45f;
    return cam;
}

// Where a weapon sits in a frame: its grip point in eye space, the kick
// (muzzle up, degrees), the turn (muzzle to the right) and the cant
// (clockwise as seen by the player).
struct Hold {
    Vec3 at;
    float kick = 0, turn = 0, cant = 0;
};

// The same transform for single points (wrists, muzzles) and for the solids
// of a scene added since `first`.
Vec3 Place(const Hold& h, Vec3 local) {
    Vec3 v = RotateAxis(local, {1, 0, 0}, -h.kick);
    v = RotateAxis(v, {0, 1, 0}, h.turn);
    v = RotateAxis(v, {0, 0, 1}, -h.cant);
    return v + h.at;
}
void PlaceSolids(Scene& s, std::size_t first, const Hold& h) {
    s.Rotate(first, {}, {1, 0, 0}, -h.kick);
    s.Rotate(first, {}, {0, 1, 0}, h.turn);
    s.Rotate(first, {}, {0, 0, 1}, -h.cant);
    s.Translate(first, h.at);
}

// Weapons are carried low, so that what stands a few tiles ahead is seen
// whole over them: each hold is tipped muzzle down by `dip` degrees about
// the grip (a long barrel then runs towards a point that far below the
// view's centre, not to the centre itself), and the weapon with the hands
// on it is moved `out` along the line of sight through the bottom middle
// of the grid, which shrinks it towards the bottom edge without changing
// how it looks. The forearms run from the moved wrists to the elbows.
struct Carry {
    float dip, out;
};
Hold Carried(Hold h, Carry carry) {
    const float bottom = std::atan(kBig / 2.0f / kFocal) + kLookDown * kPi / 180;
    h.kick -= carry.dip;
    h.at = h.at + Vec3{0, -std::sin(bottom), std::cos(bottom)} * carry.out;
    return h;
}

constexpr Carry kKnifeCarry{16, 30}, kPistolCarry{10, 21}, kMachineGunCarry{16, 22}, kGatlingCarry{9, 23};

const Rgb kSkin{216, 154, 114}, kSleeve{112, 90, 56}, kCuff{84, 66, 40};

struct Mats {
    Scene& s;
    int Plain(Rgb c, float gloss = 0.12f) { return s.AddMaterial(Material(c, gloss, 10)); }
    int Metal(Rgb c, float gloss = 0.9f) { return s.AddMaterial(Material(c, gloss, 26)); }
    int Glow(Rgb c) { return s.AddMaterial(Material(c, 0, 1, true)); }
    // Wood with its grain running along the weapon's length (eye-space z).
    int Wood(Rgb c) {
        Material m(c, 0.3f, 14);
        m.pattern = [c](Vec3 p, Vec3) {
            float g = std::sin(p.x * 5.1f + p.y * 3.3f + std::sin(p.z * 0.9f) * 1.7f) * 0.5f + 0.5f;
            return Scale(c, 0.8f + 0.28f * g * g);
        };
        return s.AddMaterial(m);
    }
};

Frame Tilted(float pitch, float yaw = 0, float roll = 0) { return RotatedFrame(yaw, pitch, roll); }

// The finishing of every weapon frame: as for all sprites, averaged down
// and outlined, but with seams drawn at smaller steps in depth, so the
// fingers of a fist and the parts of a gun stand apart.
bk::SpriteImage FinishWeapon(const Scene& s) {
    Canvas big(kBig, kBig);
    RenderScene(s, EyeCamera(), big);
    Canvas c = Downsample(big, kSpriteSupersample);
    Outline(c, 0.45f, 1.2f, 0.8f);
    return ToSprite(c, 4.0f);
}

// ---- hands and arms ----------------------------------------------------------

// Skin, the fingers a shade darker than the back of the hand so that they
// read apart from it, and the sleeve with its cuff.
struct ArmMats {
    int skin, finger, sleeve, cuff;
};
ArmMats AddArmMats(Mats& m) {
    return {m.Plain(kSkin, 0.18f), m.Plain(Scale(kSkin, 0.88f), 0.22f), m.Plain(kSleeve, 0.05f), m.Plain(kCuff, 0.05f)};
}

// A fist closed round a grip that runs along local y (down from the top at
// y = 0), the fingers wrapping round its front (+z). `side` is +1 for the
// right hand (the back of the hand to the right, the thumb along the left)
// and -1 for the left. `trigger` keeps the index finger straight along the
// gun to the trigger. Returns the wrist, behind the grip, where the forearm
// starts.
Vec3 Fist(Scene& s, const ArmMats& arm, float side, bool trigger, float size = 1.0f) {
    const int skin = arm.skin, finger = arm.finger;
    std::size_t first = s.Count();
    auto P = [side](float x, float y, float z) { return Vec3{x * side, y, z}; };
    // The palm round the back of the grip and the broad back of the hand on
    // the outer side.
    s.Ellipsoid(P(0.5f, -3.9f, -1.3f), Tilted(-8), {2.3f, 3.4f, 2.6f}, skin);
    s.Ellipsoid(P(1.9f, -3.6f, 0.4f), Tilted(-8, side * 12), {1.15f, 3.3f, 3.1f}, skin);
    // Fingers round the front, from the knuckles on the outer side to the
    // tips on the inner side; the little finger shortest.
    int from = trigger ? 1 : 0;
    for (int f = from; f < 4; ++f) {
        float y = -1.1f - f * 1.75f, r = f == 3 ? 0.7f : 0.8f;
        Vec3 knuckle = P(2.3f, y, 1.9f), middle = P(0.9f, y - 0.1f, 3.0f), tip = P(-1.1f, y - 0.2f, 2.6f);
        s.Sphere(knuckle, r * 1.15f, skin);
        s.Limb(knuckle, middle, r, r, finger);
        s.Limb(middle, tip, r, r * 0.92f, finger);
        s.Limb(tip, P(-1.6f, y - 0.3f, 1.4f), r * 0.92f, r * 0.85f, finger);
    }
    if (trigger) {  // straight along the frame to the trigger
        s.Sphere(P(2.2f, -0.9f, 1.6f), 0.95f, skin);
        s.Limb(P(2.2f, -0.9f, 1.6f), P(1.7f, -0.8f, 3.9f), 0.82f, 0.76f, finger);
        s.Limb(P(1.7f, -0.8f, 3.9f), P(0.6f, -1.4f, 4.9f), 0.76f, 0.7f, finger);
    }
    // The thumb along the inner side, pointing forward; the web of the hand
    // high on the back of the grip.
    s.Limb(P(-0.6f, -3.6f, -1.6f), P(-1.7f, -1.5f, 0.6f), 1.2f, 1.0f, skin);
    s.Limb(P(-1.7f, -1.5f, 0.6f), P(-1.7f, -0.9f, 3.0f), 1.0f, 0.82f, finger);
    s.Ellipsoid(P(0.3f, -0.9f, -2.0f), {}, {1.6f, 1.1f, 1.3f}, skin);
    // The wrist leaves the heel of the hand backwards, across the grip.
    s.Limb(P(0.7f, -4.4f, -2.6f), P(0.9f, -5.6f, -6.4f), 2.1f, 2.2f, skin);
    if (size != 1.0f) s.Enlarge(first, {}, size);
    return P(0.9f, -5.6f, -6.4f) * size;
}

// A forearm in its sleeve from the wrist (eye space) to an elbow out of
// sight below the view.
void Forearm(Scene& s, Vec3 wrist, Vec3 elbow, int skin, int sleeve, int cuff) {
    Vec3 d = Normalize(elbow - wrist);
    Vec3 cuffStart = wrist + d * 2.2f;
    s.Frustum(wrist, cuffStart + d * 0.5f, 2.3f, 2.5f, skin);
    s.Frustum(cuffStart, cuffStart + d * 2.0f, 3.1f, 3.2f, cuff);
    s.Frustum(cuffStart + d * 2.0f, elbow, 3.2f, 4.4f, sleeve);
}

// The elbows: low and out to the sides, level with the eye, so the
// forearms come up into the view from its bottom corners.
constexpr Vec3 kRightElbow{15, -30, 1}, kLeftElbow{-15, -30, 1};
// The left elbow under a gun held forward in both hands.
constexpr Vec3 kLeftElbowUnder{-8, -32, 8};

// ---- the muzzle flash -----------------------------------------------------------

// A burst of fire in front of the muzzle, facing the eye: a white-hot core,
// a yellow body and flames thrown out in a star. `size` scales it, `spin`
// turns the star so that two shots in a row do not look the same.
void MuzzleFlash(Scene& s, Mats& m, Vec3 muzzle, float size, float spin) {
    int outer = m.Glow({255, 200, 60}), body = m.Glow({255, 236, 120}), core = m.Glow({255, 255, 232});
    Vec3 toEye = Normalize(-muzzle);
    Frame facing = FrameFromAxis(toEye);
    Vec3 c = muzzle - toEye * (1.5f * size);  // just beyond the muzzle
    for (int i = 0; i < 8; ++i) {
        float a = (spin + i * 45) * kPi / 180;
        float length = (i % 2 ? 3.2f : 5.4f) * size;
        Vec3 out = facing.u * std::cos(a) + facing.v * std::sin(a);
        Frame f{out, Cross(toEye, out), toEye};
        s.Ellipsoid(c + out * (length * 0.55f), f, {length * 0.6f, 0.75f * size, 0.3f * size}, outer);
    }
    s.Ellipsoid(c, facing, {2.6f * size, 2.6f * size, 0.6f * size}, body);
    s.Ellipsoid(c - toEye * 0.2f, facing, {1.4f * size, 1.4f * size, 0.6f * size}, core);
}

// ---- the knife ---------------------------------------------------------------------

// A fighting knife in the right fist, the blade rising from the thumb side
// with its flat to the eye: a leather-wrapped hilt, a brass guard and
// pommel, a steel blade with a bright edge. The hold tips it forward so
// that the blade points up and into the view.
bk::SpriteImage Knife(int frame) {
    struct KnifeFrame {
        Hold hold;
        Vec3 elbow;
    };
    static constexpr KnifeFrame kFrames[5] = {
        {{{1.2f, -11.0f, 21.0f}, -45, -10, -16}, {9, -30, 2}},   // rest: low right, the blade up and in
        {{{3.0f, -12.5f, 18.0f}, -25, -16, -6}, {9, -30, 2}},    // drawn back
        {{{-0.6f, -9.6f, 31.0f}, -34, -6, -24}, {6, -24, 12}},   // the stab, the arm thrust into the view
        {{{0.4f, -10.4f, 25.0f}, -40, -8, -18}, {7, -27, 7}},    // coming back
        {{{1.6f, -11.5f, 20.5f}, -42, -11, -14}, {9, -30, 2}},   // settling
    };
    Scene s;
    Mats m{s};
    ArmMats arm = AddArmMats(m);
    int leather = m.Plain({86, 52, 30}, 0.25f), brass = m.Metal({214, 170, 76}, 1.1f);
    int steel = m.Metal({168, 174, 186}, 1.2f), edge = m.Metal({236, 240, 246}, 1.4f);
    int back = m.Metal({118, 122, 134});

    std::size_t first = s.Count();
    Vec3 wrist = Fist(s, arm, 1, false);
    // Hilt through the fist with rings of cord, the guard above it, the blade
    // beyond: a straight back on the right, the edge sweeping up to the point
    // on the left.
    s.Frustum({0, -9.2f, 0.4f}, {0, 0.6f, 0.4f}, 1.05f, 1.0f, leather);
    s.Ellipsoid({0, -9.8f, 0.4f}, {}, {1.3f, 0.8f, 1.3f}, brass);
    s.Box({0, 1.0f, 0.4f}, {}, {2.7f, 0.45f, 0.7f}, brass);
    for (float x : {-2.7f, 2.7f}) s.Sphere({x, 1.0f, 0.4f}, 0.72f, brass);
    s.Box({0.1f, 6.0f, 0.4f}, {}, {1.15f, 4.6f, 0.24f}, steel);
    s.Ellipsoid({0.1f, 10.4f, 0.4f}, Tilted(0, 0, -8), {1.15f, 5.6f, 0.24f}, steel);
    s.Box({1.05f, 7.6f, 0.3f}, {}, {0.22f, 6.0f, 0.3f}, back);
    s.Ellipsoid({-0.9f, 8.6f, 0.25f}, Tilted(0, 0, -5), {0.32f, 7.6f, 0.3f}, edge);
    s.Box({0.2f, 6.5f, 0.16f}, {}, {0.22f, 4.2f, 0.2f}, back);  // the fuller down the middle
    const KnifeFrame& f = kFrames[frame];
    const Hold hold = Carried(f.hold, kKnifeCarry);
    PlaceSolids(s, first, hold);
    Forearm(s, Place(hold, wrist), f.elbow, arm.skin, arm.sleeve, arm.cuff);

    return FinishWeapon(s);
}

// ---- the pistol --------------------------------------------------------------------

// A service pistol in the right hand: a blued steel slide and frame, the
// hammer cocked at the back, sights on top, walnut grip panels.
bk::SpriteImage Pistol(int frame) {
    struct PistolFrame {
        Hold hold;
        float slideBack;  // the slide thrown back by the shot
        bool flash;
    };
    static constexpr PistolFrame kFrames[5] = {
        {{{0.6f, -10.0f, 22.0f}, 0, -11, 4}, 0.0f, false},   // rest
        {{{0.6f, -9.6f, 22.5f}, 2, -10, 3}, 0.0f, false},    // brought up to aim
        {{{0.8f, -9.2f, 21.0f}, 10, -9, 6}, 1.4f, true},     // the shot: kick and flash
        {{{0.9f, -8.6f, 20.5f}, 16, -8, 8}, 2.6f, false},    // recoil, the slide back
        {{{0.7f, -9.8f, 21.6f}, 5, -10, 5}, 0.6f, false},    // settling
    };
    const PistolFrame& f = kFrames[frame];
    Scene s;
    Mats m{s};
    ArmMats arm = AddArmMats(m);
    int blued = m.Metal({74, 80, 94}), dark = m.Metal({36, 38, 46}, 0.6f), walnut = m.Wood({140, 78, 40});
    int bright = m.Metal({170, 176, 190}, 1.2f);

    std::size_t first = s.Count();
    Vec3 wrist = Fist(s, arm, 1, true);
    float sb = -f.slideBack;
    // Slide, with grooves at the back, the ejection port and the sights.
    s.Box({0, 1.75f, 7.2f + sb}, {}, {1.3f, 1.45f, 9.2f}, blued);
    for (int g = 0; g < 4; ++g)
        for (float x : {-1.32f, 1.32f}) s.Box({x, 1.7f, -1.2f + g * 0.8f + sb}, {}, {0.06f, 1.1f, 0.18f}, dark);
    s.Box({0, 3.25f, 7.0f + sb}, {}, {0.45f, 0.07f, 8.0f}, bright);  // a rib of light along the top
    s.Box({0.9f, 2.6f, 6.5f + sb}, {}, {0.5f, 0.5f, 1.6f}, dark);     // ejection port
    s.Box({-0.75f, 3.5f, -1.2f + sb}, {}, {0.35f, 0.4f, 0.35f}, dark);  // rear sight, either side of the notch
    s.Box({0.75f, 3.5f, -1.2f + sb}, {}, {0.35f, 0.4f, 0.35f}, dark);
    s.Box({0, 3.55f, 15.6f + sb}, {}, {0.22f, 0.45f, 0.5f}, dark);  // front sight
    if (f.slideBack > 1) s.Frustum({0, 1.4f, 10}, {0, 1.4f, 17.2f}, 0.7f, 0.7f, bright);  // the barrel, bared
    s.Frustum({0, 1.4f, 16.3f + sb}, {0, 1.4f, 16.8f + sb}, 0.72f, 0.72f, dark);
    // Frame, hammer, trigger guard.
    s.Box({0, -0.35f, 6.0f}, {}, {1.15f, 0.75f, 7.6f}, blued);
    s.Box({0, 1.0f, -2.3f}, Tilted(25), {0.5f, 1.0f, 0.6f}, dark);
    s.Box({0, -2.5f, 4.4f}, {}, {0.35f, 0.25f, 2.2f}, blued);
    s.Box({0, -1.6f, 6.5f}, {}, {0.35f, 1.0f, 0.25f}, blued);
    // Grip: steel core, walnut panels either side, a base plate.
    s.Box({0, -5.0f, -0.6f}, Tilted(-14), {1.05f, 5.0f, 2.5f}, blued);
    for (float x : {-1.1f, 1.1f}) s.Box({x, -4.8f, -0.6f}, Tilted(-14), {0.22f, 4.3f, 2.1f}, walnut);
    s.Box({0, -10.1f, -1.9f}, Tilted(-14), {1.25f, 0.35f, 2.6f}, dark);
    Vec3 muzzle{0, 1.4f, 17.0f + sb};
    const Hold hold = Carried(f.hold, kPistolCarry);
    PlaceSolids(s, first, hold);
    Forearm(s, Place(hold, wrist), kRightElbow, arm.skin, arm.sleeve, arm.cuff);
    if (f.flash) MuzzleFlash(s, m, Place(hold, muzzle), 1.5f, 10);

    return FinishWeapon(s);
}

// ---- the machine gun ---------------------------------------------------------------

// A machine pistol held in both hands: a grey steel receiver with an
// aperture sight, a long barrel jacket with rows of cooling holes, the
// right hand round a wooden pistol grip with its finger on the trigger,
// the long black magazine standing down in front of the trigger guard and
// the left hand under the jacket, both forearms coming up from below.
bk::SpriteImage MachineGun(int frame) {
    struct GunFrame {
        Hold hold;
        bool flash;
    };
    static constexpr GunFrame kFrames[5] = {
        {{{5.0f, -10.0f, 16.0f}, 0.0f, -13.0f, 12}, false},    // rest
        {{{5.0f, -9.6f, 16.5f}, 1.5f, -13.0f, 12}, false},     // brought up
        {{{5.2f, -9.4f, 15.3f}, 4.0f, -12.0f, 14}, true},      // the shot
        {{{4.9f, -9.2f, 15.0f}, 5.5f, -13.5f, 11}, false},     // the kick between shots
        {{{5.0f, -9.8f, 15.8f}, 2.0f, -13.0f, 12}, false},     // settling
    };
    const GunFrame& f = kFrames[frame];
    Scene s;
    Mats m{s};
    ArmMats arm = AddArmMats(m);
    int steel = m.Metal({130, 136, 146}), jacket = m.Metal({96, 100, 110}), dark = m.Metal({38, 38, 44}, 0.5f);
    int black = m.Plain({12, 12, 14}, 0), wood = m.Wood({176, 118, 62}), magazine = m.Metal({70, 72, 80}, 0.8f);

    std::size_t first = s.Count();
    Vec3 rightWrist = Fist(s, arm, 1, true);
    // Receiver: a round body with a lighter rear plate, the cocking handle
    // on the right, an aperture sight at the back.
    const float axisY = 2.2f;
    s.Box({0, axisY - 0.6f, 4.5f}, {}, {1.7f, 1.2f, 6.5f}, steel);
    s.Frustum({0, axisY + 0.2f, -2}, {0, axisY + 0.2f, 11}, 1.7f, 1.7f, steel);
    s.Box({0, axisY - 0.3f, -2.15f}, {}, {1.5f, 1.4f, 0.2f}, m.Metal({170, 176, 188}));
    s.Limb({1.7f, axisY + 0.4f, 6}, {3.1f, axisY + 0.6f, 6}, 0.35f, 0.35f, dark);
    s.Sphere({3.2f, axisY + 0.6f, 6}, 0.6f, dark);
    s.Frustum({0, axisY + 2.9f, -0.6f}, {0, axisY + 2.9f, -0.3f}, 0.8f, 0.8f, dark);
    s.Frustum({0, axisY + 2.9f, -0.65f}, {0, axisY + 2.9f, -0.25f}, 0.35f, 0.35f, black);
    s.Box({0, axisY + 2.0f, -0.45f}, {}, {0.3f, 0.5f, 0.15f}, dark);
    // The jacket and its cooling holes, the muzzle and the front sight.
    s.Frustum({0, axisY, 11}, {0, axisY + 0.2f, 11.6f}, 1.75f, 1.75f, dark);
    s.Frustum({0, axisY, 11.6f}, {0, axisY, 36}, 1.6f, 1.6f, jacket);
    for (int row = -2; row <= 2; ++row)
        for (int hole = 0; hole < 7; ++hole) {
            float a = row * 0.55f;
            Vec3 at{1.6f * std::sin(a), axisY + 1.6f * std::cos(a), 13.5f + hole * 3.0f};
            s.Ellipsoid(at, FrameFromAxis({std::sin(a), std::cos(a), 0}), {0.5f, 0.62f, 0.1f}, black);
        }
    s.Frustum({0, axisY, 36}, {0, axisY, 38}, 0.8f, 0.8f, dark);
    s.Box({0, axisY + 1.9f, 35.2f}, {}, {0.2f, 0.55f, 0.4f}, dark);
    // Trigger group under the receiver and the pistol grip.
    s.Box({0, -0.2f, 3.0f}, {}, {1.1f, 0.8f, 5.0f}, steel);
    s.Box({0, -2.3f, 3.4f}, {}, {0.3f, 0.22f, 2.0f}, steel);
    s.Box({0, -5.0f, -0.7f}, Tilted(-12), {1.25f, 5.0f, 2.2f}, wood);
    // The magazine well under the receiver ahead of the trigger and the
    // magazine standing down out of it, ribbed along its sides.
    const float magazineZ = 9.5f;
    s.Box({0, axisY - 2.0f, magazineZ}, {}, {1.3f, 1.0f, 1.5f}, steel);
    s.Box({0, axisY - 8.4f, magazineZ + 0.4f}, Tilted(-4), {0.9f, 5.6f, 1.25f}, magazine);
    for (int rib = 0; rib < 3; ++rib)
        for (float x : {-0.92f, 0.92f})
            s.Box({x, axisY - 4.4f - rib * 1.5f, magazineZ + 0.1f}, Tilted(-4), {0.08f, 0.25f, 1.1f}, dark);
    s.Box({0, axisY - 14.1f, magazineZ + 0.8f}, Tilted(-4), {1.1f, 0.35f, 1.45f}, dark);
    // The left hand under the jacket, palm up: the fist's grip turned to
    // run along the jacket, the fingers curling up over its left side and
    // top, the wrist below it.
    std::size_t leftHand = s.Count();
    Vec3 leftWrist = Fist(s, arm, -1, false, 1.0f);
    const Vec3 leftGrip{0, axisY - 0.3f, 12.5f};
    const float leftTurn = -90, leftRoll = 35;
    s.Rotate(leftHand, {}, {1, 0, 0}, leftTurn);
    s.Rotate(leftHand, {}, {0, 0, 1}, leftRoll);
    s.Translate(leftHand, leftGrip);
    leftWrist = RotateAxis(RotateAxis(leftWrist, {1, 0, 0}, leftTurn), {0, 0, 1}, leftRoll) + leftGrip;
    Vec3 muzzle{0, axisY, 36};
    const Hold hold = Carried(f.hold, kMachineGunCarry);
    PlaceSolids(s, first, hold);
    Forearm(s, Place(hold, rightWrist), kRightElbow, arm.skin, arm.sleeve, arm.cuff);
    Forearm(s, Place(hold, leftWrist), kLeftElbowUnder, arm.skin, arm.sleeve, arm.cuff);
    if (f.flash) MuzzleFlash(s, m, Place(hold, muzzle), 1.7f, 0);

    return FinishWeapon(s);
}

// ---- the gatling gun ---------------------------------------------------------------

// A heavy gatling gun held low at the hip by two side handles: an
// olive-drab breech drum over a housing, six steel barrels round a black
// axle held by two clamps, and a belt of brass cartridges feeding it from
// the left. Frame: the barrel axis along z at y = 0, the drum's back at
// z = 0. The barrels turn a half-step each frame.
bk::SpriteImage GatlingGun(int frame) {
    struct GunFrame {
        Hold hold;
        float spin;  // barrel turn, degrees
        bool flash;
    };
    static constexpr GunFrame kFrames[5] = {
        {{{0.0f, -12.6f, 15.0f}, 0.0f, 0.0f, 0.0f}, 0, false},     // rest
        {{{0.0f, -12.3f, 15.2f}, 1.0f, 0.0f, 0.0f}, 30, false},    // spinning up
        {{{0.3f, -11.9f, 14.4f}, 2.5f, 0.6f, 1.5f}, 60, true},     // shots from one barrel after another,
        {{{-0.3f, -12.0f, 14.5f}, 2.5f, -0.6f, -1.5f}, 90, true},  // the gun shaking between them
        {{{0.0f, -12.5f, 14.9f}, 1.0f, 0.0f, 0.0f}, 120, false},   // settling
    };
    const GunFrame& f = kFrames[frame];
    Scene s;
    Mats m{s};
    ArmMats arm = AddArmMats(m);
    int olive = m.Metal({96, 94, 18}, 0.45f), oliveDark = m.Metal({62, 60, 10}, 0.4f);
    int black = m.Metal({34, 34, 38}, 0.6f), barrel = m.Metal({104, 108, 118}, 1.1f), steel = m.Metal({150, 154, 162});
    int brass = m.Metal({232, 200, 48}, 1.1f), tip = m.Metal({150, 96, 40}, 0.9f), grip = m.Plain({44, 32, 24}, 0.3f);

    std::size_t first = s.Count();
    // The housing under the drum, the drum with its back plate and hub.
    s.Box({0, -4.6f, 5}, {}, {4.2f, 2.6f, 5.5f}, oliveDark);
    s.Frustum({0, 0, 0}, {0, 0, 11}, 3.9f, 3.9f, olive);
    s.Frustum({0, 0, -0.6f}, {0, 0, 0}, 4.1f, 4.1f, oliveDark);
    s.Frustum({0, 0, -1.2f}, {0, 0, -0.6f}, 1.6f, 1.6f, black);
    for (int r = 0; r < 10; ++r) {
        float a = (r * 36 + 18) * kPi / 180;
        s.Sphere({3.6f * std::cos(a), 3.6f * std::sin(a), -0.7f}, 0.35f, steel);
    }
    s.Frustum({0, 0, 11}, {0, 0, 12.2f}, 3.7f, 3.4f, oliveDark);
    // Barrels round the axle, turned by the frame's spin, and two clamps.
    std::size_t barrels = s.Count();
    s.Frustum({0, 0, 11}, {0, 0, 46}, 1.9f, 1.9f, black);
    for (int b = 0; b < 6; ++b) {
        float a = b * kPi / 3;
        Vec3 at{3.0f * std::cos(a), 3.0f * std::sin(a), 0};
        s.Frustum(at + Vec3{0, 0, 12}, at + Vec3{0, 0, 47}, 0.85f, 0.85f, barrel);
        s.Frustum(at + Vec3{0, 0, 46.6f}, at + Vec3{0, 0, 47.2f}, 0.92f, 0.92f, steel);
    }
    s.Rotate(barrels, {}, {0, 0, 1}, f.spin);
    for (float z : {25.0f, 42.0f}) s.Frustum({0, 0, z}, {0, 0, z + 1.5f}, 4.3f, 4.3f, olive);
    // Side handles on short arms from the housing, each in a fist.
    Vec3 wrists[2];
    for (int side = 0; side < 2; ++side) {
        float x = side ? 7.2f : -7.2f;
        s.Box({x * 0.72f, 0.6f, 7.0f}, {}, {2.2f, 0.7f, 0.9f}, oliveDark);
        std::size_t hand = s.Count();
        Vec3 at{x, 1.6f, 7.0f};
        wrists[side] = Fist(s, arm, side ? 1.0f : -1.0f, false) + at;
        s.Frustum({0, -9, 0}, {0, 0.8f, 0}, 1.15f, 1.15f, grip);
        s.Translate(hand, at);
    }
    // The ammunition belt: cartridges side by side on black links, out of
    // the drum's left side and down out of sight ahead of the left handle.
    for (int c = 0; c < 9; ++c) {
        Vec3 at{-4.3f - 0.45f * c, 1.6f - 1.45f * c, 11.0f - 0.25f * c};
        s.Box(at + Vec3{0.1f, 0, -0.2f}, {}, {0.72f, 0.72f, 0.45f}, black);
        s.Frustum(at + Vec3{-0.2f, 0.1f, -1.7f}, at + Vec3{-0.2f, 0.1f, 1.5f}, 0.6f, 0.6f, brass);
        s.Frustum(at + Vec3{-0.2f, 0.1f, 1.5f}, at + Vec3{-0.2f, 0.1f, 2.7f}, 0.55f, 0.2f, tip);
    }
    // The barrel that fires is the one nearest the top.
    float top = 0;
    for (int b = 0; b < 6; ++b) {
        float a = b * kPi / 3 + f.spin * kPi / 180;
        if (std::sin(a) > std::sin(top)) top = a;
    }
    Vec3 muzzle{3.0f * std::cos(top), 3.0f * std::sin(top), 47.2f};
    const Hold hold = Carried(f.hold, kGatlingCarry);
    PlaceSolids(s, first, hold);
    Forearm(s, Place(hold, wrists[0]), kLeftElbow, arm.skin, arm.sleeve, arm.cuff);
    Forearm(s, Place(hold, wrists[1]), kRightElbow, arm.skin, arm.sleeve, arm.cuff);
    if (f.flash) MuzzleFlash(s, m, Place(hold, muzzle), 2.0f, frame * 22.5f);

    return FinishWeapon(s);
}

// ---- the signs -------------------------------------------------------------------

// A sign of large letters with a dark outline, centred at row `row` of the grid.
bk::SpriteImage Sign(const bk::Font& font, const char* text, int row, Rgb top, Rgb bottom) {
    Canvas big(kBig, kBig);
    int scale = 2 * kSpriteSupersample;
    int width = 0;
    for (const char* p = text; *p; ++p) width += font.widths[std::uint8_t(*p)];
    int x0 = (kBig - width * scale) / 2, y0 = row * kSpriteSupersample - font.height * scale / 2;
    auto plot = [&](int offset, bool fill) {
        int x = x0;
        for (const char* p = text; *p; ++p) {
            std::uint8_t ch = std::uint8_t(*p);
            for (int r = 0; r < font.height; ++r)
                for (int c = 0; c < font.widths[ch]; ++c) {
                    if (!font.glyphs[ch][r * font.widths[ch] + c]) continue;
                    for (int sy = -offset; sy < scale + offset; ++sy)
                        for (int sx = -offset; sx < scale + offset; ++sx) {
                            int px = x + c * scale + sx, py = y0 + r * scale + sy;
                            float t = float(r * scale + sy) / float(font.height * scale);
                            big.Set(px, py, fill ? Mix(top, bottom, t) : Rgb{16, 10, 8});
                        }
                }
            x += font.widths[ch] * scale;
        }
    };
    plot(2, false);
    plot(0, true);
    return FinishCanvas(big, Anchor::none);
}

}  // namespace

void AddWeaponSprites(std::vector<bk::SpriteImage>& sprites) {
    for (int f = 0; f < 5; ++f) {
        sprites[416 + f] = Knife(f);
        sprites[421 + f] = Pistol(f);
        sprites[426 + f] = MachineGun(f);
        sprites[431 + f] = GatlingGun(f);
    }
}

void AddSignSprites(std::vector<bk::SpriteImage>& sprites) {
    std::array<bk::Font, 2> fonts = BuildFonts();
    sprites[0] = Sign(fonts[1], "DEMO", 14, {255, 240, 120}, {230, 80, 20});
    sprites[1] = Sign(fonts[1], "VICTORY!", 40, {255, 255, 200}, {240, 170, 40});
}

}  // namespace stock::art
