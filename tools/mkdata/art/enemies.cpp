// Sprites of the soldiers, hound, phantoms, bosses, projectiles and the
// runner: see enemies.h. No state.
//
// Sections: outfits; soldiers; hound and phantoms; bosses; projectiles and
// effects; the runner.
#include "mkdata/art/enemies.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "mkdata/art/figures.h"
#include "mkdata/art/sprite_render.h"

namespace stock::art {

namespace {

constexpr float kFigurePitch = 6;   // the viewer's eye is a little above a figure's middle
constexpr float kShootYaw = 24;     // shooting frames turn a little so the gun shows

// True size: a sprite is drawn as tall as a wall, so a figure fills its
// grid as it would stand against one. A man of the ranks (outfit scale 1.12,
// about 83 texels as modelled) stands 110 rows of 128, nearly the wall's
// height; a bigger build stands taller, 35 rows more per unit of scale, up
// to 126 rows for the biggest boss. The factor applies to every frame of the
// kind, so walking, shooting and falling keep one size.
constexpr int kGrid = bk::kTextureSize;
constexpr int kBig = kGrid * kSpriteSupersample;
constexpr float kModelHeight = 74;  // texels of a figure of outfit scale 1

float TrueSize(const Outfit& o) {
    const float rows = std::min(126.0f, 110.0f + (o.scale - 1.12f) * 35.0f);
    return rows / (kModelHeight * o.scale);
}

// Renders `scene` at `size` times one texel per world unit, feet on the
// bottom row. A frame that would run off the grid (a body lying at full
// length, arms thrown up) is rendered on a wider and taller canvas, moved
// sideways just enough to come inside, and drawn smaller only when it is
// bigger than the grid itself; 2 texels stay clear for the outline.
bk::SpriteImage SizedSprite(const Scene& scene, Camera camera, float size,
                            const std::function<void(Canvas&)>& touchUp = {}) {
    constexpr int kMargin = 2 * kSpriteSupersample;
    camera.scale = kSpriteSupersample * size;
    Canvas big(kBig, kBig);
    RenderScene(scene, camera, big);
    bool clipped = false;
    for (int y = 0; y < kBig && !clipped; ++y)
        for (int x = 0; x < kBig && !clipped; ++x)
            clipped = big.opaque[y * kBig + x] && (y < kMargin || x < kMargin || x >= kBig - kMargin);
    for (int attempt = 0; clipped && attempt < 4; ++attempt) {
        Camera wide = camera;
        wide.originX = camera.originX + kBig;
        wide.originY = camera.originY + kBig;
        Canvas room(3 * kBig, 2 * kBig);
        RenderScene(scene, wide, room);
        int left = room.width, right = -1, top = room.height;
        for (int y = 0; y < room.height; ++y)
            for (int x = 0; x < room.width; ++x)
                if (room.IsOpaque(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                }
        const int width = right - left + 1, height = room.height - top;
        if (width > kBig - 2 * kMargin || height > kBig - kMargin) {
            camera.scale *= std::min(float(kBig - 2 * kMargin) / float(width), float(kBig - kMargin) / float(height));
            continue;
        }
        // The grid's columns within the room: centred as usual, then moved
        // the least that brings the figure inside.
        int from = kBig;
        from = std::min(from, left - kMargin);
        from = std::max(from, right + kMargin - kBig + 1);
        big = Canvas(kBig, kBig);
        for (int y = 0; y < kBig; ++y)
            for (int x = 0; x < kBig; ++x) {
                const int i = (y + kBig) * room.width + x + from;
                if (!room.opaque[i]) continue;
                big.Set(x, y, room.color[i]);
                big.depth[y * kBig + x] = room.depth[i];
            }
        clipped = false;
    }
    if (clipped) {  // shrunk four times and still too big: draw it at the last size
        big = Canvas(kBig, kBig);
        RenderScene(scene, camera, big);
    }
    if (touchUp) touchUp(big);
    return FinishCanvas(big, Anchor::none);
}

bk::SpriteImage Figure(const Outfit& outfit, const Pose& pose, float yaw) {
    Scene scene;
    AddHumanoid(scene, outfit, pose);
    // Bodies on the floor are seen a little more from above, so they read.
    return SizedSprite(scene, SpriteCamera(yaw, pose.fall > 45 ? 16 : kFigurePitch), TrueSize(outfit));
}

// ---- outfits -----------------------------------------------------------------

Outfit Rifleman() {
    Outfit o;
    o.scale = 1.12f;
    o.tunic = {136, 102, 60};
    o.trousers = {98, 74, 44};
    o.headColor = {92, 86, 62};
    o.gun = Gun::rifle;
    return o;
}

Outfit Striker() {
    Outfit o;
    o.scale = 1.12f;
    o.tunic = {36, 42, 124};
    o.trousers = {26, 28, 88};
    o.boots = {24, 22, 24};
    o.gloves = {30, 30, 32};
    o.head = Headgear::beret;
    o.headColor = {176, 30, 28};
    o.belt = {30, 28, 30};
    o.gun = Gun::smg;
    o.bulk = 0.95f;
    return o;
}

Outfit Gunner() {
    Outfit o;
    o.tunic = {118, 120, 124};
    o.trousers = {70, 72, 78};
    o.armour = true;
    o.armourColor = {82, 86, 94};
    o.head = Headgear::visor;
    o.headColor = {70, 74, 82};
    o.gun = Gun::heavy;
    o.bulk = 1.15f;
    o.scale = 1.16f;
    return o;
}

Outfit Marksman() {
    Outfit o;
    o.scale = 1.12f;
    o.tunic = {34, 84, 36};
    o.trousers = {30, 60, 28};
    o.head = Headgear::hood;
    o.headColor = {40, 74, 36};
    o.gun = Gun::sniper;
    o.belt = {60, 44, 26};
    return o;
}

// ---- soldiers ----------------------------------------------------------------

enum class Shot { aim, fire, recoil, lower };

struct SoldierLayout {
    int watch;
    int walk[4];
    int pain[2];
    std::vector<int> dying;
    int dead;
    std::vector<std::pair<int, Shot>> shooting;
};

Pose ShotPose(Shot shot) {
    Pose p = StandPose(Hold::aim);
    p.hip[0] = -8;
    p.hip[1] = 10;
    p.headPitch = 6;
    switch (shot) {
        case Shot::aim: break;
        case Shot::fire: p.flash = true; break;
        case Shot::recoil: p.hold = Hold::recoil; p.lean = -4; break;
        case Shot::lower: p.hold = Hold::carry; break;
    }
    return p;
}

Pose PainPose(int which) {
    Pose p = StandPose(Hold::carry);
    p.wounds = 1;
    if (which == 0) {  // struck in the chest, reeling back
        p.lean = -16;
        p.headPitch = -18;
        p.hold = Hold::loose;
        p.knee[0] = 14;
        p.hip[1] = 10;
    } else {  // doubled over
        p.lean = 26;
        p.headPitch = 20;
        p.twist = 14;
        p.knee[0] = p.knee[1] = 22;
        p.hip[0] = p.hip[1] = 14;
    }
    return p;
}

// Frame i of n of a fall to the floor (the last is nearly flat).
Pose DyingPose(int i, int n) {
    Pose p = StandPose(Hold::loose);
    float t = float(i + 1) / float(n + 1);
    p.wounds = i == 0 ? 1.2f : 2;
    if (i == 0) {
        p.lean = -22;
        p.headPitch = -24;
        p.armsOut = 0.42f;
        p.armSwing = 40;
        p.hold = Hold::none;
        p.knee[0] = p.knee[1] = 12;
        return p;
    }
    p.hold = Hold::none;
    p.armsOut = 0.3f + 0.4f * t;
    p.hip[0] = p.hip[1] = 30 * t;
    p.knee[0] = p.knee[1] = 70 * t;
    p.lean = -12;
    p.headPitch = -20;
    p.fall = 96 * std::pow(t, 1.1f);
    return p;
}

Pose DeadPose() {
    Pose p = StandPose(Hold::none);
    p.wounds = 2;
    p.armsOut = 0.1f;
    p.armSwing = 50;
    p.hip[0] = 20;
    p.knee[0] = 30;
    p.hip[1] = -6;
    p.headPitch = -30;
    p.fall = 90;
    p.pool = true;
    return p;
}

void AddSoldier(std::vector<bk::SpriteImage>& sprites, const Outfit& outfit, const SoldierLayout& layout) {
    for (int view = 0; view < 8; ++view) {
        float yaw = view * 45.0f;
        sprites[layout.watch + view] = Figure(outfit, StandPose(Hold::carry), yaw);
        for (int phase = 0; phase < 4; ++phase)
            sprites[layout.walk[phase] + view] = Figure(outfit, WalkPose(phase, Hold::carry), yaw);
    }
    sprites[layout.pain[0]] = Figure(outfit, PainPose(0), 0);
    sprites[layout.pain[1]] = Figure(outfit, PainPose(1), 0);
    int n = int(layout.dying.size());
    for (int i = 0; i < n; ++i) sprites[layout.dying[i]] = Figure(outfit, DyingPose(i, n), 0);
    sprites[layout.dead] = Figure(outfit, DeadPose(), 0);
    for (const auto& [number, shot] : layout.shooting) sprites[number] = Figure(outfit, ShotPose(shot), kShootYaw);
}

}  // namespace

void AddSoldierSprites(std::vector<bk::SpriteImage>& sprites) {
    AddSoldier(sprites, Rifleman(),
               {50, {58, 66, 74, 82}, {90, 94}, {91, 92, 93}, 95, {{96, Shot::aim}, {97, Shot::fire}, {98, Shot::recoil}}});
    AddSoldier(sprites, Gunner(),
               {138, {146, 154, 162, 170}, {178, 182}, {179, 180, 181}, 183,
                {{184, Shot::aim}, {185, Shot::fire}, {186, Shot::recoil}}});
    AddSoldier(sprites, Marksman(),
               {187, {195, 203, 211, 219}, {227, 231}, {228, 229, 230, 232}, 233,
                {{234, Shot::fire}, {235, Shot::aim}, {236, Shot::fire}, {237, Shot::lower}}});
    AddSoldier(sprites, Striker(),
               {238, {246, 254, 262, 270}, {278, 282}, {279, 280, 281, 283}, 284,
                {{285, Shot::aim}, {286, Shot::fire}, {287, Shot::recoil}}});
}

// ---- hound and phantoms --------------------------------------------------------

namespace {

// A big hound's head comes to a little over half a man's height.
constexpr float kHoundSize = 1.55f;
// A phantom is a man's size, hovering.
constexpr float kPhantomSize = 1.5f;

bk::SpriteImage Hound(HoundFrame frame, float yaw) {
    Scene scene;
    AddHound(scene, frame);
    return SizedSprite(scene, SpriteCamera(yaw, kFigurePitch), kHoundSize);
}

// Phantoms float a little above the floor; the hem of the robe is torn
// into a ragged wave that moves between the two frames.
bk::SpriteImage Phantom(Rgb robe, Rgb eyes, int phase) {
    Scene scene;
    AddPhantom(scene, robe, eyes, phase);
    return SizedSprite(scene, SpriteCamera(0, kFigurePitch), kPhantomSize, [phase](Canvas& c) {
        for (int x = 0; x < c.width; ++x) {
            float wave = 4 * std::sin(x * 0.16f + phase * 2.2f) + 3 * std::sin(x * 0.41f + phase);
            int cut = int(c.height - 36 + wave * 2);
            for (int y = std::max(0, cut); y < c.height; ++y) c.Clear(x, y);
        }
    });
}

}  // namespace

void AddHoundAndPhantomSprites(std::vector<bk::SpriteImage>& sprites) {
    static const HoundFrame kWalk[4] = {HoundFrame::walk0, HoundFrame::walk1, HoundFrame::walk2, HoundFrame::walk3};
    for (int phase = 0; phase < 4; ++phase)
        for (int view = 0; view < 8; ++view) sprites[99 + phase * 8 + view] = Hound(kWalk[phase], view * 45.0f);
    sprites[131] = Hound(HoundFrame::hit, 0);
    sprites[132] = Hound(HoundFrame::falling, 0);
    sprites[133] = Hound(HoundFrame::down, 0);
    sprites[134] = Hound(HoundFrame::dead, 0);
    sprites[135] = Hound(HoundFrame::crouch, 20);
    sprites[136] = Hound(HoundFrame::leap, 20);
    sprites[137] = Hound(HoundFrame::land, 20);
    // Variant 1 (288), 3 (290), 2 (292), 4 (294): two frames each.
    struct Ghost {
        int first;
        Rgb robe, eyes;
    };
    static const Ghost kGhosts[4] = {{288, {190, 200, 230}, {255, 60, 40}},
                                     {290, {170, 230, 180}, {255, 240, 80}},
                                     {292, {236, 170, 170}, {255, 255, 200}},
                                     {294, {210, 180, 236}, {120, 255, 120}}};
    for (const Ghost& g : kGhosts) {
        sprites[g.first] = Phantom(g.robe, g.eyes, 0);
        sprites[g.first + 1] = Phantom(g.robe, g.eyes, 1);
    }
}

// ---- bosses ------------------------------------------------------------------

namespace {

struct BossLayout {
    int walk[4];
    std::vector<std::pair<int, Pose>> shooting;
    std::vector<int> dying;
    int dead;
};

void AddBoss(std::vector<bk::SpriteImage>& sprites, const Outfit& outfit, const BossLayout& layout) {
    for (int phase = 0; phase < 4; ++phase) sprites[layout.walk[phase]] = Figure(outfit, WalkPose(phase, Hold::carry), 0);
    for (const auto& [number, pose] : layout.shooting) sprites[number] = Figure(outfit, pose, kShootYaw * 0.6f);
    int n = int(layout.dying.size());
    for (int i = 0; i < n; ++i) sprites[layout.dying[i]] = Figure(outfit, DyingPose(i, n), 0);
    sprites[layout.dead] = Figure(outfit, DeadPose(), 0);
}

Pose Aim(Hold hold = Hold::aim) {
    Pose p = StandPose(hold);
    p.hip[0] = -8;
    p.hip[1] = 10;
    return p;
}
Pose Fire(int gun, Hold hold = Hold::aim) {
    Pose p = Aim(hold);
    p.flash = true;
    p.flashGun = gun;
    return p;
}

}  // namespace

void AddBossSprites(std::vector<bk::SpriteImage>& sprites) {
    // Warlord: a huge bearded brute in a red greatcoat with a gatling gun in each fist.
    Outfit warlord;
    warlord.scale = 1.5f;
    warlord.bulk = 1.3f;
    warlord.head = Headgear::bare;
    warlord.bald = true;
    warlord.beard = true;
    warlord.hair = {60, 40, 30};
    warlord.coat = true;
    warlord.coatColor = {152, 26, 22};
    warlord.tunic = {152, 26, 22};
    warlord.trousers = {30, 28, 30};
    warlord.gloves = {40, 34, 30};
    warlord.gun = Gun::dualGatling;
    AddBoss(sprites, warlord,
            {{296, 297, 298, 299}, {{300, Aim(Hold::carry)}, {301, Fire(0, Hold::carry)}, {302, Fire(1, Hold::carry)}},
             {304, 305, 306}, 303});

    // Overseer: tall, horned, in a long black coat, a heavy pistol in each hand.
    Outfit overseer;
    overseer.scale = 1.45f;
    overseer.bulk = 1.1f;
    overseer.head = Headgear::horned;
    overseer.headColor = {44, 40, 52};
    overseer.coat = true;
    overseer.coatColor = {36, 34, 42};
    overseer.tunic = {36, 34, 42};
    overseer.trousers = {24, 22, 28};
    overseer.armour = true;
    overseer.armourColor = {120, 40, 130};
    overseer.gloves = {24, 22, 26};
    overseer.gun = Gun::dualPistol;
    AddBoss(sprites, overseer,
            {{385, 386, 387, 388}, {{389, Aim()}, {390, Fire(0)}, {391, Fire(1)}}, {393, 394, 395}, 392});

    // Captain: an officer in a grey greatcoat and peaked cap with a machine pistol.
    Outfit captain;
    captain.scale = 1.22f;
    captain.head = Headgear::officerCap;
    captain.headColor = {80, 84, 92};
    captain.coat = true;
    captain.coatColor = {96, 100, 108};
    captain.tunic = {96, 100, 108};
    captain.trousers = {50, 52, 58};
    captain.gloves = {30, 28, 28};
    captain.gun = Gun::smg;
    Pose captainRecoil = Fire(0, Hold::recoil);
    AddBoss(sprites, captain,
            {{488, 489, 490, 491}, {{492, Aim()}, {493, Fire(0)}, {494, captainRecoil}}, {496, 497, 498}, 495});

    // Colossus: a walking armoured suit with a gatling gun on each arm.
    Outfit colossus;
    colossus.scale = 1.58f;
    colossus.bulk = 1.55f;
    colossus.armour = true;
    colossus.armourColor = {170, 172, 168};
    colossus.tunic = {110, 114, 112};
    colossus.trousers = {110, 114, 112};
    colossus.boots = {70, 72, 76};
    colossus.skin = {110, 114, 112};
    colossus.gloves = {60, 62, 66};
    colossus.head = Headgear::visor;
    colossus.headColor = {110, 114, 118};
    colossus.gun = Gun::dualGatling;
    colossus.gunMetal = {150, 150, 156};
    AddBoss(sprites, colossus,
            {{334, 335, 336, 337}, {{338, Aim(Hold::carry)}, {339, Fire(0, Hold::carry)}, {340, Fire(1, Hold::carry)}},
             {342, 343, 344}, 341});

    // The colossus's pilot, out of the suit: lean, in a black suit, two pistols.
    Outfit pilot;
    pilot.scale = 1.2f;
    pilot.bulk = 0.95f;
    pilot.head = Headgear::bare;
    pilot.bald = true;
    pilot.tunic = {70, 70, 80};
    pilot.trousers = {56, 56, 64};
    pilot.belt = {120, 120, 126};
    pilot.gloves = {30, 30, 34};
    pilot.gun = Gun::dualPistol;
    AddBoss(sprites, pilot,
            {{345, 346, 347, 348}, {{349, Aim()}, {350, Fire(0)}, {351, Fire(1)}}, {353, 354, 355, 356, 357, 358, 359},
             352});

    // Grenadier: a stout bomb-thrower in a leather apron and gas mask.
    Outfit grenadier;
    grenadier.scale = 1.42f;
    grenadier.bulk = 1.2f;
    grenadier.fat = true;
    grenadier.tunic = {112, 72, 40};
    grenadier.trousers = {84, 84, 88};
    grenadier.head = Headgear::gasMask;
    grenadier.headColor = {60, 56, 50};
    grenadier.armourColor = {100, 100, 100};
    grenadier.gloves = {60, 40, 24};
    grenadier.gun = Gun::shell;
    Pose windUp = Aim(Hold::windUp);
    windUp.lean = -8;
    windUp.twist = -20;
    Pose release = Aim(Hold::release);
    release.lean = 12;
    release.twist = 16;
    AddBoss(sprites, grenadier, {{307, 308, 309, 310}, {{311, windUp}, {312, release}}, {313, 314, 315}, 316});

    // Flamer: a firesuit with fuel tanks and a flame gun.
    Outfit flamer;
    flamer.scale = 1.42f;
    flamer.bulk = 1.15f;
    flamer.tunic = {190, 120, 40};
    flamer.trousers = {160, 100, 34};
    flamer.tanks = true;
    flamer.armourColor = {150, 150, 150};
    flamer.head = Headgear::gasMask;
    flamer.headColor = {170, 106, 36};
    flamer.gloves = {50, 44, 40};
    flamer.gun = Gun::flamer;
    AddBoss(sprites, flamer, {{321, 322, 323, 324}, {{325, Fire(0, Hold::carry)}}, {328, 329, 330, 331, 332}, 333});

    // Rocketeer: armoured, a rocket launcher on the shoulder.
    Outfit rocketeer;
    rocketeer.scale = 1.45f;
    rocketeer.bulk = 1.25f;
    rocketeer.armour = true;
    rocketeer.armourColor = {50, 60, 120};
    rocketeer.tunic = {70, 74, 80};
    rocketeer.trousers = {56, 60, 66};
    rocketeer.head = Headgear::visor;
    rocketeer.headColor = {50, 60, 120};
    rocketeer.gloves = {36, 36, 40};
    rocketeer.gun = Gun::launcher;
    AddBoss(sprites, rocketeer, {{360, 361, 362, 363}, {{364, Aim()}, {365, Fire(0)}}, {366, 367, 368}, 369});

    // Bombardier: heavy armour, a launcher and a machine pistol.
    Outfit bombardier = rocketeer;
    bombardier.scale = 1.5f;
    bombardier.armourColor = {130, 60, 36};
    bombardier.headColor = {130, 60, 36};
    bombardier.tunic = {90, 60, 44};
    bombardier.trousers = {70, 50, 40};
    bombardier.head = Headgear::helmet;
    bombardier.leftGun = Gun::smg;
    Pose bombRecoil = Fire(1, Hold::recoil);
    AddBoss(sprites, bombardier,
            {{396, 397, 398, 399}, {{400, Aim()}, {401, Fire(0)}, {402, Fire(1)}, {403, bombRecoil}}, {404, 405, 406}, 407});
}

// ---- projectiles and effects ---------------------------------------------------

namespace {

// Things in flight hang at eye level, in the middle of the grid.
constexpr float kEyeLevel = 64;

bk::SpriteImage Flying(const Scene& scene, float yaw = 0) { return FinishSprite(scene, SpriteCamera(yaw, 0), Anchor::none); }

void AddFireball(Scene& s, Vec3 c, float size, std::uint32_t seed) {
    int outer = s.AddMaterial(Material({230, 80, 20}, 0, 1, true));
    int mid = s.AddMaterial(Material({255, 170, 40}, 0, 1, true));
    int core = s.AddMaterial(Material({255, 250, 190}, 0, 1, true));
    Rng rng(seed);
    for (int i = 0; i < 9; ++i) {
        Vec3 off{rng.Between(-1, 1) * size * 0.7f, rng.Between(-1, 1) * size * 0.7f, rng.Between(-1, 0) * size * 0.5f};
        s.Sphere(c + off, size * rng.Between(0.45f, 0.7f), outer);
    }
    for (int i = 0; i < 5; ++i) {
        Vec3 off{rng.Between(-1, 1) * size * 0.4f, rng.Between(-1, 1) * size * 0.4f, -size * 0.6f};
        s.Sphere(c + off, size * rng.Between(0.35f, 0.5f), mid);
    }
    s.Sphere(c + Vec3{0, 0, -size * 0.9f}, size * 0.38f, core);
}

}  // namespace

void AddProjectileSprites(std::vector<bk::SpriteImage>& sprites) {
    // Shell: a canister grenade tumbling end over end.
    for (int f = 0; f < 4; ++f) {
        Scene s;
        int body = s.AddMaterial(Material({70, 84, 52}, 0.4f, 14));
        int metal = s.AddMaterial(Material({150, 150, 150}, 0.7f, 24));
        int fuse = s.AddMaterial(Material({255, 200, 80}, 0, 1, true));
        Vec3 c{0, kEyeLevel, 0};
        Vec3 axis = RotateZ({0, 1, 0}, f * 45.0f + 20);
        s.Frustum(c - axis * 9, c + axis * 9, 6.5f, 6.5f, body);
        s.Frustum(c + axis * 9, c + axis * 12, 3.2f, 3.2f, metal);
        s.Frustum(c - axis * 9.5f, c - axis * 8, 7.0f, 7.0f, metal);
        for (float band : {-3.0f, 3.0f}) s.Frustum(c + axis * (band - 0.6f), c + axis * (band + 0.6f), 6.8f, 6.8f, metal);
        s.Sphere(c + axis * 13, 2.0f, fuse);
        sprites[317 + f] = Flying(s, 30);
    }
    // Flame: a rolling fireball in two shapes.
    for (int f = 0; f < 2; ++f) {
        Scene s;
        AddFireball(s, {0, kEyeLevel, 0}, f ? 17.0f : 14.0f, 326 + f);
        sprites[326 + f] = Flying(s);
    }
    // Rocket, eight views by its own heading.
    for (int view = 0; view < 8; ++view) {
        Scene s;
        int body = s.AddMaterial(Material({170, 174, 170}, 0.6f, 20));
        int nose = s.AddMaterial(Material({180, 30, 24}, 0.6f, 20));
        int fin = s.AddMaterial(Material({70, 74, 70}, 0.4f, 14));
        int fire = s.AddMaterial(Material({255, 190, 60}, 0, 1, true));
        int core = s.AddMaterial(Material({255, 255, 210}, 0, 1, true));
        Vec3 c{0, kEyeLevel, 0}, d{0, 0, -1};  // flying towards the viewer at view 0
        s.Frustum(c - d * 20, c + d * 12, 5.0f, 5.0f, body);
        s.Frustum(c + d * 12, c + d * 24, 5.0f, 0.8f, nose);
        s.Frustum(c + d * 4, c + d * 7, 5.3f, 5.3f, nose);
        for (int i = 0; i < 4; ++i) {
            Vec3 out = RotateAxis({1, 0, 0}, d, i * 90.0f + 45);
            s.Box(c - d * 16 + out * 7.0f, {out, Cross(d, out), d}, {4.0f, 0.7f, 4.5f}, fin);
        }
        s.Ellipsoid(c - d * 27, FrameFromAxis(d), {4.6f, 4.6f, 9}, fire);
        s.Ellipsoid(c - d * 22, FrameFromAxis(d), {2.8f, 2.8f, 4.5f}, core);
        sprites[370 + view] = Flying(s, view * 45.0f);
    }
    // Smoke: a puff that swells and thins.
    for (int f = 0; f < 4; ++f) {
        Scene s;
        float grey = 150 - f * 18.0f;
        int puff = s.AddMaterial(Material({grey, grey, grey}, 0, 1));
        Rng rng(378 + f);
        float size = 9 + f * 5.0f;
        for (int i = 0; i < 7; ++i)
            s.Sphere({rng.Between(-1, 1) * size * 0.6f, kEyeLevel + rng.Between(-1, 1) * size * 0.6f, 0}, size * rng.Between(0.5f, 0.8f), puff);
        int step = f;  // later puffs break up
        sprites[378 + f] = FinishSprite(s, SpriteCamera(0, 0), Anchor::none, [step](Canvas& c) {
            if (step < 2) return;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    if (HashUnit(std::uint32_t(x / 4), std::uint32_t(y / 4), 378) < 0.18f * step) c.Clear(x, y);
        });
    }
    // Blast: fire bursting out, then a ball of fire and smoke.
    for (int f = 0; f < 3; ++f) {
        Scene s;
        float size = 18 + f * 10.0f;
        AddFireball(s, {0, kEyeLevel, 0}, size, 382 + f);
        if (f == 2) {
            int smoke = s.AddMaterial(Material({70, 66, 62}, 0, 1));
            Rng rng(90);
            for (int i = 0; i < 8; ++i)
                s.Sphere({rng.Between(-1, 1) * size, kEyeLevel + rng.Between(-0.5f, 1.2f) * size, size * 0.5f}, size * 0.45f, smoke);
        }
        sprites[382 + f] = Flying(s);
    }
}

// ---- the runner ----------------------------------------------------------------

void AddRunnerSprites(std::vector<bk::SpriteImage>& sprites) {
    // The hero, running towards the viewer and leaping for joy.
    Outfit hero;
    hero.tunic = {150, 62, 40};
    hero.trousers = {84, 86, 96};
    hero.head = Headgear::bare;
    hero.hair = {90, 56, 28};
    hero.belt = {60, 40, 24};
    hero.gun = Gun::rifle;
    for (int phase = 0; phase < 4; ++phase) {
        Pose run = WalkPose(phase, Hold::none);
        for (float& h : run.hip) h *= 1.6f;
        for (float& k : run.knee) k *= 1.5f;
        run.armSwing *= 1.8f;
        run.lean = 14;
        sprites[408 + phase] = Figure(hero, run, 0);
    }
    Pose crouch = StandPose(Hold::none);
    crouch.hip[0] = crouch.hip[1] = 40;
    crouch.knee[0] = crouch.knee[1] = 80;
    crouch.lean = 24;
    crouch.armSwing = -30;
    sprites[412] = Figure(hero, crouch, 0);
    Pose leap = StandPose(Hold::cheer);
    leap.hip[0] = 30;
    leap.knee[0] = 60;
    leap.hip[1] = -10;
    leap.knee[1] = 30;
    leap.lift = 14;
    sprites[413] = Figure(hero, leap, 0);
    leap.lift = 22;
    leap.hip[1] = 20;
    leap.knee[1] = 50;
    sprites[414] = Figure(hero, leap, 0);
    Pose landed = StandPose(Hold::cheer);
    landed.hip[0] = -6;
    landed.hip[1] = 6;
    sprites[415] = Figure(hero, landed, 0);
}

}  // namespace stock::art
