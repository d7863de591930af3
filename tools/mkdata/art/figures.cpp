// Posable figures: see figures.h. No state. Callers: the enemy, boss and
// runner sprites, and the portraits.
//
// Sections: the body frame; guns; the humanoid; the hound; the phantom.
#include "mkdata/art/figures.h"

#include <algorithm>
#include <cmath>

namespace stock::art {

namespace {

// ---- the body frame ----------------------------------------------------------

// Places parts given in the figure's own frame (x right, y up, z forward)
// into the scene, facing the viewer, at the figure's scale.
struct Body {
    // Held by reference, so the scene must outlive the Body. All parts drawn through this struct
    // are added straight to it.
    Scene& scene;
    // Scene units per figure unit. It multiplies positions, radii and half-sizes alike, so
    // proportions stay the same at any scale.
    float k;
    // Negating x and z together is a half-turn about the vertical axis, not a mirror image, so
    // left and right stay correct. At scale 1 the point {5, 45, 7} lands at {-5, 45, -7}.
    Vec3 W(Vec3 p) const { return Vec3{-p.x, p.y, -p.z} * k; }
    // Directions get the half-turn but not the scale, so unit axes stay unit length.
    static Vec3 Wv(Vec3 v) { return {-v.x, v.y, -v.z}; }
    Frame WF(const Frame& f) const { return {Wv(f.u), Wv(f.v), Wv(f.w)}; }
    void Sphere(Vec3 c, float r, int m) const { scene.Sphere(W(c), r * k, m); }
    void Ellipsoid(Vec3 c, const Frame& f, Vec3 r, int m) const { scene.Ellipsoid(W(c), WF(f), r * k, m); }
    void Box(Vec3 c, const Frame& f, Vec3 h, int m) const { scene.Box(W(c), WF(f), h * k, m); }
    void Limb(Vec3 a, Vec3 b, float ra, float rb, int m) const { scene.Limb(W(a), W(b), ra * k, rb * k, m); }
    void Frustum(Vec3 a, Vec3 b, float ra, float rb, int m) const { scene.Frustum(W(a), W(b), ra * k, rb * k, m); }
};

// The order fixes what the half-sizes of a box or ellipsoid mean: first sideways, then up, then
// forward.
Frame AxesFrom(Vec3 side, Vec3 up, Vec3 forward) { return {side, up, forward}; }

// The elbow (or knee) of a two-bone limb from `root` reaching for `target`,
// bent towards `pole`. Also pulls the target in when it is out of reach.
Vec3 SolveJoint(Vec3 root, Vec3& target, float l1, float l2, Vec3 pole) {
    Vec3 d = target - root;
    float dist = Length(d);
    // When root and target coincide there is no direction to normalise, so the limb points
    // straight down.
    Vec3 u = dist > 1e-4f ? d * (1 / dist) : Vec3{0, -1, 0};
    // Keeps the two bones able to form a triangle and the distance above zero for the division
    // below. For an arm of 11.5 and 10.5 the range is 1.05 to 21.95.
    dist = std::clamp(dist, std::fabs(l1 - l2) + 0.05f, l1 + l2 - 0.05f);
    // The corrected target goes back to the caller, which must draw the hand there. Using the
    // requested point would stretch the forearm.
    target = root + u * dist;
    // Law of cosines for the angle at the root. With bones 11.5 and 10.5 and a distance of 16, the
    // cosine is 278 / 368, about 0.755, which puts the elbow 8.7 along the line and 7.5 to the
    // side.
    float cosA = (l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist);
    float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    // Removes the part of `pole` that runs along the limb, leaving the sideways bend direction.
    // `pole` must therefore not be parallel to the limb, or nothing is left to normalise.
    Vec3 w = Normalize(pole - u * Dot(pole, u));
    return root + u * (l1 * cosA) + w * (l1 * sinA);
}

Material Mat(Rgb c, float gloss = 0.15f, float shine = 10) { return Material(c, gloss, shine); }
Material Glow(Rgb c) { return Material(c, 0, 1, true); }

// Blood on a surface: splashes around wound points (world space).
Material Bloodied(Rgb base, std::vector<Vec3> wounds, float radius) {
    Material m(base, 0.15f, 10);
    if (wounds.empty()) return m;
    // The base colour, wound list and radius are captured by value, because the material goes on
    // using them after this function has returned.
    m.pattern = [base, wounds, radius](Vec3 p, Vec3) {
        float best = 1e9f;
        for (const Vec3& w : wounds) best = std::min(best, Length(p - w));
        // Space is cut into cells a third of a unit wide, each with its own hash, which frays the
        // rim of the stain. Adding 500 keeps the indices positive for coordinates down to about
        // -166.
        float jag = 0.75f + 0.5f * HashUnit(std::uint32_t(int(p.x * 3) + 500), std::uint32_t(int(p.y * 3) + 500),
                                             std::uint32_t(int(p.z * 3) + 500));
        if (best < radius * jag) return Mix(Rgb{150, 10, 8}, Rgb{90, 0, 0}, best / radius);
        return base;
    };
    return m;
}

// ---- guns ------------------------------------------------------------------

struct GunMaterials {
    // Indices of materials already added to the scene. AddHumanoid and AddGunModel fill these by
    // position, so a new or moved field must be changed in both lists.
    int metal, wood, dark, flash, flashCore, olive, glass;
};

// One gun along direction d from the grip g (figure frame); returns the
// muzzle. `spin` turns the barrels of a gatling gun.
Vec3 AddGun(const Body& b, Gun gun, Vec3 g, Vec3 d, Vec3 up, const GunMaterials& m, float spin = 0) {
    // Builds a square set of axes from the aim. The `up` passed in may be rough, since it is
    // recomputed from the other two, but it must not be parallel to `d`, because then the cross
    // product has no length.
    d = Normalize(d);
    Vec3 side = Normalize(Cross(up, d));
    up = Cross(d, side);
    Frame f = AxesFrom(side, up, d);
    // Adds a box between two distances along the barrel, measured from the grip; negative values
    // lie behind it. From -11 to -2 gives a centre at -6.5 and a half-length of 4.5.
    auto part = [&](float from, float to, float upOffset, float halfW, float halfH, int mat) {
        Vec3 c = g + d * ((from + to) / 2) + up * upOffset;
        b.Box(c, f, {halfW, halfH, (to - from) / 2}, mat);
    };
    auto tube = [&](float from, float to, Vec3 offset, float r, int mat) {
        b.Frustum(g + d * from + offset, g + d * to + offset, r, r, mat);
    };
    switch (gun) {
        case Gun::none: return g;
        case Gun::rifle:
            part(-11, -2, -0.6f, 0.9f, 1.6f, m.wood);
            part(-2, 6, 0.2f, 1.0f, 1.3f, m.metal);
            part(5, 13, -0.4f, 1.1f, 1.0f, m.wood);
            part(1, 3, -2.6f, 0.6f, 1.6f, m.metal);
            tube(6, 21, up * 0.4f, 0.6f, m.metal);
            // The returned muzzle has to match the end of the barrel tube, offset included,
            // because the flash is placed there. If the barrel changes, this line must follow; the
            // same holds for the other guns.
            return g + d * 21 + up * 0.4f;
        case Gun::smg:
            part(-8, -2, 0, 0.4f, 0.7f, m.metal);
            part(-2, 8, 0.2f, 1.0f, 1.3f, m.metal);
            part(2.5f, 4.5f, -3.5f, 0.6f, 2.4f, m.dark);
            tube(8, 13, up * 0.3f, 0.6f, m.metal);
            return g + d * 13 + up * 0.3f;
        case Gun::pistol:
        case Gun::dualPistol:
            part(-1.5f, 6, 1.2f, 0.7f, 0.9f, m.metal);
            part(-1.2f, 1.2f, -0.8f, 0.6f, 1.7f, m.dark);
            return g + d * 6 + up * 1.2f;
        case Gun::heavy:
            part(-5, 8, 0.6f, 1.9f, 2.5f, m.metal);
            tube(8, 20, up * 0.8f, 1.6f, m.dark);
            tube(20, 23, up * 0.8f, 0.7f, m.metal);
            // A cylinder lying crosswise under the receiver, so its axis follows `side` and not
            // the barrel.
            b.Frustum(g + d * 2 - up * 3 - side * 1.6f, g + d * 2 - up * 3 + side * 1.6f, 3.2f, 3.2f, m.metal);
            part(0, 4, 3.6f, 0.4f, 0.5f, m.dark);
            return g + d * 23 + up * 0.8f;
        case Gun::sniper:
            part(-12, -2, -0.6f, 0.9f, 1.7f, m.wood);
            part(-2, 7, 0.2f, 0.9f, 1.2f, m.metal);
            part(5, 14, -0.4f, 1.0f, 0.9f, m.wood);
            tube(7, 29, up * 0.4f, 0.55f, m.metal);
            tube(-1, 9, up * 2.7f, 1.1f, m.dark);
            tube(9, 9.6f, up * 2.7f, 1.0f, m.glass);
            return g + d * 29 + up * 0.4f;
        case Gun::flamer:
            part(-2, 2, -1.6f, 0.6f, 1.5f, m.dark);
            tube(-3, 16, {}, 1.1f, m.metal);
            tube(10, 16, {}, 1.7f, m.dark);
            b.Sphere(g + d * 16.8f, 0.9f, m.flashCore);
            return g + d * 17;
        case Gun::launcher:
            // The tube runs 3.8 above the grip and 15 units behind it, so the hand holds it from
            // below while the rear end passes over the shoulder.
            tube(-15, 14, up * 3.8f, 3.4f, m.olive);
            tube(14, 15.5f, up * 3.8f, 3.9f, m.dark);
            tube(-16, -15, up * 3.8f, 3.9f, m.dark);
            part(2, 6, 8.2f, 0.5f, 1.2f, m.dark);
            part(-1, 1.5f, 0, 0.7f, 1.8f, m.dark);
            return g + d * 15.5f + up * 3.8f;
        case Gun::gatling:
        case Gun::dualGatling:
            part(-6, 5, 0, 2.6f, 2.6f, m.metal);
            // Six barrels stand 60 degrees apart on a circle of radius 1.7. A spin of 30 moves
            // them halfway to the next position, while 60 would look the same as 0.
            for (int i = 0; i < 6; ++i) {
                float a = (i * 60 + spin) * 3.14159f / 180;
                tube(4, 22, side * (1.7f * std::cos(a)) + up * (1.7f * std::sin(a)), 0.6f, m.dark);
            }
            tube(17, 18.5f, {}, 2.6f, m.metal);
            tube(5, 6.5f, {}, 2.8f, m.metal);
            part(-3, 1, 3.6f, 0.5f, 0.8f, m.dark);
            return g + d * 22;
        case Gun::shell:
            // The shell stands along `up` and centres on the grip. It has no muzzle, so the grip
            // itself is returned, and AddHumanoid draws no flash for it as the main gun.
            b.Frustum(g - up * 3, g + up * 3, 2.4f, 2.4f, m.olive);
            b.Frustum(g + up * 3, g + up * 4.2f, 1.2f, 1.2f, m.metal);
            return g;
    }
    return g;
}

void AddFlash(const Body& b, Vec3 muzzle, Vec3 d, const GunMaterials& m, float size) {
    d = Normalize(d);
    Frame along = FrameFromAxis(d);
    b.Ellipsoid(muzzle + d * (2.5f * size), along, Vec3{2.6f, 2.6f, 4.5f} * size, m.flash);
    // Each spoke passes through the centre and sticks out on both sides, so four of them, at 22,
    // 67, 112 and 157 degrees, make a star of eight points.
    for (int i = 0; i < 4; ++i) {
        float a = i * 45.0f + 22;
        Vec3 spoke = along.u * std::cos(a * 3.14159f / 180) + along.v * std::sin(a * 3.14159f / 180);
        b.Ellipsoid(muzzle + d * (1.5f * size), AxesFrom(spoke, Cross(d, spoke), d), Vec3{6.5f, 0.8f, 0.8f} * size, m.flash);
    }
    b.Ellipsoid(muzzle + d * (1.8f * size), along, Vec3{1.5f, 1.5f, 2.5f} * size, m.flashCore);
}

// The paired guns are not listed here; HoldGun frees the left hand for them in a separate test.
bool OneHanded(Gun g) { return g == Gun::pistol || g == Gun::shell; }

// Where the gun sits and where both hands go for a hold (upper-body frame,
// before the lean and twist). Left hand on the gun unless `leftFree`.
struct Grip {
    Vec3 grip, dir, up{0, 1, 0}, right, left;
    // With this set, `left` may hold a point left over from an earlier grip and must not be used
    // as a hand target.
    bool leftFree = false;
};

// Picks a general position for the hold first, then lets particular guns replace it. Changes made
// before the hands are derived move both hands with the gun; the pistol cases come after that and
// so set `grip` and `right` together.
Grip HoldGun(Gun gun, Hold hold, float bulk) {
    Grip g;
    // Same distance from the middle as the shoulder joints in AddHumanoid, so one-armed holds stay
    // in line with the arm at any bulk.
    float sx = 8.8f * bulk;
    bool shoulderGun = gun == Gun::launcher;
    switch (hold) {
        case Hold::carry:  // held across the chest, muzzle up to the left, so it shows from the front
            g.grip = {5, 45, 7};
            g.dir = Normalize({-0.7f, 0.5f, 0.5f});
            g.up = Normalize({0.3f, 0.6f, -0.2f});
            break;
        case Hold::aim:
            g.grip = {3.2f, 54.5f, 8};
            g.dir = {0, 0, 1};
            break;
        case Hold::recoil:
            g.grip = {3.6f, 56, 5.5f};
            g.dir = Normalize({0, 0.25f, 1});
            break;
        case Hold::loose:
            g.grip = {sx + 2, 40, 3};
            g.dir = Normalize({0.2f, -0.9f, 0.4f});
            g.leftFree = true;
            break;
        case Hold::windUp:
            g.grip = {sx + 1, 67, -7};
            g.dir = {0, 0, 1};
            g.leftFree = true;
            break;
        case Hold::release:
            g.grip = {5, 60, 15};
            g.dir = {0, 0, 1};
            g.leftFree = true;
            break;
        case Hold::overhead:
        case Hold::cheer:
            g.grip = {sx, 74, 2};
            g.dir = Normalize({0, 1, 0.3f});
            // The gun points almost straight up here, so the usual upward vector would be nearly
            // parallel to it and AddGun could not build stable axes.
            g.up = {0, 0, -1};
            g.leftFree = true;
            break;
        case Hold::none: break;
    }
    if (shoulderGun && (hold == Hold::carry || hold == Hold::aim || hold == Hold::recoil)) {
        // Recoil lifts the launcher by 1.5 and pushes it back by 1.5 compared with carrying or
        // aiming.
        g.grip = {sx - 1, hold == Hold::recoil ? 56.5f : 55, hold == Hold::recoil ? 3.5f : 5};
        g.dir = {0, hold == Hold::carry ? 0.12f : 0.0f, 1};
    }
    if (gun == Gun::heavy && hold == Hold::carry) {
        g.grip = {5, 44, 8};
        g.dir = Normalize({-0.1f, 0.05f, 1});
    }
    // In the holds other than loose, a gatling gun sits at hip height whatever the switch chose,
    // with recoil just tipping the barrels up a little.
    if ((gun == Gun::gatling || gun == Gun::dualGatling) && hold != Hold::loose) {
        g.grip = {sx - 1, 46, 9};
        g.dir = Normalize({0, hold == Hold::recoil ? 0.12f : 0.02f, 1});
    }
    g.right = g.grip;
    // The left hand goes to the fore-end, 9 or 9.5 units ahead of the grip. An aimed rifle gripped
    // at {3.2, 54.5, 8} puts the left hand at {3.2, 54, 17.5}.
    Vec3 fore = g.grip + g.dir * (gun == Gun::heavy ? 9.0f : gun == Gun::launcher ? 9.0f : 9.5f);
    g.left = fore + Vec3{gun == Gun::heavy ? -2.0f : 0.0f, gun == Gun::launcher ? 0.0f : -0.5f, 0};
    if (OneHanded(gun) || gun == Gun::dualGatling || gun == Gun::dualPistol) g.leftFree = true;
    // The grip moves forward to 17 for an outstretched arm. That is about 18 units from the
    // shoulder at normal bulk, within the arm's reach of 21.95, so the hand still meets the gun.
    if (gun == Gun::pistol && hold == Hold::aim) g.grip = g.right = {4, 55.5f, 17};
    if (gun == Gun::pistol && hold == Hold::recoil) {
        g.grip = g.right = {4, 57, 15};
        g.dir = Normalize({0, 0.35f, 1});
    }
    if (gun == Gun::pistol && hold == Hold::carry) {
        g.grip = g.right = {sx + 1.5f, 42, 4};
        g.dir = Normalize({0, -0.35f, 1});
    }
    return g;
}

}  // namespace

// ---- poses -------------------------------------------------------------------

Pose WalkPose(int phase, Hold hold) {
    // Contact, passing, contact (other leg), passing.
    static const float kHip[4][2] = {{-20, 24}, {12, 2}, {24, -20}, {2, 12}};
    // Degrees of bend for left and right knee. Rows 2 and 3 repeat rows 0 and 1 with the legs
    // swapped, as in the hip table; keep that symmetry or the figure limps.
    static const float kKnee[4][2] = {{16, 6}, {44, 4}, {6, 16}, {4, 44}};
    Pose p;
    for (int leg = 0; leg < 2; ++leg) {
        // The mask wraps the leg tables, but the arm swing and twist below compare the plain
        // phase. Pass 0 to 3, since a phase of 4 would take the legs of 0 without its arm swing.
        p.hip[leg] = kHip[phase & 3][leg];
        p.knee[leg] = kKnee[phase & 3][leg];
    }
    p.hold = hold;
    // Swings the arms against the legs. In phase 0 the right leg is forward at 24 degrees, so the
    // right arm gets -26 and goes back, while AddHumanoid gives the left arm the opposite sign.
    p.armSwing = phase == 0 ? -26.0f : phase == 2 ? 26.0f : 0.0f;
    p.lean = 4;
    p.twist = phase == 0 ? 5.0f : phase == 2 ? -5.0f : 0.0f;
    return p;
}

Pose StandPose(Hold hold) {
    Pose p;
    // Two degrees either way keeps the legs from lining up exactly when seen from the side.
    p.hip[0] = -2;
    p.hip[1] = 2;
    p.hold = hold;
    return p;
}

// ---- the humanoid ------------------------------------------------------------

void AddHumanoid(Scene& scene, const Outfit& o, const Pose& pose) {
    // Marks the figure's first solid. Toppling, grounding and lifting at the end act on everything
    // from here on, so other solids already in the scene stay put.
    std::size_t first = scene.Count();
    Body b{scene, o.scale};
    float bk = o.bulk;

    // Wounds, in world space, for the bloodied materials.
    std::vector<Vec3> wounds;
    // One wound marks the chest; a higher count adds one on the belly and one on the face. The
    // points go through the Body because the blood pattern compares them in world space.
    if (pose.wounds > 0) wounds.push_back(b.W({-2.5f, 52, 5}));
    if (pose.wounds > 1) {
        wounds.push_back(b.W({3.5f, 46, 4.5f}));
        wounds.push_back(b.W({1, 66, 5}));
    }
    // Multiplied by the figure's scale for the same reason, or a large boss would get tiny stains.
    float woundRadius = (pose.wounds > 1 ? 4.5f : 3.0f) * o.scale;

    GunMaterials gm{scene.AddMaterial(Mat(o.gunMetal, 0.6f, 24)), scene.AddMaterial(Mat(o.gunWood, 0.2f)),
                    scene.AddMaterial(Mat(Scale(o.gunMetal, 0.55f), 0.5f, 20)), scene.AddMaterial(Glow({255, 220, 90})),
                    scene.AddMaterial(Glow({255, 255, 230})), scene.AddMaterial(Mat({84, 92, 56}, 0.3f)),
                    scene.AddMaterial(Glow({120, 200, 255}))};
    // Skin shows blood from the second wound level, which is also when the face wound is added.
    int skin = scene.AddMaterial(Bloodied(o.skin, pose.wounds > 1 ? wounds : std::vector<Vec3>{}, woundRadius));
    int face = scene.AddMaterial(Mat(Scale(o.skin, 0.8f)));
    int dark = scene.AddMaterial(Mat({26, 20, 18}));
    int hair = scene.AddMaterial(Mat(o.hair, 0.1f));
    int tunic = scene.AddMaterial(Bloodied(o.tunic, wounds, woundRadius));
    int trousers = scene.AddMaterial(Mat(o.trousers));
    int boots = scene.AddMaterial(Mat(o.boots, 0.4f, 16));
    int belt = scene.AddMaterial(Mat(o.belt, 0.3f));
    int brass = scene.AddMaterial(Mat({210, 170, 70}, 0.8f, 30));
    int hat = scene.AddMaterial(Mat(o.headColor, 0.35f, 14));
    int coat = scene.AddMaterial(Bloodied(o.coatColor, wounds, woundRadius));
    int armour = scene.AddMaterial(Mat(o.armourColor, 0.7f, 22));
    // Pure black means no gloves, and the hands reuse the skin material. For black gloves, give at
    // least one channel a value above zero.
    int gloves = o.gloves.r + o.gloves.g + o.gloves.b > 0 ? scene.AddMaterial(Mat(o.gloves, 0.2f)) : skin;
    int mouth = scene.AddMaterial(Mat({110, 40, 36}));

    // Legs, from the hips down; the figure is grounded afterwards.
    float hipY = 37;
    for (int leg = 0; leg < 2; ++leg) {
        float side = leg == 0 ? -1.0f : 1.0f;
        // `k` is the shin's own angle from the vertical, not the knee bend. A hip of 12 with a
        // knee of 44 gives -32, so the shin trails behind; a positive bend folds the leg
        // backwards.
        float a = pose.hip[leg] * 3.14159f / 180, k = (pose.hip[leg] - pose.knee[leg]) * 3.14159f / 180;
        Vec3 hip{side * 4.4f * bk, hipY, 0};
        // Thigh and shin measure 16.5 and 17, so a straight leg ends at 3.5 above the floor and
        // the boot fills the rest. Bent legs end higher, which the grounding step makes up for.
        Vec3 knee = hip + Vec3{0, -std::cos(a), std::sin(a)} * 16.5f;
        Vec3 ankle = knee + Vec3{0, -std::cos(k), std::sin(k)} * 17.0f;
        int upper = o.coat ? coat : trousers;
        b.Limb(hip, knee, 4.2f * bk, 3.4f * bk, upper);
        Vec3 bootTop = Lerp(knee, ankle, 0.45f);
        b.Limb(knee, bootTop, 3.3f * bk, 3.0f * bk, trousers);
        b.Limb(bootTop, ankle, 3.1f * bk, 2.7f * bk, boots);
        // The foot follows just 0.3 of the shin's slope, so it stays nearly level in a stride. The
        // cross product below then yields its upward axis.
        Vec3 footDir = Normalize(Vec3{0, -std::sin(k) * 0.3f, 1});
        b.Box(ankle + Vec3{0, -1.9f, 2.2f}, AxesFrom({1, 0, 0}, Normalize(Cross(footDir, {1, 0, 0})), footDir),
              Vec3{2.3f * bk, 1.7f, 4.3f}, boots);
    }
    if (o.coat) {  // the coat's skirt, hanging from the waist past the knees
        // Widens the hem with the stride so that the legs stay inside. Hips at -20 and 24 give 44
        // / 60, about 0.73, and a hem radius of 10.8 instead of 8.6 at normal bulk.
        float spread = std::max(std::fabs(pose.hip[0] - pose.hip[1]) / 60.0f, 0.0f);
        b.Frustum({0, 44, 0}, {0, 20, 0.5f}, 7.2f * bk, (8.6f + 3 * spread) * bk, coat);
    }

    // Upper body: everything above the pelvis turns with lean and twist.
    Vec3 pivot{0, 40, 0};
    // Moves a point with the torso: lean first, then twist, both about a pivot at waist height.
    // Points above the pelvis must pass through this, or they stay behind when the body leans.
    auto UB = [&](Vec3 p) { return pivot + RotateY(RotateX(p - pivot, -pose.lean), -pose.twist); };
    // The same turn for directions, which have no position and so ignore the pivot.
    auto UBv = [&](Vec3 v) { return RotateY(RotateX(v, -pose.lean), -pose.twist); };
    Frame upright{UBv({1, 0, 0}), UBv({0, 1, 0}), UBv({0, 0, 1})};

    // The pelvis stays with the legs and is not turned; it covers the seam where the leaning torso
    // meets the hips.
    b.Ellipsoid({0, 38.5f, 0}, {}, {6.2f * bk, 4.8f, 4.4f * bk}, o.coat ? coat : trousers);
    int body = o.coat ? coat : tunic;
    if (o.fat) b.Ellipsoid(UB({0, 46, 2.2f}), upright, {8.6f * bk, 7.5f, 7.4f * bk}, body);
    else b.Ellipsoid(UB({0, 45, 0.2f}), upright, {6.2f * bk, 5.6f, 4.4f * bk}, body);
    b.Ellipsoid(UB({0, 52.5f, 0}), upright, {8.4f * bk, 7.6f, 5.0f * bk}, body);
    // A fat figure's belly sits further forward, and the belt must follow it or it vanishes
    // inside. The buckle is then placed on the belt's front face, at this value plus the belt's
    // half-depth.
    float beltZ = o.fat ? 2.6f : 0.3f;
    b.Box(UB({0, 42, beltZ}), upright, {(o.fat ? 8.4f : 6.5f) * bk, 1.3f, (o.fat ? 6.8f : 4.7f) * bk}, belt);
    b.Box(UB({0, 42, beltZ + (o.fat ? 6.8f : 4.7f) * bk}), upright, {1.3f, 1.1f, 0.4f}, brass);
    if (!o.coat && !o.armour) {  // a strap across the chest and a pouch
        b.Box(UB({0, 52, 4.6f * bk}), RotatedFrame(0, 0, 38), {1.0f, 9.5f, 0.6f}, belt);
        b.Box(UB({-4.5f * bk, 42, 4.2f * bk}), upright, {1.6f, 1.8f, 1.0f}, belt);
    }
    if (o.coat) {  // lapels and buttons
        for (int i = 0; i < 3; ++i) b.Sphere(UB({1.4f, 56.0f - i * 4.5f, 5.0f * bk}), 0.8f, brass);
        b.Box(UB({0, 58, 3.8f * bk}), upright, {3.0f * bk, 2.2f, 1.3f}, coat);
    }
    if (o.armour) {
        // The plate reaches 6.0 forward at normal bulk, one unit beyond the chest's 5.0, so it
        // shows in front of the tunic.
        b.Box(UB({0, 52.5f, 3.2f * bk}), upright, {7.2f * bk, 6.4f, 2.8f * bk}, armour);
        for (int s = -1; s <= 1; s += 2) b.Ellipsoid(UB({s * 9.0f * bk, 58.5f, -0.5f}), upright, {5 * bk, 3.4f, 5 * bk}, armour);
    }
    // The tanks use the armour material even when the outfit has no armour, so the armour colour
    // must be set for them. The filter of the gas mask depends on it too.
    if (o.tanks) {
        for (int s = -1; s <= 1; s += 2)
            b.Frustum(UB({s * 3.6f, 43, -7.5f * bk}), UB({s * 3.6f, 61, -7.5f * bk}), 3.4f, 3.4f, armour);
        b.Limb(UB({3.6f, 44, -8 * bk}), UB({7, 40, 2}), 0.9f, 0.9f, dark);
    }

    // Head and neck: the head turns about the top of the neck.
    Vec3 neckTop{0, 63, 0.2f};
    // Pitches and turns the head about the neck, then applies the torso's movement on top, so the
    // head's angles are relative to the chest. Parts of the head need this and not UB alone.
    auto HT = [&](Vec3 p) { return UB(neckTop + RotateY(RotateX(p - neckTop, pose.headPitch), -pose.headTurn)); };
    auto HTv = [&](Vec3 v) { return UBv(RotateY(RotateX(v, pose.headPitch), -pose.headTurn)); };
    Frame head{HTv({1, 0, 0}), HTv({0, 1, 0}), HTv({0, 0, 1})};
    b.Limb(UB({0, 58.5f, -0.5f}), UB(neckTop), 2.5f * bk, 2.4f * bk, skin);
    b.Sphere(HT({0, 67.2f, 0.2f}), 5.1f, skin);
    b.Ellipsoid(HT({0, 64.8f, 1.3f}), head, {4.2f, 3.2f, 4.2f}, skin);
    // The mask hides nose, eyes, brows and mouth, so they are left out instead of being allowed to
    // poke through.
    bool faceCovered = o.head == Headgear::gasMask;
    if (!faceCovered) {
        b.Ellipsoid(HT({0, 66.8f, 5.0f}), head, {1.0f, 1.4f, 1.3f}, face);
        for (int s = -1; s <= 1; s += 2) {
            b.Sphere(HT({s * 2.0f, 68.2f, 4.45f}), 0.95f, dark);
            b.Box(HT({s * 2.1f, 69.7f, 4.7f}), head, {1.5f, 0.4f, 0.5f}, hair);
        }
        b.Box(HT({0, 64.4f, 5.0f}), head, {1.7f, 0.35f, 0.5f}, mouth);
    }
    for (int s = -1; s <= 1; s += 2) b.Ellipsoid(HT({s * 5.0f, 67, 0}), head, {0.9f, 1.8f, 1.3f}, skin);
    if (o.beard) b.Ellipsoid(HT({0, 63.6f, 2.0f}), head, {4.5f, 3.4f, 4.0f}, hair);
    switch (o.head) {
        case Headgear::bare:
            // Baldness matters for a bare head alone; the headgear cases draw over the scalp
            // without asking.
            if (!o.bald) b.Ellipsoid(HT({0, 69.4f, -0.7f}), head, {5.5f, 3.9f, 5.6f}, hair);
            break;
        // These three share the dome and the rim, then add a visor or horns.
        case Headgear::helmet:
        case Headgear::visor:
        case Headgear::horned:
            b.Ellipsoid(HT({0, 69.6f, -0.2f}), head, {6.1f, 4.5f, 6.4f}, hat);
            b.Frustum(HT({0, 67.5f, -0.2f}), HT({0, 68.2f, -0.2f}), 6.9f, 6.7f, hat);
            if (o.head == Headgear::visor) b.Ellipsoid(HT({0, 67.6f, 3.3f}), head, {5.2f, 1.7f, 3.3f}, gm.glass);
            if (o.head == Headgear::horned)
                for (int s = -1; s <= 1; s += 2) {
                    b.Frustum(HT({s * 5.0f, 70.5f, 0}), HT({s * 9.5f, 74, 1}), 1.6f, 1.0f, brass);
                    b.Frustum(HT({s * 9.5f, 74, 1}), HT({s * 10.5f, 79, 2}), 1.0f, 0.3f, brass);
                }
            break;
        case Headgear::cap:
            b.Ellipsoid(HT({0, 70, -0.4f}), head, {5.5f, 3.3f, 5.6f}, hat);
            b.Box(HT({0, 68.9f, 5.4f}), head, {3.6f, 0.45f, 2.0f}, hat);
            break;
        case Headgear::beret:
            b.Ellipsoid(HT({-1.2f, 70.6f, -0.6f}), RotatedFrame(0, 0, 12), {6.1f, 2.4f, 5.9f}, hat);
            break;
        case Headgear::officerCap:
            b.Frustum(HT({0, 69.5f, -0.3f}), HT({0, 73.4f, -0.6f}), 5.4f, 7.0f, hat);
            b.Frustum(HT({0, 69.2f, -0.3f}), HT({0, 70.4f, -0.3f}), 5.6f, 5.6f, dark);
            b.Box(HT({0, 69.3f, 5.6f}), head, {3.8f, 0.45f, 1.8f}, dark);
            b.Sphere(HT({0, 71.5f, 5.9f}), 0.9f, brass);
            break;
        case Headgear::hood:
            b.Ellipsoid(HT({0, 68.4f, -1.4f}), head, {6.5f, 7.0f, 6.6f}, hat);
            // The lower part of the hood hangs on the torso and not on the head, so it rests on
            // the shoulders when the head turns.
            b.Limb(UB({0, 60, -3}), UB({0, 56, -4}), 5, 6, hat);
            break;
        case Headgear::gasMask:
            b.Ellipsoid(HT({0, 69.6f, -0.4f}), head, {6.0f, 4.8f, 6.2f}, hat);
            b.Ellipsoid(HT({0, 65.6f, 3.2f}), head, {4.3f, 3.6f, 2.8f}, dark);
            for (int s = -1; s <= 1; s += 2) b.Frustum(HT({s * 2.2f, 68.3f, 4.1f}), HT({s * 2.2f, 68.3f, 5.4f}), 1.5f, 1.5f, gm.glass);
            b.Frustum(HT({0, 64.6f, 5.5f}), HT({0, 63.6f, 8.5f}), 1.8f, 1.8f, armour);
            break;
    }

    // Arms: two-bone limbs reaching for the hands' targets.
    Grip grip = HoldGun(o.gun, pose.hold == Hold::none ? Hold::carry : pose.hold, bk);
    bool gunInHands = o.gun != Gun::none && pose.hold != Hold::none && pose.hold != Hold::cheer;
    bool dual = o.gun == Gun::dualGatling || o.gun == Gun::dualPistol;
    for (int arm = 0; arm < 2; ++arm) {
        float side = arm == 0 ? -1.0f : 1.0f;  // 0 left, 1 right
        // The whole arm is worked out in the upright torso frame and turned by UB when it is
        // drawn. Applying UB earlier would turn it twice.
        Vec3 shoulder{side * 8.8f * bk, 58, -0.3f};
        Vec3 target;
        // An arm is free when no gun is held, or when it is the left one and the gun needs one
        // hand. A second gun takes that freedom away again on the next line.
        bool free = !gunInHands || (arm == 0 && grip.leftFree && !dual);
        if (arm == 0 && o.leftGun != Gun::none && gunInHands) free = false;
        if (!free) {
            target = arm == 1 ? grip.right : grip.left;
            if (dual || (arm == 0 && o.leftGun != Gun::none)) {
                if (arm == 0) {
                    Grip g2 = HoldGun(dual ? o.gun : o.leftGun, pose.hold, bk);
                    // The left hand takes the right hand's place for the same hold, reflected
                    // across the middle of the body, matching where the second gun is drawn
                    // further down.
                    target = {-g2.right.x, g2.right.y, g2.right.z};
                }
            }
        } else if (pose.hold == Hold::cheer) {
            target = shoulder + Vec3{side * 4, 19, 3};
        } else {
            float swing = (arm == 1 ? pose.armSwing : -pose.armSwing) * 3.14159f / 180;
            float out = pose.armsOut;
            // Blends from hanging to spread arms. With `armsOut` at 0 the arm points down and
            // follows the swing; at 1 the swing no longer moves it back and forth, and without
            // swing the direction before normalising is 1.32 outwards, 0.3 up and 0.12 forward.
            Vec3 down = Normalize(Vec3{side * (0.12f + 1.2f * out), -std::cos(swing) * (1 - out * 0.6f) + out * 0.7f,
                                       std::sin(swing) * (1 - out) + 0.12f});
            // Slightly less than the 22 units of both bones together, so a free arm keeps a small
            // bend at the elbow.
            target = shoulder + down * 20.5f;
        }
        // Elbows bend outwards, down and back, in equal measure on both sides.
        Vec3 pole{side * 1.0f, -0.6f, -0.9f};
        // Changes `target` when it is out of reach. The forearm and hand below must use the value
        // after this call.
        Vec3 elbow = SolveJoint(shoulder, target, 11.5f, 10.5f, pole);
        int sleeve = o.coat ? coat : tunic;
        b.Sphere(UB(shoulder), 3.4f * bk, o.armour ? armour : sleeve);
        b.Limb(UB(shoulder), UB(elbow), 2.9f * bk, 2.5f * bk, sleeve);
        b.Limb(UB(elbow), UB(target), 2.5f * bk, 2.1f * bk, sleeve);
        b.Sphere(UB(target), 2.3f * bk, gloves);
    }

    // Guns.
    if (gunInHands) {
        // Position goes through UB and directions through UBv, so the gun leans with the arms. The
        // spin of 30 puts gatling barrels between their resting positions, making a firing frame
        // differ from an idle one.
        Vec3 muzzle = AddGun(b, o.gun, UB(grip.grip), UBv(grip.dir), UBv(grip.up), gm, pose.flash ? 30.0f : 0.0f);
        if (pose.flash && o.gun == Gun::flamer) {
            // A jet of burning fuel, widening away from the nozzle.
            Vec3 d = Normalize(UBv(grip.dir));
            for (int i = 0; i < 6; ++i) {
                // The balls grow with distance: the first is 3 units from the nozzle with radius
                // 1.6, the last 25.5 away with radius 7.1. The first two use the hotter core
                // colour.
                float along = 3.0f + i * 4.5f, r = 1.6f + i * 1.1f;
                b.Sphere(muzzle + d * along + Vec3{0, 0.4f * i, 0}, r, i < 2 ? gm.flashCore : gm.flash);
                b.Sphere(muzzle + d * (along + 1.5f) + Vec3{0.6f * r, 0.7f * i, 0}, r * 0.7f, gm.flash);
            }
        } else if (pose.flash && (!dual || pose.flashGun == 0) && o.gun != Gun::shell) {
            AddFlash(b, muzzle, UBv(grip.dir), gm, o.gun == Gun::pistol ? 0.7f : 1.0f);
        }
        Gun second = dual ? o.gun : o.leftGun;
        if (second != Gun::none) {
            Grip g2 = HoldGun(second, pose.hold, bk);
            // Position and direction are reflected in x so that the second gun sits in the left
            // hand found above. Both come from the same HoldGun result, so hand and gun stay
            // together.
            Vec3 mirrored{-g2.grip.x, g2.grip.y, g2.grip.z};
            Vec3 dir2{-g2.dir.x, g2.dir.y, g2.dir.z};
            Vec3 m2 = AddGun(b, second, UB(mirrored), UBv(dir2), UBv(g2.up), gm, pose.flash ? 10.0f : 40.0f);
            // With a matching pair, `flashGun` decides which side fires. A different left-hand gun
            // fires in the same frame as the main one.
            if (pose.flash && (pose.flashGun == 1 || !dual)) AddFlash(b, m2, UBv(dir2), gm, 1.0f);
        }
    } else if (o.gun == Gun::launcher && pose.hold == Hold::none) {
        // The launcher slung on the back.
        AddGun(b, o.gun, UB({4, 56, -8}), UBv(Normalize({0.2f, 1, -0.1f})), UBv({0, 0, -1}), gm);
    }

    // Topple, lift and ground.
    if (pose.fall != 0) {
        // Toppling turns the figure about a point at floor level to one side of it. This comes
        // before grounding, because the turn changes which point is lowest.
        float lowest = scene.LowestPoint(first);
        scene.Rotate(first, {-14.0f * o.scale, lowest, 0}, {0, 0, 1}, pose.fall);
        // Keep the fallen body in the middle of its grid.
        float middle = scene.MiddleX(first);
        // Measured after the turn, as falling shifts the body sideways. At 30 degrees half the
        // offset is taken back, from 60 degrees all of it, so the falling frames drift smoothly to
        // the centre.
        scene.Translate(first, {-middle * std::min(1.0f, pose.fall / 60.0f), 0, 0});
    }
    // Puts the lowest point at height zero. The lift has to come afterwards, or this step would
    // cancel it.
    if (pose.grounded) scene.Translate(first, {0, -scene.LowestPoint(first), 0});
    if (pose.lift != 0) scene.Translate(first, {0, pose.lift, 0});
    // The pool goes in last, so it is neither tilted with the body nor counted when the lowest
    // point is sought. It lies flat at floor height.
    if (pose.pool) {
        int blood = scene.AddMaterial(Material({120, 6, 6}, 0.6f, 30));
        scene.Ellipsoid({-2 * o.scale, 0, -5 * o.scale}, {}, Vec3{22, 1.2f, 11} * o.scale, blood);
    }
}

void AddGunModel(Scene& scene, Gun gun, Vec3 grip, Vec3 direction, Vec3 up, float size, Rgb metal, Rgb wood,
                 float spin) {
    // Guns are modelled in the figure frame; undo its mirror for world input.
    Body b{scene, size};
    // Must follow the field order of GunMaterials, as in AddHumanoid. Every call adds a fresh set
    // of seven materials to the scene.
    GunMaterials gm{scene.AddMaterial(Mat(metal, 0.6f, 24)), scene.AddMaterial(Mat(wood, 0.2f)),
                    scene.AddMaterial(Mat(Scale(metal, 0.55f), 0.5f, 20)), scene.AddMaterial(Glow({255, 220, 90})),
                    scene.AddMaterial(Glow({255, 255, 230})), scene.AddMaterial(Mat({84, 92, 56}, 0.3f)),
                    scene.AddMaterial(Glow({120, 200, 255}))};
    auto local = [&](Vec3 v) { return Vec3{-v.x, v.y, -v.z}; };
    // Body multiplies positions by the size, so the grip is divided by it first to land where the
    // caller asked. With size 2, a grip of {4, 10, 0} becomes {-2, 5, 0} here and {4, 10, 0} again
    // in the scene. The size must not be zero.
    AddGun(b, gun, local(grip) * (1 / size), local(direction), local(up), gm, spin);
}

// ---- the hound ---------------------------------------------------------------

void AddHound(Scene& scene, HoundFrame frame) {
    std::size_t first = scene.Count();
    Body b{scene, 1.0f};
    bool wounded = frame == HoundFrame::hit || frame == HoundFrame::falling || frame == HoundFrame::down ||
                   frame == HoundFrame::dead;
    std::vector<Vec3> wounds;
    // Both points lie on the trunk, on opposite sides. The other frames leave the list empty,
    // which gives the fur a plain material.
    if (wounded) wounds = {b.W({3, 26, 6}), b.W({-2, 24, -4})};
    int fur = scene.AddMaterial(Bloodied({118, 76, 44}, wounds, 4.5f));
    int back = scene.AddMaterial(Bloodied({70, 44, 26}, wounds, 4.5f));
    int belly = scene.AddMaterial(Mat({170, 130, 90}));
    int dark = scene.AddMaterial(Mat({24, 18, 14}, 0.5f, 20));
    int eye = scene.AddMaterial(Glow({255, 210, 60}));
    int collar = scene.AddMaterial(Mat({150, 20, 20}, 0.4f));
    int spike = scene.AddMaterial(Mat({200, 200, 200}, 0.9f, 30));
    int teeth = scene.AddMaterial(Mat({240, 236, 220}, 0.3f));
    int tongue = scene.AddMaterial(Mat({200, 70, 80}, 0.3f));

    // Leg angles per frame: front left, front right, hind left, hind right
    // (swing forward positive) and the body's height and pitch.
    float swing[4] = {0, 0, 0, 0};
    float bend[4] = {10, 10, 10, 10};
    float bodyPitch = 0, height = 0, jaw = 4;
    switch (frame) {
        // Legs move in diagonal pairs: front left with hind right, front right with hind left.
        // walk2 swaps the pairs of walk0, and walk1 and walk3 each lift one pair with a bend of
        // 50.
        case HoundFrame::walk0: swing[0] = 26; swing[1] = -18; swing[2] = -22; swing[3] = 20; break;
        case HoundFrame::walk1: swing[0] = 6; swing[1] = 4; swing[2] = 4; swing[3] = -4; bend[1] = 50; bend[2] = 50; break;
        case HoundFrame::walk2: swing[0] = -18; swing[1] = 26; swing[2] = 20; swing[3] = -22; break;
        case HoundFrame::walk3: swing[0] = 4; swing[1] = 6; swing[2] = -4; swing[3] = 4; bend[0] = 50; bend[3] = 50; break;
        case HoundFrame::crouch:
            for (float& s : bend) s = 60;
            swing[0] = swing[1] = 30;
            swing[2] = swing[3] = -10;
            height = -6;
            bodyPitch = 8;
            break;
        case HoundFrame::leap:
            swing[0] = swing[1] = 70;
            swing[2] = swing[3] = -50;
            bend[0] = bend[1] = 20;
            bodyPitch = -18;
            height = 10;
            jaw = 30;
            break;
        case HoundFrame::land:
            swing[0] = swing[1] = 40;
            swing[2] = swing[3] = -30;
            bend[2] = bend[3] = 40;
            bodyPitch = 10;
            jaw = 22;
            break;
        case HoundFrame::hit: swing[0] = -20; swing[1] = 20; bodyPitch = -12; jaw = 18; break;
        case HoundFrame::falling: swing[0] = 30; swing[1] = -10; swing[2] = 20; swing[3] = -30; jaw = 14; break;
        case HoundFrame::down:
        case HoundFrame::dead: swing[0] = 40; swing[1] = 20; swing[2] = -30; swing[3] = -10; jaw = 10; break;
    }

    Vec3 pivot{0, 24, 0};
    // Pitches a point about the middle of the trunk and then raises it. The frame below carries
    // the same pitch, so the ellipsoids tilt along with their centres.
    auto P = [&](Vec3 p) { return pivot + RotateX(p - pivot, bodyPitch) + Vec3{0, height, 0}; };
    Frame f{RotateX({1, 0, 0}, bodyPitch), RotateX({0, 1, 0}, bodyPitch), RotateX({0, 0, 1}, bodyPitch)};

    b.Ellipsoid(P({0, 24.5f, 0}), f, {6.0f, 6.8f, 14.5f}, fur);
    b.Ellipsoid(P({0, 27.5f, 1}), f, {4.5f, 3.5f, 13.5f}, back);
    b.Ellipsoid(P({0, 24.5f, 9}), f, {6.6f, 8.0f, 7.5f}, fur);
    b.Ellipsoid(P({0, 20.5f, 8}), f, {4.6f, 4.0f, 5.5f}, belly);
    b.Ellipsoid(P({0, 25, -10}), f, {5.6f, 6.2f, 6.8f}, fur);
    // Neck with a spiked collar, head, snout, ears, eyes.
    b.Limb(P({0, 28, 12}), P({0, 33, 17}), 4.3f, 3.8f, fur);
    // Ten beads, 36 degrees apart, form a ring that overlaps the neck; every second one carries a
    // spike, five in all.
    for (int i = 0; i < 10; ++i) {
        float a = i * 36.0f * 3.14159f / 180;
        Vec3 c = P({0, 30.5f, 14.5f}) + Vec3{std::sin(a) * 4.5f, std::cos(a) * 4.0f, 0};
        b.Sphere(c, 1.3f, collar);
        if (i % 2 == 0) b.Sphere(c + Vec3{std::sin(a) * 1.2f, std::cos(a) * 1.2f, 0}, 0.7f, spike);
    }
    b.Ellipsoid(P({0, 34.5f, 19}), f, {4.6f, 4.4f, 5.4f}, fur);
    Frame snout = {f.u, RotateX(f.v, jaw * 0.5f), RotateX(f.w, jaw * 0.5f)};
    b.Ellipsoid(P({0, 34, 24}), f, {2.8f, 2.3f, 4.6f}, fur);
    b.Sphere(P({0, 34.6f, 28.4f}), 1.25f, dark);
    Vec3 jawPivot = P({0, 32.5f, 20});
    // A larger `jaw` swings the lower jaw further down about its hinge, in degrees.
    Vec3 jawTip = jawPivot + RotateX(Vec3{0, -0.8f, 7.5f}, -jaw);
    b.Limb(jawPivot, jawTip, 2.3f, 1.5f, fur);
    // Teeth and tongue appear for leap, land, hit and falling, with jaws of 30, 22, 18 and 14. The
    // walking, crouching and lying frames stay at 10 or less and keep the mouth plain.
    if (jaw > 12) {
        for (int s = -1; s <= 1; s += 2) {
            b.Frustum(P({s * 1.7f, 32.6f, 26.5f}), P({s * 1.7f, 31.0f, 26.5f}), 0.55f, 0.1f, teeth);
            b.Frustum(jawTip + Vec3{s * 1.3f, 0, -1}, jawTip + Vec3{s * 1.3f, 1.4f, -1}, 0.5f, 0.1f, teeth);
        }
        b.Limb(jawPivot + Vec3{0, 0.8f, 1}, jawTip + Vec3{0, 0.8f, -1}, 1.2f, 0.9f, tongue);
    }
    (void)snout;
    for (int s = -1; s <= 1; s += 2) {
        b.Ellipsoid(P({s * 3.1f, 39, 17}), RotatedFrame(0, -20, s * -20.0f), {1.1f, 3.4f, 1.9f}, back);
        b.Sphere(P({s * 2.3f, 36, 22.6f}), 0.95f, eye);
    }
    // Tail.
    b.Limb(P({0, 27, -16}), P({0, 31, -21}), 1.9f, 1.4f, back);
    b.Limb(P({0, 31, -21}), P({0, 36, -23}), 1.4f, 0.8f, back);
    // Legs: front legs bend back at the wrist, hind legs at the hock.
    static const Vec3 kRoots[4] = {{-3.8f, 22, 10}, {3.8f, 22, 10}, {-3.6f, 22, -11}, {3.6f, 22, -11}};
    for (int leg = 0; leg < 4; ++leg) {
        bool front = leg < 2;
        float a = swing[leg] * 3.14159f / 180;
        // The lower leg's angle from the vertical. Front legs subtract the bend and fold back,
        // hind legs add it and fold forward: at rest the lower legs stand at -10 and 10 degrees.
        float k = (swing[leg] + (front ? -bend[leg] : bend[leg])) * 3.14159f / 180;
        // The roots follow the pitch of the body, but the angles below are measured from the true
        // vertical, so tilting the trunk does not turn the legs.
        Vec3 root = P(kRoots[leg]);
        Vec3 joint = root + Vec3{0, -std::cos(a), std::sin(a)} * 10.5f;
        Vec3 paw = joint + Vec3{0, -std::cos(k), std::sin(k)} * 11.0f;
        b.Limb(root, joint, front ? 3.0f : 3.6f, 2.0f, fur);
        b.Limb(joint, paw, 1.9f, 1.5f, fur);
        b.Ellipsoid(paw + Vec3{0, -0.4f, 1.2f}, {}, {1.9f, 1.2f, 2.6f}, dark);
    }

    if (frame == HoundFrame::falling) scene.Rotate(first, {0, 0, 0}, {0, 0, 1}, 45);
    // Tips the hound onto its side just short of a right angle. It has to happen before grounding,
    // which then rests the tilted body on the floor.
    if (frame == HoundFrame::down || frame == HoundFrame::dead) scene.Rotate(first, {0, 0, 0}, {0, 0, 1}, 88);
    if (frame == HoundFrame::leap || frame == HoundFrame::crouch) {
        scene.Translate(first, {0, -scene.LowestPoint(first), 0});
        // Raised after grounding, so the leaping hound hangs 14 units clear of the floor.
        if (frame == HoundFrame::leap) scene.Translate(first, {0, 14, 0});
    } else {
        scene.Translate(first, {0, -scene.LowestPoint(first), 0});
    }
    // Sets the dead frame apart from the down frame, which shares its pose. Added after the turn
    // so that the pool stays level.
    if (frame == HoundFrame::dead) {
        int blood = scene.AddMaterial(Material({120, 6, 6}, 0.6f, 30));
        scene.Ellipsoid({0, 0, -5}, {}, {22, 1.2f, 10}, blood);
    }
}

// ---- the phantom -------------------------------------------------------------

void AddPhantom(Scene& scene, Rgb robe, Rgb eyes, int phase) {
    Body b{scene, 1.0f};
    int cloth = scene.AddMaterial(Material(robe, 0.1f, 6));
    int shade = scene.AddMaterial(Material(Scale(robe, 0.55f), 0.1f, 6));
    int voidMat = scene.AddMaterial(Material({14, 10, 20}));
    int glow = scene.AddMaterial(Material(eyes, 0, 1, true));
    int bone = scene.AddMaterial(Material({220, 216, 200}, 0.3f));
    // The two phases lean the robe to opposite sides. The shift grows towards the hem, from 0.3 of
    // it at the waist to 1.4, so the cloth swings like a pendulum.
    float sway = phase ? 3.0f : -3.0f;
    // Robe: a bell of frustums, widening to the ragged hem.
    b.Frustum({0, 62, 0}, {sway * 0.3f, 44, 0}, 6.5f, 9.0f, cloth);
    // Starts at the point and radius where the piece above ends, and hands over to the next piece
    // in the same way. Change both sides of a joint together or a gap opens.
    b.Frustum({sway * 0.3f, 44, 0}, {sway, 22, -1}, 9.0f, 13.0f, cloth);
    // The hem stops at 12, and no grounding follows as it does for the soldiers and the hound, so
    // the phantom hovers above the floor.
    b.Frustum({sway, 22, -1}, {sway * 1.4f, 12, -2}, 13.0f, 14.5f, cloth);
    // Hood with a dark face and burning eyes.
    b.Ellipsoid({0, 68, -0.5f}, {}, {7.2f, 8.2f, 7.4f}, cloth);
    // Reaches 8.0 forward, beyond the hood's 6.9, so the dark face shows through the front. The
    // eyes must stay far enough forward to break its surface.
    b.Ellipsoid({0, 67, 4.4f}, {}, {4.6f, 5.6f, 3.6f}, voidMat);
    for (int s = -1; s <= 1; s += 2) b.Sphere({s * 1.9f, 68.5f, 6.5f}, 1.15f, glow);
    // Arms reaching out, with bony hands.
    for (int s = -1; s <= 1; s += 2) {
        // One hand rises while the other sinks, and the phases swap them. A reach of 4 puts elbow
        // and hand at 54 and 56, a reach of -2 at 48 and 47.
        float reach = phase ? (s > 0 ? 4.0f : -2.0f) : (s > 0 ? -2.0f : 4.0f);
        Vec3 shoulder{s * 7.5f, 57, 0};
        Vec3 elbow{s * 11.0f, 50 + reach, 7};
        Vec3 hand{s * 10.0f, 50 + reach * 1.5f, 16};
        b.Limb(shoulder, elbow, 3.6f, 3.0f, shade);
        b.Limb(elbow, hand - Vec3{0, 0, 2.5f}, 3.0f, 3.4f, cloth);
        for (int finger = -1; finger <= 1; ++finger)
            b.Limb(hand, hand + Vec3{finger * 1.2f, -1.5f - std::fabs(float(finger)), 4}, 0.55f, 0.4f, bone);
    }
}

}  // namespace stock::art
