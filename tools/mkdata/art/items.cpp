// Sprites of the item table's statics: see items.h. No state.
//
// Each static is a small scene of solids standing on the floor (or hanging
// from the ceiling), seen a little from above the way the player sees
// things lying about. Sizes follow the walls: a wall is 128 texels high, a
// man about 80, a table 30.
//
// Sections: materials and helpers; furniture and decorations; treasure and
// pickups; tables; directional panels; AddItemSprites (the number table).
#include "mkdata/art/items.h"

#include <cmath>
#include <functional>

#include "mkdata/art/figures.h"
#include "mkdata/art/sprite_render.h"

namespace stock::art {

namespace {

// ---- materials and helpers -------------------------------------------------

const Rgb kGold{222, 176, 60}, kSilver{196, 198, 206}, kWood{124, 82, 44}, kDarkWood{84, 54, 30}, kIron{72, 72, 78},
    kStone{150, 146, 140}, kBone{222, 212, 184}, kBlood{130, 8, 8}, kRuby{210, 20, 34}, kEmerald{20, 170, 70},
    kSapphire{40, 70, 220}, kCloth{150, 28, 26};

// Helper that registers materials in one scene. Each call hands the scene a new material and
// returns its int handle, so a builder calls once per surface and passes the handle to the shapes.
// It keeps a reference to the scene, so it must not outlive it, and a handle means nothing in
// another scene.
struct Mats {
    Scene& s;
    int Plain(Rgb c, float gloss = 0.15f) { return s.AddMaterial(Material(c, gloss, 10)); }
    int Metal(Rgb c) { return s.AddMaterial(Material(c, 0.9f, 28)); }
    int Shiny(Rgb c) { return s.AddMaterial(Material(c, 1.3f, 40)); }
    // Zero gloss and the final true flag set this apart from the other three. It is used for
    // flames, lamp shades, coals and lit dials, whose colour should not depend on the shading.
    int Glow(Rgb c) { return s.AddMaterial(Material(c, 0, 1, true)); }
    int Grained(Rgb c, float stretch = 6) {
        Material m(c, 0.15f, 10);
        // The colour and stretch are captured by value because the pattern is kept with the
        // material and runs after this call has returned; references to the parameters would
        // dangle.
        m.pattern = [c, stretch](Vec3 p, Vec3) {
            // The outer sine lays stripes across x, and the inner one bends them along z by an
            // amount set by stretch. The result g lies in 0..1, so the colour is scaled by 0.82 to
            // 1.04 and can come out slightly brighter than c.
            float g = std::sin(p.x * 1.3f + std::sin(p.z * 0.3f) * stretch) * 0.5f + 0.5f;
            return Scale(c, 0.82f + 0.22f * g);
        };
        return s.AddMaterial(m);
    }
};

using Build = std::function<void(Scene&)>;

// Pitches are in degrees, with positive values looking down. Hanging things are given -6 or 0
// instead, so that they are seen from below or level.
constexpr float kItemPitch = 22;  // floor items seen from above
constexpr float kTallPitch = 8;   // tall furniture

// Renders one item from a scene of its own, so material handles and solid counts start afresh for
// each sprite. The builder runs to completion before this returns, which lets callers pass lambdas
// that capture locals by reference.
bk::SpriteImage Item(const Build& build, float pitch = kItemPitch, Anchor anchor = Anchor::floor, float yaw = 0,
                     const std::function<void(Canvas&)>& touchUp = {}) {
    Scene scene;
    build(scene);
    return FinishSprite(scene, SpriteCamera(yaw, pitch), anchor, touchUp);
}

// Pickups are drawn larger than life so that they read from a distance.
Build Enlarged(const Build& build, float factor) {
    // Both values are copied into the closure so that the returned Build can be stored or nested
    // in another builder after the arguments are gone.
    return [build, factor](Scene& s) {
        // Remembers how many solids exist before the build, so that the scaling touches just the
        // new ones. This matters in TableWith, where the table is already in the scene and must
        // keep its size.
        std::size_t first = s.Count();
        build(s);
        // Scaling is about the origin, which lies on the floor, so a thing standing at y = 0 stays
        // there. A box reaching from 0 to 14, enlarged 1.5 times, reaches from 0 to 21.
        s.Enlarge(first, {0, 0, 0}, factor);
    };
}

Frame Yawed(float degrees) { return RotatedFrame(degrees, 0, 0); }

// Builds a table of the given full width, depth and height. Box takes a centre and half extents,
// hence the halving throughout. For height 31 the top slab spans 27.7 to 31.3, so the surface lies
// 0.3 above the nominal height.
void TableShape(Scene& s, int top, int legs, float width, float depth, float height) {
    s.Box({0, height - 1.5f, 0}, {}, {width / 2, 1.8f, depth / 2}, top);
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the x side and the next bit the z side, giving the four corners.
        // Legs are inset by 3: a width of 56 puts them at x = -25 and 25.
        float x = (i % 2 ? 1 : -1) * (width / 2 - 3), z = (i / 2 ? 1 : -1) * (depth / 2 - 3);
        // The same value serves as centre and half height, so a leg runs from the floor to height
        // - 3. At height 31 that is 28, slightly inside the slab that begins at 27.7, which leaves
        // no gap.
        s.Box({x, (height - 3) / 2, z}, {}, {1.6f, (height - 3) / 2, 1.6f}, legs);
    }
    s.Box({0, height - 5, -depth / 2 + 2.5f}, {}, {width / 2 - 3, 1.5f, 0.8f}, legs);
}

// The height of 31 here and in DarkTable is the distance by which TableWith lifts its load; change
// them together.
void WoodTable(Scene& s) {
    Mats m{s};
    TableShape(s, m.Grained(kWood), m.Plain(kDarkWood), 56, 34, 31);
}
void DarkTable(Scene& s) {
    Mats m{s};
    TableShape(s, m.Grained({96, 60, 34}), m.Plain({60, 38, 22}), 54, 32, 31);
}
void MetalBench(Scene& s) {
    Mats m{s};
    int top = m.Metal({120, 124, 130}), legs = m.Plain({70, 72, 78}, 0.5f);
    TableShape(s, top, legs, 58, 32, 30);
    s.Box({0, 9, 0}, {}, {26, 1.0f, 13}, legs);  // a shelf underneath
}

void Chair(Scene& s, Vec3 at, float yaw, int wood) {
    Frame f = Yawed(yaw);
    // Turns an offset about the chair's own centre before adding its place. The frame f turns each
    // box by the same yaw; with one and not the other the parts would come loose from each other.
    auto P = [&](Vec3 v) { return at + RotateY(v, yaw); };
    s.Box(P({0, 17, 0}), f, {7, 1.2f, 7}, wood);
    for (int i = 0; i < 4; ++i) s.Box(P({(i % 2 ? 5.5f : -5.5f), 8, (i / 2 ? 5.5f : -5.5f)}), f, {1.1f, 8, 1.1f}, wood);
    s.Box(P({0, 27, 6}), f, {7, 9, 1.0f}, wood);
}

// Body and bands of a cask centred on the origin. The profile is a list of height and radius
// pairs, narrowing to 0.86 of the radius at both ends, so lids added by callers must match that:
// radius 13 leaves 11.18 at the top.
void Barrel(Scene& s, int body, int band, float radius, float height) {
    s.Lathe({0, 0, 0}, {{0, radius * 0.86f}, {height * 0.25f, radius * 0.97f}, {height * 0.5f, radius}, {height * 0.75f, radius * 0.97f}, {height, radius * 0.86f}}, body);
    for (float t : {0.12f, 0.5f, 0.88f}) {
        // Bands must stand out from the bulging side. With radius 13 the middle band gets 13.5 and
        // the outer two about 12.6. The comparison with 0.5f is exact because the same literal is
        // in the list.
        float r = radius * (t == 0.5f ? 1.0f : 0.93f) + 0.5f;
        s.Frustum({0, height * t - 1, 0}, {0, height * t + 1, 0}, r, r, band);
    }
}

void Skull(Scene& s, Vec3 at, float size, float yaw, int bone, int dark) {
    // The offset is scaled and then turned, while the position itself is left alone, so the skull
    // grows from its base point. Radii and box sizes are not covered by this and are multiplied by
    // size separately.
    auto P = [&](Vec3 v) { return at + RotateY(v * size, yaw); };
    s.Sphere(P({0, 4, 0}), 4.2f * size, bone);
    s.Box(P({0, 0.6f, -1.5f}), Yawed(yaw), Vec3{2.6f, 1.6f, 2.4f} * size, bone);
    // The sockets are not hollowed out. Each dark ball reaches about 4.9 from the centre of the
    // cranium, whose radius is 4.2, so it breaks the surface and shows as a dark patch. At yaw 0
    // the face looks along -z, towards the viewer.
    for (int side = -1; side <= 1; side += 2) s.Sphere(P({side * 1.6f, 4, -3.3f}), 1.25f * size, dark);
    s.Box(P({0, 2.2f, -3.8f}), Yawed(yaw), Vec3{0.5f, 0.7f, 0.4f} * size, dark);
}

// A shaft that thins to 0.8 of r at the far end, with a knob at either end a little wider than the
// shaft. The order of a and b therefore decides which end is the thicker one.
void Bone(Scene& s, Vec3 a, Vec3 b, float r, int bone) {
    s.Limb(a, b, r, r * 0.8f, bone);
    s.Sphere(a, r * 1.5f, bone);
    s.Sphere(b, r * 1.4f, bone);
}

void Ribcage(Scene& s, Vec3 at, float yaw, int bone) {
    for (int i = 0; i < 5; ++i) {
        float y = at.y + 2 + i * 2.4f;
        for (int k = 0; k < 7; ++k) {
            // Each rib is a chain of seven straight pieces of 25 degrees, from -75 to 100, where
            // neighbouring pieces share an end point and so leave no gaps.
            float a0 = (k * 25 - 75) * 3.14159f / 180, a1 = ((k + 1) * 25 - 75) * 3.14159f / 180;
            // The middle rib has radius 6 and the radius shrinks by 0.6 per step away from it, so
            // the first and last ribs have 4.8 and the cage looks rounded.
            float r = 6 - std::fabs(i - 2.0f) * 0.6f;
            s.Limb(at + RotateY({r * std::sin(a0), y - at.y, -r * std::cos(a0) + r * 0.3f}, yaw),
                   at + RotateY({r * std::sin(a1), y - at.y, -r * std::cos(a1) + r * 0.3f}, yaw), 0.7f, 0.7f, bone);
        }
    }
    s.Limb(at + Vec3{0, 0, 1}, at + Vec3{0, 14, 1}, 1.0f, 1.0f, bone);
}

void Gem(Scene& s, Vec3 at, float r, int mat) { s.Ellipsoid(at, RotatedFrame(30, 20, 0), {r, r * 0.8f, r}, mat); }

// Scatters coins in a low heap. The fixed seed gives the same heap at each run, so the generated
// graphics stay reproducible.
void Coins(Scene& s, Vec3 at, int count, float spread, int gold, std::uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // The heap is flattened: a spread of 10 gives 10 either way in x, up to 3 in height and 6
        // either way in z. Braced initialisers are evaluated left to right, so the draws go to x,
        // y and z in a defined order.
        Vec3 p = at + Vec3{rng.Between(-spread, spread), rng.Between(0, spread * 0.3f), rng.Between(-spread, spread) * 0.6f};
        s.Frustum(p, p + Vec3{0, 0.7f, 0}, 2.0f, 2.0f, gold);
    }
}

// Flames: a cluster of glowing blobs; `phase` moves the tongues.
void Flames(Scene& s, Vec3 base, float size, int phase) {
    Mats m{s};
    int outer = m.Glow({236, 90, 24}), mid = m.Glow({255, 176, 40}), core = m.Glow({255, 246, 180});
    // Each phase has its own seed, so the tongues differ from frame to frame while any one frame
    // comes out the same each time.
    Rng rng(700 + phase);
    for (int i = 0; i < 7; ++i) {
        float a = i * 0.9f + phase * 0.7f;
        // The seven blobs sit on an ellipse that is turned by 0.7 radians per phase. Their centres
        // lie between 0.5 and 1.1 of size above the base, so the flame grows up from base rather
        // than around it.
        Vec3 p = base + Vec3{std::cos(a) * size * 0.45f, size * (0.5f + 0.6f * rng.Unit()), std::sin(a) * size * 0.3f};
        s.Ellipsoid(p, {}, {size * 0.32f, size * (0.6f + 0.4f * rng.Unit()), size * 0.32f}, outer);
    }
    s.Ellipsoid(base + Vec3{0, size * 0.8f, -size * 0.1f}, {}, {size * 0.45f, size * 0.9f, size * 0.4f}, mid);
    // The core is pushed towards the viewer so that the larger middle blob does not hide it. For
    // size 12 its front lies 6.6 ahead of the base, against 6.0 for the middle blob.
    s.Ellipsoid(base + Vec3{0, size * 0.55f, -size * 0.3f}, {}, {size * 0.25f, size * 0.45f, size * 0.25f}, core);
}

// ---- furniture and decorations -----------------------------------------------

void Puddle(Scene& s) {
    Mats m{s};
    s.Ellipsoid({0, 0, 0}, {}, {28, 0.6f, 18}, s.AddMaterial(Material({70, 90, 120}, 1.4f, 50)));
    // This highlight reaches y = 0.8, while the puddle beneath it is about 0.56 high there. If it
    // were no higher than the puddle it would vanish inside it.
    s.Ellipsoid({8, 0.3f, -4}, {}, {10, 0.5f, 7}, m.Shiny({110, 130, 160}));
}

void GreenDrum(Scene& s) {
    Mats m{s};
    Barrel(s, m.Metal({40, 112, 40}), m.Metal({30, 80, 30}), 13, 38);
    // The lid is a little wider than the barrel's mouth, 11.5 against 13 * 0.86 = 11.18, so its
    // edge covers the rim.
    s.Frustum({0, 38, 0}, {0, 38.8f, 0}, 11.5f, 11.5f, m.Metal({30, 80, 30}));
    s.Frustum({4, 38.5f, -3}, {4, 40, -3}, 2, 2, m.Metal({60, 60, 60}));
    s.Box({0, 20, -13}, {}, {6, 4, 0.5f}, m.Plain({220, 200, 40}));
}

void TableAndChairs(Scene& s) {
    WoodTable(s);
    Mats m{s};
    int wood = m.Grained(kDarkWood);
    Chair(s, {-14, 0, 20}, 180, wood);
    Chair(s, {14, 0, 20}, 180, wood);
    Chair(s, {-34, 0, 0}, 90, wood);
}

void FloorLamp(Scene& s) {
    Mats m{s};
    int brass = m.Metal({190, 150, 70});
    s.Frustum({0, 0, 0}, {0, 2, 0}, 9, 7, brass);
    s.Frustum({0, 2, 0}, {0, 62, 0}, 1.4f, 1.4f, brass);
    s.Frustum({0, 58, 0}, {0, 76, 0}, 12, 6, m.Glow({255, 224, 150}));
    // A rim around the foot of the shade. It is 0.2 wider than the shade at that height, since an
    // equal or smaller disc would be buried in it.
    s.Frustum({0, 58, 0}, {0, 59, 0}, 12.2f, 12.2f, m.Glow({255, 200, 120}));
}

void Chandelier(Scene& s) {
    Mats m{s};
    int brass = m.Metal({200, 160, 70});
    int candle = m.Plain({240, 236, 220}), flame = m.Glow({255, 230, 120});
    // Hanging things are modelled at their true height, with the ceiling at 128, the height of a
    // wall. They go with Anchor::ceiling, and their rod or chain must reach 128 to look attached.
    s.Frustum({0, 100, 0}, {0, 128, 0}, 1.0f, 1.0f, brass);
    s.Sphere({0, 98, 0}, 3.5f, brass);
    for (int i = 0; i < 8; ++i) {
        float a = i * 45 * 3.14159f / 180;
        // Eight tips on a circle of radius 22. Each arm first dips from 97 to 93 at 0.6 of the way
        // and then rises to 96, and the cup, candle and flame are stacked upwards from the tip.
        Vec3 tip{std::cos(a) * 22, 96, std::sin(a) * 22};
        s.Limb({0, 97, 0}, {tip.x * 0.6f, 93, tip.z * 0.6f}, 0.9f, 0.9f, brass);
        s.Limb({tip.x * 0.6f, 93, tip.z * 0.6f}, tip, 0.9f, 0.9f, brass);
        s.Frustum(tip, tip + Vec3{0, 1.2f, 0}, 2.5f, 2.5f, brass);
        s.Frustum(tip + Vec3{0, 1.2f, 0}, tip + Vec3{0, 6, 0}, 1.1f, 1.1f, candle);
        s.Ellipsoid(tip + Vec3{0, 7.5f, 0}, {}, {1.0f, 1.8f, 1.0f}, flame);
    }
    s.Frustum({0, 95, 0}, {0, 97, 0}, 23, 23, brass);
}

void HangingSkeleton(Scene& s) {
    Mats m{s};
    int bone = m.Plain(kBone, 0.3f), dark = m.Plain({30, 24, 20}), iron = m.Metal(kIron);
    s.Frustum({0, 100, 0}, {0, 128, 0}, 0.8f, 0.8f, iron);
    // At size 1.2 the top of the cranium is at 86 + 1.2 * 8.2, nearly 96, so the chain that starts
    // at 94 begins inside the bone and no gap shows.
    Skull(s, {0, 86, 0}, 1.2f, 0, bone, dark);
    s.Limb({0, 94, 0}, {0, 100, 0}, 1.2f, 1.2f, iron);  // the noose chain
    Ribcage(s, {0, 64, 0}, 0, bone);
    s.Ellipsoid({0, 60, 0}, {}, {6, 2.5f, 3}, bone);  // pelvis
    // Stepping a float from -1 by 2 gives exactly -1 and 1. Upper and lower bones of each limb
    // share an end point, so moving an elbow or knee means changing both calls.
    for (float side = -1; side <= 1; side += 2) {
        Bone(s, {side * 6.5f, 80, 0}, {side * 7.5f, 66, 1}, 1.0f, bone);
        Bone(s, {side * 7.5f, 66, 1}, {side * 7, 54, 2}, 0.9f, bone);
        Bone(s, {side * 3.5f, 59, 0}, {side * 4, 40, 1}, 1.2f, bone);
        Bone(s, {side * 4, 40, 1}, {side * 4.5f, 22, 0}, 1.0f, bone);
    }
}

void Pillar(Scene& s) {
    Mats m{s};
    Material marble({214, 210, 202}, 0.3f, 12);
    marble.pattern = [](Vec3 p, Vec3) {
        float a = std::atan2(p.z, p.x);
        // Sixteen flutes around the shaft, with the brightness running from 0.68 to 1. Because 16
        // is a whole number the pattern closes without a seam where atan2 jumps from pi to -pi.
        float flute = 0.84f + 0.16f * std::cos(a * 16);
        return Scale(Rgb{214, 210, 202}, flute);
    };
    int stone = s.AddMaterial(marble), plain = m.Plain({200, 196, 188}, 0.3f);
    // The parts are stacked without gaps: base 0 to 6, flare to 10, shaft to 116, capital to 122,
    // top slab to 128. The pillar thus fills the whole wall height and is used with Anchor::none
    // and a level view.
    s.Box({0, 3, 0}, {}, {17, 3, 17}, plain);
    s.Frustum({0, 6, 0}, {0, 10, 0}, 15, 13, plain);
    s.Frustum({0, 10, 0}, {0, 116, 0}, 11, 10, stone);
    s.Frustum({0, 116, 0}, {0, 122, 0}, 11, 15, plain);
    s.Box({0, 125, 0}, {}, {17, 3, 17}, plain);
}

// Fills a rough ball with spheres. Centres stay within 0.8 of the radius vertically, and with the
// largest sphere added the leaves reach 1.35 times the radius up and down: 45 to 99 for the potted
// tree, enough to hide the ends of its branches.
void Foliage(Scene& s, Vec3 centre, float radius, int count, std::uint32_t seed) {
    Mats m{s};
    int dark = m.Plain({26, 84, 26}), light = m.Plain({50, 130, 40});
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        Vec3 p = centre + Vec3{rng.Between(-1, 1), rng.Between(-0.8f, 0.8f), rng.Between(-1, 1)} * radius;
        // One sphere in three is light, starting with the first, so the foliage has highlights
        // without a texture.
        s.Sphere(p, radius * rng.Between(0.35f, 0.55f), i % 3 ? dark : light);
    }
}

void Pot(Scene& s, float radius, float height) {
    Mats m{s};
    s.Lathe({0, 0, 0}, {{0, radius * 0.7f}, {height * 0.8f, radius}, {height, radius * 1.08f}}, m.Plain({170, 84, 50}));
    s.Frustum({0, height - 0.5f, 0}, {0, height, 0}, radius * 0.98f, radius * 0.98f, m.Plain({60, 40, 24}));
}

void PottedTree(Scene& s) {
    Mats m{s};
    Pot(s, 11, 18);
    int trunk = m.Plain({90, 60, 34});
    s.Limb({0, 16, 0}, {2, 50, 0}, 2.4f, 1.6f, trunk);
    s.Limb({2, 44, 0}, {10, 60, 2}, 1.4f, 0.9f, trunk);
    Foliage(s, {2, 72, 0}, 20, 22, 10);
}

void PottedPlant(Scene& s) {
    Mats m{s};
    Pot(s, 8, 14);
    int leaf = m.Plain({40, 120, 40}), dark = m.Plain({26, 84, 26});
    for (int i = 0; i < 10; ++i) {
        float a = i * 36 * 3.14159f / 180;
        // Leaves lean away from the vertical by 30, 45 and 60 degrees in turn. The factor 0.0174
        // below converts degrees to radians.
        float tilt = 30 + (i % 3) * 15.0f;
        Vec3 dir = Normalize({std::cos(a) * std::sin(tilt * 0.0174f), std::cos(tilt * 0.0174f), std::sin(a) * std::sin(tilt * 0.0174f)});
        // FrameFromAxis lines the third axis up with the leaf's direction, so 9 is the half
        // length. With the centre 11 out, the leaf spans 2 to 20 from the middle of the pot.
        s.Ellipsoid(Vec3{0, 16, 0} + dir * 11, FrameFromAxis(dir), {3.2f, 1.2f, 9}, i % 2 ? leaf : dark);
    }
}

void Skeleton(Scene& s) {
    Mats m{s};
    int bone = m.Plain(kBone, 0.3f), dark = m.Plain({30, 24, 20});
    Skull(s, {-22, 0, 2}, 1.1f, 70, bone, dark);
    for (int i = 0; i < 5; ++i) {
        float x = -14 + i * 3.0f;
        s.Limb({x, 1.2f, -5}, {x + 1, 1.2f, 5}, 0.8f, 0.8f, bone);
    }
    s.Limb({-16, 1, 0}, {2, 1, 0}, 1.0f, 1.0f, bone);
    s.Ellipsoid({5, 1.5f, 0}, {}, {3, 1.5f, 5}, bone);
    Bone(s, {6, 1, -3}, {22, 1, -6}, 1.1f, bone);
    Bone(s, {6, 1, 3}, {21, 1, 7}, 1.1f, bone);
    Bone(s, {-14, 1, -6}, {-4, 1, -14}, 0.9f, bone);
    Bone(s, {-14, 1, 6}, {-6, 1, 12}, 0.9f, bone);
}

void Sink(Scene& s) {
    Mats m{s};
    int porcelain = m.Shiny({226, 226, 222}), metal = m.Metal(kSilver);
    s.Frustum({0, 0, 0}, {0, 30, 0}, 6, 4, porcelain);
    // Profile heights count from the base point, so the basin runs from y = 28 to 35. It overlaps
    // the pedestal, which ends at 30.
    s.Lathe({0, 28, 0}, {{0, 6}, {6, 15}, {7, 15.5f}}, porcelain);
    // The water's surface is at 35.2, just above the rim at 35, and its radius of 13 leaves a ring
    // of porcelain visible around it.
    s.Frustum({0, 34.5f, 0}, {0, 35.2f, 0}, 13, 13, m.Plain({60, 80, 100}, 1.0f));
    s.Limb({0, 35, 10}, {0, 42, 10}, 1.2f, 1.2f, metal);
    s.Limb({0, 42, 10}, {0, 41, 5}, 1.0f, 1.0f, metal);
}

void Urn(Scene& s) {
    Material glaze({40, 70, 190}, 0.8f, 30);
    glaze.pattern = [](Vec3 p, Vec3) {
        // Position within a repeating band 10 high. fmod keeps the sign of its argument, so 100 is
        // added to keep points slightly below zero from giving a negative remainder.
        float band = std::fmod(p.y + 100, 10.0f);
        float a = std::atan2(p.z, p.x);
        // The lowest quarter of each band is a solid white ring. Between 4 and 7 white appears in
        // six slanted patches around the urn. At y = 12 the band value is 2, giving white; at y =
        // 25 it is 5, so the angle decides.
        bool white = band < 2.5f || (band > 4 && band < 7 && std::cos(a * 6 + p.y * 0.3f) > 0.3f);
        return white ? Rgb{230, 230, 236} : Rgb{40, 70, 190};
    };
    int g = s.AddMaterial(glaze);
    s.Lathe({0, 0, 0}, {{0, 7}, {3, 9}, {14, 15}, {26, 14}, {36, 7}, {40, 6}, {44, 8.5f}}, g);
}

void BareTable(Scene& s) { WoodTable(s); }

void CeilingLight(Scene& s) {
    Mats m{s};
    int iron = m.Metal({90, 90, 96});
    s.Frustum({0, 112, 0}, {0, 128, 0}, 0.8f, 0.8f, iron);
    s.Frustum({0, 104, 0}, {0, 112, 0}, 14, 3, iron);
    // The bulb hangs down to y = 99, below the shade's edge at 104, so that the view from below
    // sees it glowing.
    s.Sphere({0, 104, 0}, 5, m.Glow({255, 250, 210}));
}

void HangingPans(Scene& s) {
    Mats m{s};
    int iron = m.Metal({60, 60, 64}), copper = m.Metal({190, 110, 60});
    s.Box({0, 120, 0}, {}, {30, 1.5f, 2}, iron);
    for (int i = 0; i < 4; ++i) {
        float x = -22 + i * 15.0f;
        s.Limb({x, 120, 0}, {x, 108 - (i % 2) * 4.0f, 0}, 0.6f, 0.6f, iron);
        float y = 100 - (i % 2) * 4.0f;
        s.Frustum({x, y, 0}, {x, y + 1.5f, 0}, 6, 6, i % 2 ? copper : iron);
        s.Ellipsoid({x, y - 4, 0}, {}, {6, 5, 1.4f}, i % 2 ? copper : iron);
    }
}

void SuitOfArmour(Scene& s) {
    Outfit o;
    o.scale = 1.05f;
    o.tunic = o.trousers = o.skin = o.gloves = o.boots = {176, 180, 188};
    o.armour = true;
    o.armourColor = {200, 204, 212};
    o.head = Headgear::visor;
    o.headColor = {190, 194, 202};
    o.gun = Gun::none;
    o.belt = {120, 40, 30};
    Pose p = StandPose(Hold::none);
    // Switches off the pose's own grounding, because the figure has to stand on the plinth rather
    // than on the floor.
    p.grounded = false;
    std::size_t first = s.Count();
    AddHumanoid(s, o, p);
    // Moves the figure so that its lowest point lands at 6, the top of the plinth. This must come
    // before the plinth and the halberd are added: Translate shifts the solids from first onwards
    // and would carry them along. A lowest point of -1 would give a shift of 7.
    s.Translate(first, {0, 6 - s.LowestPoint(first), 0});
    Mats m{s};
    s.Box({0, 3, 0}, {}, {14, 3, 10}, m.Plain(kStone));
    int wood = m.Plain(kDarkWood), steel = m.Metal(kSilver);
    s.Frustum({-13, 6, -2}, {-13, 104, -2}, 1.0f, 1.0f, wood);  // halberd
    s.Box({-16, 100, -2}, {}, {4, 6, 0.6f}, steel);
    s.Frustum({-13, 104, -2}, {-13, 112, -2}, 1.2f, 0.2f, steel);
}

void Cage(Scene& s, bool bones) {
    Mats m{s};
    int iron = m.Metal({80, 78, 76});
    s.Frustum({0, 104, 0}, {0, 128, 0}, 0.8f, 0.8f, iron);
    s.Frustum({0, 100, 0}, {0, 104, 0}, 14, 2, iron);
    s.Frustum({0, 50, 0}, {0, 51.5f, 0}, 14.5f, 14.5f, iron);
    s.Frustum({0, 99, 0}, {0, 100.5f, 0}, 14.5f, 14.5f, iron);
    // Twelve bars, 30 degrees apart, on a radius of 14. The discs at the bottom and top have
    // radius 14.5, so the ends of the bars disappear into them.
    for (int i = 0; i < 12; ++i) {
        float a = i * 30 * 3.14159f / 180;
        s.Frustum({std::cos(a) * 14, 50, std::sin(a) * 14}, {std::cos(a) * 14, 100, std::sin(a) * 14}, 0.7f, 0.7f, iron);
    }
    if (bones) {
        int bone = m.Plain(kBone, 0.3f), dark = m.Plain({30, 24, 20});
        Skull(s, {2, 52, -3}, 1.0f, 20, bone, dark);
        Ribcage(s, {-3, 51.5f, 4}, 90, bone);
        Bone(s, {-8, 52, -6}, {6, 53, 8}, 0.9f, bone);
        Bone(s, {-4, 66, 2}, {-6, 80, 0}, 0.9f, bone);  // an arm through the bars
    }
}

void BonePile(Scene& s, std::uint32_t seed, bool skull) {
    Mats m{s};
    int bone = m.Plain(kBone, 0.3f), dark = m.Plain({30, 24, 20});
    Rng rng(seed);
    for (int i = 0; i < 9; ++i) {
        Vec3 a{rng.Between(-16, 16), rng.Between(0.8f, 3), rng.Between(-10, 10)};
        float angle = rng.Between(0, 6.28f), length = rng.Between(7, 14);
        Bone(s, a, a + Vec3{std::cos(angle) * length, rng.Between(-1, 2), std::sin(angle) * length * 0.7f}, 0.9f, bone);
    }
    // The skull takes its random numbers after the bones, so turning it on or off leaves the bones
    // of a given seed where they are.
    if (skull) Skull(s, {rng.Between(-6, 6), 0, -2}, 1.0f, rng.Between(-40, 40), bone, dark);
}

void Bed(Scene& s) {
    Mats m{s};
    int wood = m.Grained(kDarkWood), sheet = m.Plain({230, 226, 214}), blanket = m.Plain({140, 30, 30});
    s.Box({0, 8, 0}, {}, {20, 3, 34}, wood);
    for (int i = 0; i < 4; ++i) s.Box({i % 2 ? 18.0f : -18.0f, 4, i / 2 ? 32.0f : -32.0f}, {}, {2, 4, 2}, wood);
    s.Box({0, 18, 33}, {}, {21, 10, 1.6f}, wood);  // headboard
    s.Box({0, 12.5f, 0}, {}, {18.5f, 2.5f, 32}, sheet);
    s.Ellipsoid({0, 16, 26}, {}, {12, 3, 5}, sheet);
    // The blanket is wider than the mattress by 1 on each side and starts below its top, so it
    // seems to drape. It ends at z = 17, short of the pillow, which begins at 21.
    s.Box({0, 15.5f, -7}, {}, {19.5f, 1.2f, 24}, blanket);
}

void Basket(Scene& s) {
    Material wicker({170, 130, 70}, 0.1f, 8);
    wicker.pattern = [](Vec3 p, Vec3) {
        float a = std::atan2(p.z, p.x) * 8, b = p.y * 0.9f;
        // Chequers the side by the parity of the column and row cells. The angle is negative on
        // half of the basket, and comparing the remainder with 0 rather than 1 keeps this right
        // there, since an odd negative sum gives -1.
        bool over = (int(std::floor(a)) + int(std::floor(b))) % 2 == 0;
        return Scale(Rgb{170, 130, 70}, over ? 1.0f : 0.7f);
    };
    int w = s.AddMaterial(wicker);
    s.Lathe({0, 0, 0}, {{0, 9}, {12, 12}, {14, 12.5f}}, w);
    s.Frustum({0, 13.5f, 0}, {0, 14, 0}, 12, 12, s.AddMaterial(Material({40, 28, 16})));
    Mats m{s};
    // The fruit sits at y = 15 with radius 3.3, so it is half sunk in the dark filling that ends
    // at 14, and the basket looks full.
    for (int i = 0; i < 4; ++i) s.Sphere({-5.0f + i * 3.5f, 15, -2.0f + (i % 2) * 3}, 3.3f, m.Plain(i % 2 ? Rgb{200, 40, 30} : Rgb{220, 180, 40}));
}

void Dinner(Scene& s) {
    Mats m{s};
    int plate = m.Shiny({230, 230, 226}), roast = m.Plain({170, 96, 40}, 0.5f), bread = m.Plain({210, 160, 90});
    int green = m.Plain({60, 140, 40});
    s.Frustum({0, 0, 0}, {0, 1.5f, 0}, 14, 16, plate);
    s.Ellipsoid({-2, 5, 1}, {}, {8, 5, 6}, roast);
    for (int side = -1; side <= 1; side += 2) {
        s.Limb({side * 5.0f, 5, -3}, {side * 9.0f, 7, -8}, 1.8f, 1.3f, roast);
        s.Sphere({side * 9.5f, 7.5f, -8.5f}, 1.2f, m.Plain(kBone));
    }
    s.Ellipsoid({9, 3.5f, 5}, {}, {4.5f, 3, 3}, bread);
    s.Sphere({-9, 2.5f, 6}, 2.4f, green);
    s.Sphere({-6, 2.3f, 8}, 2.0f, green);
}

void DogFood(Scene& s) {
    Mats m{s};
    s.Lathe({0, 0, 0}, {{0, 9}, {4, 12}, {5, 12}}, m.Metal({150, 150, 156}));
    s.Ellipsoid({0, 5, 0}, {}, {10, 2.5f, 10}, m.Plain({130, 60, 40}, 0.4f));
    Bone(s, {-8, 6, -2}, {6, 8, -6}, 1.2f, m.Plain(kBone, 0.3f));
}

void Medkit(Scene& s) {
    Mats m{s};
    int white = m.Plain({232, 232, 228}, 0.4f), green = m.Plain({30, 160, 70}, 0.3f), grey = m.Plain({120, 120, 120});
    s.Box({0, 7, 0}, RotatedFrame(15, 0, 0), {14, 7, 8}, white);
    Frame f = RotatedFrame(15, 0, 0);
    // Follows the box's own front direction, so the cross stays on the face when the yaw changes.
    // The face is 8 from the centre; at 8.1 with a half thickness of 0.3 the cross stands 0.4
    // proud of it.
    Vec3 front = f.w * -8.1f;
    s.Box(Vec3{0, 7, 0} + front, f, {2.0f, 5.5f, 0.3f}, green);
    s.Box(Vec3{0, 7, 0} + front, f, {5.5f, 2.0f, 0.3f}, green);
    s.Box({0, 14.5f, 0}, f, {5, 1.2f, 1.2f}, grey);
    s.Box({0, 14.1f, 0}, f, {14.2f, 0.4f, 8.2f}, grey);
}

void Clip(Scene& s) {
    Mats m{s};
    int metal = m.Metal({70, 72, 78}), brass = m.Metal({210, 170, 70});
    Frame f = RotatedFrame(30, 0, 80);
    s.Box({0, 3, 0}, f, {2.5f, 9, 4}, metal);
    // The top cartridge is placed along the magazine's own long axis. That half length is 9, so a
    // centre at 9.5 leaves most of the round sticking out of the end.
    s.Box(Vec3{0, 3, 0} + f.v * 9.5f, f, {1.5f, 1.0f, 3.5f}, brass);
}

void AmmoBox(Scene& s) {
    Mats m{s};
    int box = m.Plain({62, 86, 50}, 0.4f), dark = m.Plain({40, 56, 34}), paint = m.Plain({220, 200, 80});
    Frame f = RotatedFrame(25, 0, 0);
    s.Box({0, 8, 0}, f, {13, 8, 7}, box);
    // The lid spans 15.5 to 17.5 and overhangs the box by 0.5 all round. The belt placed on this
    // box in AddItemSprites relies on that height.
    s.Box({0, 16.5f, 0}, f, {13.5f, 1, 7.5f}, dark);
    s.Box({0, 18, 0}, f, {4, 0.8f, 1.2f}, dark);
    s.Box(Vec3{0, 9, 0} + f.w * -7.1f, f, {7, 2, 0.2f}, paint);
}

void BulletBelt(Scene& s) {
    Mats m{s};
    int brass = m.Metal({214, 172, 70}), link = m.Metal({70, 70, 76});
    for (int i = 0; i < 34; ++i) {
        // The belt is a spiral: 34 rounds at 0.42 radians each make about 2.2 turns, while the
        // radius grows from 6 to about 17.5. Raising the count or the step widens or tightens the
        // coil.
        float a = i * 0.42f, r = 6 + i * 0.35f;
        Vec3 p{std::cos(a) * r, 2.5f + (i % 2) * 0.2f, std::sin(a) * r * 0.8f};
        // Points outwards from the centre with the same 0.8 squash as the position, so that each
        // cartridge lies along its own spoke, with the pointed end outermost.
        Vec3 out = Normalize({std::cos(a), 0, std::sin(a) * 0.8f});
        s.Frustum(p - out * 2.5f, p + out * 2.5f, 1.0f, 1.0f, brass);
        s.Frustum(p + out * 2.5f, p + out * 3.6f, 1.0f, 0.3f, brass);
        s.Sphere(p - out * 1.5f, 1.2f, link);
    }
}

void HintBook(Scene& s) {
    Mats m{s};
    int cover = m.Plain({110, 30, 24}, 0.3f), page = m.Glow({250, 240, 200}), rune = m.Glow({255, 180, 60});
    Frame f = RotatedFrame(20, 0, 0);
    for (int side = -1; side <= 1; side += 2) {
        // The two halves tilt by 8 degrees in opposite directions, like an open book. Their
        // centres lie 7.5 to either side, equal to the half width of a cover, so they meet at the
        // spine.
        Frame leaf = RotatedFrame(20, 0, side * 8.0f);
        Vec3 c = Vec3{0, 2.5f, 0} + f.u * (side * 7.5f);
        s.Box(c - Vec3{0, 1.0f, 0}, leaf, {7.5f, 0.6f, 10}, cover);
        s.Box(c, leaf, {7, 0.8f, 9.5f}, page);
        // Four lines of text, at -6, -2, 2 and 6 along the page. They are raised by 0.9 because
        // the page is 0.8 thick above its centre; lower strips would sink into it.
        for (int line = 0; line < 4; ++line) s.Box(c + f.w * (-6.0f + line * 4) + Vec3{0, 0.9f, 0}, leaf, {4.5f, 0.2f, 0.5f}, rune);
    }
}

void Gibs(Scene& s, std::uint32_t seed, bool pool) {
    Mats m{s};
    int blood = s.AddMaterial(Material(kBlood, 0.8f, 30)), flesh = m.Plain({170, 50, 50}, 0.6f), bone = m.Plain(kBone, 0.3f);
    int dark = m.Plain({30, 24, 20});
    s.Ellipsoid({0, 0, 0}, {}, {pool ? 26.0f : 18.0f, 0.8f, pool ? 15.0f : 11.0f}, blood);
    Rng rng(seed);
    // The pool version has fewer lumps but a larger stain. Both draw from the same Rng as the
    // bones below, so changing a count here also moves those bones.
    for (int i = 0; i < (pool ? 4 : 8); ++i)
        s.Ellipsoid({rng.Between(-14, 14), 1.5f, rng.Between(-8, 8)}, RotatedFrame(rng.Between(0, 180), 0, 0),
                    {rng.Between(2, 4.5f), rng.Between(1.2f, 2.5f), rng.Between(2, 3.5f)}, flesh);
    for (int i = 0; i < 3; ++i) {
        Vec3 a{rng.Between(-12, 12), 1.5f, rng.Between(-6, 6)};
        Bone(s, a, a + Vec3{rng.Between(-8, 8), 0.5f, rng.Between(-4, 4)}, 0.9f, bone);
    }
    if (pool) Skull(s, {4, 0.5f, -2}, 1.0f, 25, bone, dark);
}

void WoodBarrel(Scene& s) {
    Mats m{s};
    Barrel(s, m.Grained({136, 92, 50}, 2), m.Metal({70, 66, 62}), 13, 36);
    // The lid ends at 36.2, a little above the rim at 36, and its radius of 11.2 just covers the
    // mouth of 13 * 0.86 = 11.18.
    s.Frustum({0, 35.5f, 0}, {0, 36.2f, 0}, 11.2f, 11.2f, m.Grained({110, 72, 40}));
}

void Well(Scene& s, bool water) {
    Material stone({146, 140, 132}, 0.1f, 8);
    stone.pattern = [](Vec3 p, Vec3) {
        int row = int(std::floor(p.y / 5));
        // Scales the angle so that joints between stones fall on whole numbers, and shifts each
        // course by half a stone against the one below, as in laid masonry.
        float a = std::atan2(p.z, p.x) * 4 + row * 0.5f;
        // The distance to the nearest joint: the first term is the height above the course line,
        // the second the sideways distance, weighted by 6. Below 0.5 the point is dark mortar. At
        // y = 12.3 the first term is 2.3, so only an upright joint can darken it.
        float edge = std::min(std::fabs(std::fmod(p.y + 100, 5.0f)), std::fabs(a - std::round(a)) * 6);
        return Scale(Rgb{146, 140, 132}, edge < 0.5f ? 0.55f : 0.9f + 0.1f * std::sin(row * 7.0f));
    };
    int st = s.AddMaterial(stone);
    s.Frustum({0, 0, 0}, {0, 24, 0}, 22, 22, st);
    s.Frustum({0, 24, 0}, {0, 26, 0}, 23, 23, s.AddMaterial(Material({160, 154, 146}, 0.1f)));
    // The well is a solid drum; its opening is a disc of radius 18 that lies 0.3 above the rim and
    // shows water or blackness. It has to stay above the rim to be seen.
    s.Frustum({0, 26, 0}, {0, 26.3f, 0}, 18, 18,
              water ? s.AddMaterial(Material({40, 70, 140}, 1.2f, 40)) : s.AddMaterial(Material({12, 10, 10})));
    Mats m{s};
    int wood = m.Grained(kDarkWood);
    for (int side = -1; side <= 1; side += 2) s.Box({side * 20.0f, 40, 0}, {}, {1.6f, 16, 1.6f}, wood);
    s.Box({0, 56, 0}, {}, {24, 2, 14}, wood);
    s.Frustum({-18, 46, 0}, {18, 46, 0}, 2, 2, wood);
    s.Frustum({0, 46, 0}, {0, 32, 0}, 0.4f, 0.4f, m.Plain({170, 150, 110}));
    // The first radius belongs to the first point, so the bucket is wider at the top, y = 32,
    // where the rope ends.
    s.Frustum({0, 32, 0}, {0, 26, 0}, 4, 3.5f, m.Grained(kWood));
}

void Flag(Scene& s) {
    Mats m{s};
    int pole = m.Metal({200, 170, 80});
    s.Frustum({0, 0, 0}, {0, 3, 0}, 8, 7, m.Plain(kStone));
    s.Frustum({0, 3, 0}, {0, 120, 0}, 1.2f, 1.0f, pole);
    s.Sphere({0, 121, 0}, 2.5f, pole);
    Material cloth(kCloth, 0.1f);
    cloth.pattern = [](Vec3 p, Vec3) {
        // The emblem is centred at x = 19, y = 100, the middle of the cloth, which spans 1 to 37
        // and 86 to 114. The pattern uses scene coordinates, so moving or resizing the cloth means
        // moving this centre too.
        float dx = p.x - 19, dy = p.y - 100;
        bool ring = std::fabs(std::sqrt(dx * dx + dy * dy) - 9) < 1.4f;
        bool bird = std::fabs(dx) < 7 && std::fabs(dy) < 2.5f - std::fabs(dx) * 0.2f;
        bool body = std::fabs(dx) < 2 && dy > -6 && dy < 6;
        // The ring is tested first and wins where shapes overlap. The cloth colour is the
        // fallback.
        return ring ? Rgb{220, 180, 60} : (bird || body) ? Rgb{20, 16, 16} : kCloth;
    };
    int c = s.AddMaterial(cloth);
    for (int i = 0; i < 10; ++i) {
        float x0 = 1 + i * 3.6f, x1 = x0 + 3.6f;
        // The far edge of one strip uses the same sine value as the near edge of the next, so the
        // strips follow one continuous wave along the cloth.
        float z0 = std::sin(i * 0.9f) * 2.5f, z1 = std::sin((i + 1) * 0.9f) * 2.5f;
        Vec3 a{x0, 100, z0}, b{x1, 100, z1};
        // Centred between the two edges. The frame's third axis is set upright, so 14 is the half
        // height and the strip hangs from 114 down to 86.
        s.Box(Lerp(a, b, 0.5f), FrameFromAxis({0, 1, 0}), {0.6f, 1.9f, 14}, c);
        (void)b;
    }
}

void Bust(Scene& s) {
    Mats m{s};
    int stone = m.Plain({168, 164, 156}, 0.2f), dark = m.Plain({120, 116, 110});
    s.Box({0, 2, 0}, {}, {12, 2, 12}, dark);
    // Pedestal parts overlap or touch: foot 0 to 4, block 4 to 40, cap from 39.5 to 42.5, with the
    // shoulders starting at 42.
    s.Box({0, 22, 0}, {}, {9, 18, 9}, stone);
    s.Box({0, 41, 0}, {}, {11, 1.5f, 11}, dark);
    s.Ellipsoid({0, 48, 0}, {}, {12, 6, 6}, stone);  // shoulders
    s.Limb({0, 50, 0}, {0, 56, 0}, 3, 3, stone);
    s.Sphere({0, 60, 0}, 6, stone);
    s.Ellipsoid({0, 57, 2}, {}, {4.5f, 3.5f, 4.5f}, stone);
    s.Ellipsoid({0, 59.5f, 6}, {}, {1.1f, 1.5f, 1.3f}, stone);
    for (int side = -1; side <= 1; side += 2) s.Sphere({side * 2.2f, 61, 5}, 1.0f, dark);
    s.Ellipsoid({0, 63, -0.5f}, {}, {6.3f, 3.5f, 6.3f}, dark);
}

void PotsAndPans(Scene& s) {
    Mats m{s};
    int iron = m.Metal({56, 56, 60}), copper = m.Metal({190, 110, 60});
    s.Lathe({-8, 0, 0}, {{0, 7}, {9, 8}, {10, 8.4f}}, iron);
    s.Limb({-16, 8, 0}, {-19, 9, 0}, 1, 1, iron);
    s.Lathe({10, 0, 2}, {{0, 6}, {6, 7}, {9, 5}, {11, 2}}, copper);
    s.Limb({16, 5, 2}, {20, 10, 2}, 1, 0.8f, copper);
    s.Frustum({10, 11, 2}, {10, 12.5f, 2}, 1.5f, 1.5f, copper);
}

void Stove(Scene& s) {
    Mats m{s};
    int iron = m.Metal({50, 50, 54}), glow = m.Glow({255, 140, 40});
    s.Box({0, 18, 0}, {}, {16, 14, 12}, iron);
    for (int i = 0; i < 4; ++i) s.Box({i % 2 ? 13.0f : -13.0f, 2, i / 2 ? 9.0f : -9.0f}, {}, {2, 2, 2}, iron);
    s.Box({0, 14, -12.2f}, {}, {8, 5, 0.3f}, glow);
    // The grate bars end 12.8 in front of the centre and the glowing plate 12.5, so the bars show
    // dark against the fire. The stove's own front is at 12.
    for (int i = 0; i < 4; ++i) s.Box({-5.0f + i * 3.3f, 14, -12.5f}, {}, {0.6f, 5, 0.3f}, iron);
    s.Frustum({8, 32, 4}, {8, 112, 4}, 3.2f, 3.2f, iron);
    s.Frustum({-6, 32, 0}, {-6, 33, 0}, 4.5f, 4.5f, iron);
}

void SpearRack(Scene& s) {
    Mats m{s};
    int wood = m.Grained(kDarkWood), steel = m.Metal(kSilver);
    s.Box({0, 4, 0}, {}, {22, 4, 6}, wood);
    s.Box({0, 60, 0}, {}, {22, 2, 3}, wood);
    for (int side = -1; side <= 1; side += 2) s.Box({side * 21.0f, 32, 0}, {}, {2, 30, 2}, wood);
    for (int i = 0; i < 5; ++i) {
        float x = -14 + i * 7.0f;
        s.Frustum({x, 6, 0}, {x, 88, 0}, 0.9f, 0.9f, wood);
        // The head spans 87 to 99 and the shaft ends at 88, so the two overlap by 1.
        s.Ellipsoid({x, 93, 0}, {}, {1.8f, 6, 0.8f}, steel);
    }
}

void Vines(Scene& s) {
    Mats m{s};
    int stem = m.Plain({50, 80, 30}), leaf = m.Plain({40, 120, 36}), dark = m.Plain({26, 84, 26});
    Rng rng(49);
    for (int v = 0; v < 6; ++v) {
        float x = rng.Between(-24, 24), z = rng.Between(-6, 6);
        float length = rng.Between(40, 80);
        Vec3 prev{x, 128, z};
        // One piece of stem for each 6 texels of length. A length of 40 gives t = 0 to 36, seven
        // pieces, ending at 128 - 42 = 86. Each piece starts where the last one ended, which keeps
        // the vine unbroken.
        for (float t = 0; t < length; t += 6) {
            // The vine's number v shifts the sine, so that the six vines do not sway in step.
            Vec3 next{x + std::sin(t * 0.15f + v) * 3, 128 - t - 6, z};
            s.Limb(prev, next, 0.9f, 0.8f, stem);
            s.Ellipsoid(next + Vec3{rng.Between(-2.5f, 2.5f), 0, -1}, RotatedFrame(rng.Between(0, 90), 0, rng.Between(-40, 40)), {2.6f, 1.5f, 0.8f},
                        rng.Unit() < 0.5f ? leaf : dark);
            prev = next;
        }
    }
}

void Crates(Scene& s) {
    Mats m{s};
    Material planks(kWood, 0.1f, 8);
    planks.pattern = [](Vec3 p, Vec3 n) {
        // Chooses the coordinate that crosses the planks: z on faces pointing up or down, y on the
        // sides. Using y on the top would give that face one flat shade.
        float u = std::fabs(n.y) > 0.5f ? p.z : p.y;
        // A seam every 6 texels, 0.8 wide. For u = 5, 105 mod 6 is 3, the distance is 0 and the
        // point is dark. The added 100 keeps the remainder positive for negative z.
        float seam = std::fabs(std::fmod(u + 100, 6.0f) - 3);
        return Scale(Rgb{150, 108, 60}, seam < 0.4f ? 0.55f : 0.95f);
    };
    int wood = s.AddMaterial(planks), dark = m.Plain(kDarkWood);
    // Draws a cube with half side h and two crossed boards on the face towards the viewer. The
    // boards are placed along the crate's own axis, so they turn with the yaw.
    auto crate = [&](Vec3 c, float h, float yaw) {
        s.Box(c, Yawed(yaw), {h, h, h}, wood);
        Frame f = Yawed(yaw);
        s.Box(c + f.w * -h, f, {h * 0.15f, h * 1.02f, 0.5f}, dark);
        s.Box(c + f.w * -h, f, {h * 1.02f, h * 0.15f, 0.5f}, dark);
    };
    crate({-10, 13, 2}, 13, 10);
    crate({13, 11, -2}, 11, -8);
    // The bottom of the upper crate is at 36 - 11 = 25, sunk 1 into the first crate, whose top is
    // at 26, so it rests there rather than on the lower second one.
    crate({0, 36, 3}, 11, 25);
}

void StoneColumn(Scene& s) {
    Mats m{s};
    int stone = m.Plain({110, 106, 102}, 0.1f), dark = m.Plain({80, 76, 72});
    s.Box({0, 4, 0}, {}, {15, 4, 15}, dark);
    s.Frustum({0, 8, 0}, {0, 60, 0}, 11, 10, stone);
    s.Box({0, 63, 0}, {}, {13, 3, 13}, dark);
    s.Sphere({0, 72, 0}, 6.5f, stone);
}

void Bench(Scene& s) {
    Mats m{s};
    int wood = m.Grained(kWood);
    s.Box({0, 16, 0}, {}, {30, 2, 8}, wood);
    s.Box({0, 30, 7}, {}, {30, 10, 1.5f}, wood);
    for (int side = -1; side <= 1; side += 2) s.Box({side * 26.0f, 8, 0}, {}, {2, 8, 7}, wood);
}

void Sacks(Scene& s) {
    Mats m{s};
    int burlap = m.Plain({176, 150, 104}), tie = m.Plain({110, 80, 40});
    // Three sacks on the floor and one on top. The upper one starts at 25 - 9 = 16, below the 18
    // that the others reach, so it seems to settle into them.
    Vec3 places[4] = {{-11, 9, 0}, {11, 9, 2}, {0, 9, -10}, {0, 25, 0}};
    for (int i = 0; i < 4; ++i) {
        s.Ellipsoid(places[i], RotatedFrame(i * 40.0f, 0, 0), {10, 9, 8}, burlap);
        s.Sphere(places[i] + Vec3{0, 9, 0}, 2.5f, tie);
    }
}

void Brazier(Scene& s, int phase) {
    Mats m{s};
    int iron = m.Metal({60, 58, 56}), coal = m.Glow({200, 60, 20});
    for (int i = 0; i < 3; ++i) {
        float a = i * 120 * 3.14159f / 180;
        s.Limb({std::cos(a) * 12, 0, std::sin(a) * 12}, {std::cos(a) * 6, 34, std::sin(a) * 6}, 1.3f, 1.3f, iron);
    }
    s.Lathe({0, 32, 0}, {{0, 5}, {6, 13}, {8, 14}}, iron);
    s.Frustum({0, 39.5f, 0}, {0, 40, 0}, 12.5f, 12.5f, coal);
    // The fire's base is at 38, below the coals at 40, so the lower ends of the flames are hidden
    // in the bowl.
    Flames(s, {0, 38, 0}, 12, phase);
}

void Lantern(Scene& s) {
    Mats m{s};
    int iron = m.Metal({56, 54, 52}), glass = m.Glow({255, 220, 130});
    s.Frustum({0, 110, 0}, {0, 128, 0}, 0.7f, 0.7f, iron);
    s.Frustum({0, 104, 0}, {0, 110, 0}, 8, 2, iron);
    s.Box({0, 95, 0}, {}, {6, 9, 6}, glass);
    // The low and high bits of k pick a corner, as with the table legs. The posts stand at 6.3,
    // just outside the glass at 6, so that the glowing box does not swallow them.
    for (int k = 0; k < 4; ++k) s.Frustum({k % 2 ? 6.3f : -6.3f, 86, k / 2 ? 6.3f : -6.3f}, {k % 2 ? 6.3f : -6.3f, 104, k / 2 ? 6.3f : -6.3f}, 0.8f, 0.8f, iron);
    s.Frustum({0, 85, 0}, {0, 87, 0}, 8, 8, iron);
}

void DeadTree(Scene& s) {
    Mats m{s};
    int bark = m.Plain({84, 66, 50});
    s.Limb({0, 0, 0}, {2, 50, 0}, 6, 4, bark);
    // Starts at the end point and with the end radius of the lower trunk, so the bend has no step.
    // The branches below start near the trunk's middle line for the same reason.
    s.Limb({2, 50, 0}, {-4, 90, 2}, 4, 2, bark);
    s.Limb({2, 44, 0}, {22, 70, -2}, 2.8f, 1.2f, bark);
    s.Limb({0, 62, 1}, {-22, 84, 4}, 2.4f, 1.0f, bark);
    s.Limb({-3, 80, 2}, {8, 104, 0}, 1.8f, 0.8f, bark);
    s.Limb({14, 60, -1}, {26, 62, 4}, 1.4f, 0.6f, bark);
    for (int r = 0; r < 4; ++r) {
        float a = r * 1.57f + 0.4f;
        s.Limb({0, 3, 0}, {std::cos(a) * 12, 0, std::sin(a) * 10}, 3.5f, 1.0f, bark);
    }
}

void Boulders(Scene& s) {
    Mats m{s};
    int rock = m.Plain({120, 112, 100}, 0.1f), dark = m.Plain({90, 84, 76}, 0.1f);
    s.Ellipsoid({-8, 14, 4}, RotatedFrame(20, 10, 0), {18, 15, 14}, rock);
    s.Ellipsoid({14, 10, -2}, RotatedFrame(-30, 0, 10), {12, 10, 11}, dark);
    s.Ellipsoid({2, 6, -12}, RotatedFrame(60, 0, 0), {9, 6, 7}, rock);
}

void OilDrum(Scene& s) {
    Mats m{s};
    Material rust({120, 70, 40}, 0.4f, 14);
    rust.pattern = [](Vec3 p, Vec3) {
        // The product of two waves gives irregular patches; values above 0.3 are rust and the rest
        // is grey steel. The pattern returns complete colours, not a tint of the material's own.
        float n = std::sin(p.x * 0.7f) * std::sin(p.y * 0.5f + p.z * 0.4f);
        return n > 0.3f ? Rgb{140, 70, 30} : Rgb{80, 84, 90};
    };
    Barrel(s, s.AddMaterial(rust), m.Metal({60, 62, 66}), 13, 38);
    s.Frustum({0, 38, 0}, {0, 38.8f, 0}, 11.5f, 11.5f, m.Metal({70, 72, 76}));
}

void Locker(Scene& s) {
    Mats m{s};
    int steel = m.Metal({96, 110, 120}), dark = m.Plain({30, 32, 36});
    s.Box({0, 38, 0}, {}, {16, 38, 9}, steel);
    // The gap between the doors is a thin dark strip, not a cut. It reaches 9.3 in front of the
    // centre, while the body ends at 9.
    s.Box({0, 38, -9.1f}, {}, {0.4f, 37, 0.2f}, dark);
    for (int side = -1; side <= 1; side += 2) {
        for (int v = 0; v < 4; ++v) s.Box({side * 8.0f, 66.0f - v * 2.5f, -9.2f}, {}, {5, 0.5f, 0.2f}, dark);
        s.Box({side * 2.5f, 40, -9.5f}, {}, {0.6f, 3, 0.4f}, dark);
    }
}

void MilitaryCrates(Scene& s) {
    Mats m{s};
    int green = m.Plain({66, 90, 54}, 0.3f), dark = m.Plain({40, 56, 34}), paint = m.Plain({220, 210, 150});
    auto box = [&](Vec3 c, Vec3 h, float yaw) {
        Frame f = Yawed(yaw);
        s.Box(c, f, h, green);
        s.Box(c + Vec3{0, h.y, 0}, f, {h.x + 0.3f, 0.6f, h.z + 0.3f}, dark);
        s.Box(c + f.w * (-h.z - 0.1f), f, {h.x * 0.5f, h.y * 0.25f, 0.2f}, paint);
    };
    box({-8, 9, 0}, {14, 9, 10}, 5);
    box({10, 9, 4}, {10, 9, 9}, -12);
    // This crate spans 18 to 34 and so stands on the two lower ones, both 18 high.
    box({0, 26, 2}, {13, 8, 9}, 15);
}

void Sandbags(Scene& s) {
    Mats m{s};
    int bag = m.Plain({160, 140, 100}), dark = m.Plain({130, 112, 80});
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 4 - (row == 3 ? 1 : 0); ++i) {
            // Odd rows are shifted by 7, half the spacing of 14, so each bag covers a joint below.
            // Row 0 lies at -21, -7, 7 and 21; the top row has three bags at -14, 0 and 14. Rows
            // rise by 7.5 while bags are 8.4 high, so they overlap.
            float x = -21 + i * 14.0f + (row % 2) * 7, y = 4 + row * 7.5f;
            s.Ellipsoid({x, y, 0}, {}, {7.8f, 4.2f, 6}, (i + row) % 2 ? bag : dark);
        }
}

void Machinery(Scene& s) {
    Mats m{s};
    int case_ = m.Plain({70, 80, 70}, 0.4f), dark = m.Plain({30, 32, 30}), dial = m.Plain({230, 226, 200});
    int red = m.Glow({255, 60, 40}), green = m.Glow({60, 255, 90});
    s.Box({0, 22, 0}, {}, {20, 22, 12}, case_);
    for (int i = 0; i < 3; ++i) {
        // The discs have their axis along z and thus face the viewer. The needles lie at -13.2, in
        // front of the dial face at -13.
        s.Frustum({-12.0f + i * 12, 32, -12}, {-12.0f + i * 12, 32, -13}, 4, 4, dial);
        s.Limb({-12.0f + i * 12, 32, -13.2f}, {-12.0f + i * 12 + 2.5f, 34, -13.2f}, 0.4f, 0.4f, dark);
    }
    for (int i = 0; i < 6; ++i) s.Sphere({-14.0f + i * 5.6f, 18, -12.2f}, 1.3f, i % 2 ? red : green);
    s.Box({0, 8, -12.5f}, {}, {16, 3, 0.5f}, dark);
    s.Frustum({14, 44, 0}, {14, 70, 0}, 0.5f, 0.3f, dark);  // an aerial
}

void Cart(Scene& s) {
    Mats m{s};
    int wood = m.Grained(kWood), dark = m.Plain(kDarkWood), iron = m.Metal(kIron);
    s.Box({0, 22, 0}, {}, {24, 8, 14}, wood);
    for (int side = -1; side <= 1; side += 2) {
        // A wheel is a short cylinder lying along x. Its centre height equals its radius, 12, so
        // it touches the floor; change both together.
        s.Frustum({side * 25.0f, 12, 0}, {side * 27.0f, 12, 0}, 12, 12, dark);
        s.Frustum({side * 27.0f, 12, 0}, {side * 27.5f, 12, 0}, 12.5f, 12.5f, iron);
    }
    s.Limb({0, 18, -14}, {0, 12, -40}, 1.4f, 1.2f, dark);
    for (int i = 0; i < 3; ++i) s.Ellipsoid({-10.0f + i * 10, 31, 0}, {}, {6, 4, 8}, m.Plain({176, 150, 104}));
}

void Rubble(Scene& s) {
    Mats m{s};
    int a = m.Plain({140, 134, 126}), b = m.Plain({110, 104, 98});
    Rng rng(464);
    for (int i = 0; i < 14; ++i)
        s.Box({rng.Between(-20, 20), rng.Between(1, 4), rng.Between(-10, 10)}, RotatedFrame(rng.Between(0, 90), rng.Between(0, 40), rng.Between(0, 40)),
              {rng.Between(2, 5), rng.Between(1.5f, 3.5f), rng.Between(2, 4)}, i % 2 ? a : b);
}

void SkullPile(Scene& s) {
    Mats m{s};
    int bone = m.Plain(kBone, 0.3f), dark = m.Plain({30, 24, 20});
    // A pyramid of three, two and one. Layers are 7.5 apart while a cranium's top is 8.2 above its
    // base, so each layer sinks slightly into the one below.
    Vec3 places[6] = {{-10, 0, 0}, {0, 0, -2}, {10, 0, 1}, {-5, 7.5f, 0}, {5, 7.5f, 0}, {0, 15, 0}};
    for (int i = 0; i < 6; ++i) Skull(s, places[i], 1.0f, -20.0f + i * 9, bone, dark);
}

void Campfire(Scene& s, int phase) {
    Mats m{s};
    int stone = m.Plain({110, 106, 100}), log = m.Plain({80, 56, 34}), ember = m.Glow({220, 70, 20});
    for (int i = 0; i < 10; ++i) {
        float a = i * 36 * 3.14159f / 180;
        s.Ellipsoid({std::cos(a) * 18, 3, std::sin(a) * 14}, RotatedFrame(i * 36.0f, 0, 0), {4.5f, 3.5f, 3.5f}, stone);
    }
    for (int i = 0; i < 3; ++i) {
        float a = i * 60 * 3.14159f / 180;
        // Each log runs through the centre to the opposite point, so three logs 60 degrees apart
        // make six evenly spaced spokes.
        s.Limb({std::cos(a) * 12, 2, std::sin(a) * 9}, {-std::cos(a) * 12, 2, -std::sin(a) * 9}, 2.2f, 2.2f, log);
    }
    s.Ellipsoid({0, 2, 0}, {}, {9, 2, 7}, ember);
    // The fire's size alternates between 14 and 16 over the phases, on top of the new shape that
    // each phase gives in Flames, so it seems to flicker.
    Flames(s, {0, 3, 0}, 14 + (phase % 2) * 2.0f, phase);
}

void Anvil(Scene& s) {
    Mats m{s};
    int wood = m.Grained(kDarkWood), iron = m.Metal({64, 64, 70});
    s.Frustum({0, 0, 0}, {0, 22, 0}, 11, 10, wood);
    s.Box({0, 26, 0}, {}, {6, 4, 5}, iron);
    s.Box({0, 32, 0}, {}, {12, 2.5f, 5.5f}, iron);
    s.Frustum({12, 32, 0}, {22, 33, 0}, 3, 0.6f, iron);
}

// ---- treasure and pickups ------------------------------------------------------

void GoldCross(Scene& s) {
    Mats m{s};
    int gold = m.Shiny(kGold), ruby = m.Shiny(kRuby);
    s.Box({0, 2, 0}, {}, {7, 2, 5}, gold);
    s.Box({0, 16, 0}, {}, {2.2f, 14, 1.6f}, gold);
    s.Box({0, 22, 0}, {}, {8.5f, 2.2f, 1.6f}, gold);
    Gem(s, {0, 22, -1.8f}, 1.8f, ruby);
    for (int side = -1; side <= 1; side += 2) s.Sphere({side * 9.0f, 22, 0}, 1.6f, gold);
    s.Sphere({0, 31, 0}, 1.6f, gold);
}

void Chalice(Scene& s) {
    Mats m{s};
    int gold = m.Shiny(kGold);
    s.Lathe({0, 0, 0}, {{0, 7}, {1.5f, 6.5f}, {3, 2}, {10, 1.6f}, {12, 3}, {15, 7}, {22, 9}, {23, 9}}, gold);
    s.Frustum({0, 22.5f, 0}, {0, 23, 0}, 8.4f, 8.4f, m.Plain({120, 20, 30}, 0.6f));
    int gems[3] = {m.Shiny(kRuby), m.Shiny(kEmerald), m.Shiny(kSapphire)};
    for (int i = 0; i < 3; ++i) {
        // Spaces the gems 60 degrees apart and turns them by a quarter circle, so that the middle
        // one, i = 1, has angle -90 degrees and faces the viewer at -z. Without the turn they
        // would sit to the side.
        float a = (i * 60 - 60) * 3.14159f / 180 - 1.5708f;
        Gem(s, {std::cos(a) * 8.4f, 18, std::sin(a) * 8.4f}, 1.4f, gems[i]);
    }
}

void JewelChest(Scene& s) {
    Mats m{s};
    int wood = m.Grained({120, 70, 36}), gold = m.Shiny(kGold);
    Frame f = Yawed(10);
    s.Box({0, 7, 0}, f, {14, 7, 9}, wood);
    // The bands are 0.2 larger than the chest in height and depth, otherwise their faces would
    // coincide with the wood.
    for (int side = -1; side <= 1; side += 2) s.Box(Vec3{0, 7, 0} + f.u * (side * 10.0f), f, {1.2f, 7.2f, 9.2f}, gold);
    // The lid standing open at the back.
    Frame lid = RotatedFrame(10, -70, 0);
    s.Box(Vec3{0, 16, 8}, lid, {14, 5, 1.5f}, wood);
    // Coins start at y = 13, just below the chest's top edge at 14, and pile up to about 16.7, so
    // the chest looks filled although the box is solid.
    Coins(s, {0, 13, 0}, 22, 10, gold, 33);
    Gem(s, {-5, 16, -2}, 2.2f, m.Shiny(kRuby));
    Gem(s, {4, 16, -3}, 2.0f, m.Shiny(kEmerald));
    Gem(s, {0, 17, 2}, 2.0f, m.Shiny(kSapphire));
    s.Box(Vec3{0, 9, 0} + f.w * -9.2f, f, {2, 2, 0.4f}, gold);
}

void Crown(Scene& s) {
    Mats m{s};
    int gold = m.Shiny(kGold), velvet = m.Plain({150, 20, 40});
    s.Frustum({0, 0, 0}, {0, 9, 0}, 10, 11, gold);
    s.Ellipsoid({0, 9, 0}, {}, {9.5f, 5, 9.5f}, velvet);
    int gems[3] = {m.Shiny(kRuby), m.Shiny(kEmerald), m.Shiny(kSapphire)};
    // Eight spikes, 45 degrees apart, with gems cycling through three colours. The sequence ends
    // on emerald next to the ruby of i = 0, so no two neighbours match; another count may break
    // that.
    for (int i = 0; i < 8; ++i) {
        float a = i * 45 * 3.14159f / 180;
        Vec3 base{std::cos(a) * 10.5f, 9, std::sin(a) * 10.5f};
        s.Frustum(base, base + Vec3{0, 7, 0}, 2.2f, 0.5f, gold);
        s.Sphere(base + Vec3{0, 8, 0}, 1.3f, gold);
        Gem(s, {std::cos(a) * 10.8f, 4.5f, std::sin(a) * 10.8f}, 1.5f, gems[i % 3]);
    }
    s.Sphere({0, 15, 0}, 2.0f, gold);
}

void ExtraLife(Scene& s) {
    Mats m{s};
    int gold = m.Shiny(kGold);
    Material orb({60, 120, 255}, 1.4f, 40, true);
    orb.pattern = [](Vec3 p, Vec3 n) {
        // Measures how far the surface turns towards the viewer: 1 at the middle of the orb and 0
        // at its edge and behind. Squaring narrows the pale spot, so a value of 0.5 gives a
        // quarter of the light colour.
        float rim = std::max(0.0f, -n.z);
        (void)p;
        return Mix(Rgb{30, 60, 230}, Rgb{200, 230, 255}, rim * rim);
    };
    s.Lathe({0, 0, 0}, {{0, 8}, {2, 7}, {4, 3}, {8, 4}}, gold);
    s.Sphere({0, 17, 0}, 9, s.AddMaterial(orb));
    for (int i = 0; i < 4; ++i) {
        float a = i * 90 * 3.14159f / 180;
        s.Limb({std::cos(a) * 4, 8, std::sin(a) * 4}, {std::cos(a) * 9.2f, 17, std::sin(a) * 9.2f}, 0.9f, 0.9f, gold);
        s.Limb({std::cos(a) * 9.2f, 17, std::sin(a) * 9.2f}, {0, 27, 0}, 0.9f, 0.9f, gold);
    }
    s.Sphere({0, 27.5f, 0}, 1.8f, gold);
}

void Key(Scene& s, Rgb metal, Rgb gem) {
    Mats m{s};
    int k = m.Shiny(metal), g = m.Shiny(gem);
    // Lying flat, bow towards the viewer, shaft running back.
    for (int i = 0; i < 16; ++i) {
        // Sixteen pieces of 22.5 degrees close a ring of radius 5 around z = -8. Its far side is
        // at z = -3, exactly where the shaft begins.
        float a0 = i * 22.5f * 3.14159f / 180, a1 = (i + 1) * 22.5f * 3.14159f / 180;
        s.Limb({std::cos(a0) * 5, 1.4f, -8 + std::sin(a0) * 5}, {std::cos(a1) * 5, 1.4f, -8 + std::sin(a1) * 5}, 1.3f, 1.3f, k);
    }
    Gem(s, {0, 1.6f, -8}, 2.2f, g);
    s.Limb({0, 1.4f, -3}, {0, 1.4f, 14}, 1.2f, 1.2f, k);
    s.Box({2.5f, 1.4f, 11}, {}, {2.2f, 1.0f, 1.0f}, k);
    s.Box({2.0f, 1.4f, 7.5f}, {}, {1.6f, 1.0f, 0.8f}, k);
}

void LyingGun(Scene& s, Gun gun, float size) {
    // The gun takes its size directly instead of going through Enlarged. The grip is moved left in
    // proportion to that size, so that the gun stays roughly centred when it is changed.
    AddGunModel(s, gun, {-4 * size, 3, 0}, Normalize({1, 0, -0.35f}), {0, 1, 0}, size, {64, 64, 70}, {110, 70, 36});
}

void CoinStack(Scene& s) {
    Mats m{s};
    int gold = m.Shiny(kGold);
    for (int stack = 0; stack < 3; ++stack) {
        // The stacks stand at x = -7, 0 and 7, the middle one nearer the viewer. They hold 4, 6
        // and 8 coins from left to right.
        Vec3 base{-7.0f + stack * 7, 0, stack == 1 ? -4.0f : 2.0f};
        int height = 4 + stack * 2;
        // Coins are 1.2 thick but 1.3 apart, which leaves a fine line between them, and every
        // other coin is shifted by 0.3 so that the stack looks hand-made.
        for (int i = 0; i < height; ++i) s.Frustum(base + Vec3{0.3f * (i % 2), i * 1.3f, 0}, base + Vec3{0.3f * (i % 2), i * 1.3f + 1.2f, 0}, 3.4f, 3.4f, gold);
    }
    Coins(s, {0, 0.5f, -8}, 6, 9, gold, 436);
}

void Candelabrum(Scene& s) {
    Mats m{s};
    int silver = m.Shiny(kSilver), candle = m.Plain({240, 236, 220}), flame = m.Glow({255, 230, 120});
    s.Lathe({0, 0, 0}, {{0, 6}, {2, 5}, {3, 1.5f}, {20, 1.2f}}, silver);
    for (int side = -1; side <= 1; ++side) {
        Vec3 top{side * 7.0f, 24, 0};
        // The comma keeps both pieces of the arm under the one if. Split into two statements
        // without braces, the second would also run for the middle candle, which has no arm.
        if (side != 0) s.Limb({0, 18, 0}, {side * 7.0f, 20, 0}, 0.9f, 0.9f, silver), s.Limb({side * 7.0f, 20, 0}, top, 0.9f, 0.9f, silver);
        s.Frustum(top, top + Vec3{0, 1.5f, 0}, 2.3f, 2.3f, silver);
        s.Frustum(top + Vec3{0, 1.5f, 0}, top + Vec3{0, 7, 0}, 1.0f, 1.0f, candle);
        s.Ellipsoid(top + Vec3{0, 8.7f, 0}, {}, {0.9f, 1.7f, 0.9f}, flame);
    }
}

void JewelGoblet(Scene& s) {
    Mats m{s};
    int silver = m.Shiny(kSilver), ruby = m.Shiny(kRuby);
    s.Lathe({0, 0, 0}, {{0, 6}, {1.5f, 5}, {3, 1.5f}, {11, 1.5f}, {13, 4}, {20, 7}, {21, 7}}, silver);
    for (int i = 0; i < 5; ++i) {
        // Angles run from -80 to 80 degrees around the viewer's side, so all five stones are in
        // front and i = 2 is in the middle.
        float a = (i * 40 - 80) * 3.14159f / 180 - 1.5708f;
        Gem(s, {std::cos(a) * 6.2f, 17, std::sin(a) * 6.2f}, 1.2f, ruby);
    }
    Gem(s, {0, 7, -1.6f}, 1.3f, ruby);
}

void Idol(Scene& s) {
    Mats m{s};
    int gold = m.Shiny(kGold), eye = m.Shiny(kEmerald);
    s.Box({0, 2, 0}, {}, {7, 2, 6}, gold);
    s.Ellipsoid({0, 10, 0}, {}, {6, 7, 5}, gold);  // seated body
    s.Sphere({0, 20, 0}, 4.5f, gold);
    for (int side = -1; side <= 1; side += 2) {
        s.Sphere({side * 1.6f, 20.5f, -4}, 0.9f, eye);
        s.Limb({side * 5.0f, 13, -1}, {side * 3.0f, 8, -5}, 1.4f, 1.2f, gold);
        s.Ellipsoid({side * 3.5f, 25, 0}, {}, {1.2f, 2.6f, 1.2f}, gold);
    }
}

void Necklace(Scene& s) {
    Mats m{s};
    int box = m.Plain({40, 30, 80}, 0.4f), satin = m.Plain({230, 220, 230}, 0.6f), pearl = m.Shiny({240, 236, 226}), gold = m.Shiny(kGold);
    s.Box({0, 4, 0}, Yawed(10), {13, 4, 9}, box);
    s.Box({0, 8.2f, 0}, Yawed(10), {12, 0.3f, 8}, satin);
    for (int i = 0; i < 18; ++i) {
        float a = i * 20 * 3.14159f / 180;
        // The pearls lie on an ellipse 8 by 5. They are slightly sunk into the satin, whose top is
        // at 8.5, and the pendant hangs at the end nearest the viewer.
        s.Sphere({std::cos(a) * 8, 9.4f, std::sin(a) * 5}, 1.4f, pearl);
    }
    Gem(s, {0, 9.6f, -5.5f}, 2.4f, m.Shiny(kRuby));
    s.Box({0, 17, 9}, RotatedFrame(10, -60, 0), {13, 6, 1}, box);
    s.Box({0, 9, -9.3f}, Yawed(10), {2, 1.5f, 0.3f}, gold);
}

void GoldHelmet(Scene& s) {
    Mats m{s};
    int gold = m.Shiny(kGold), plume = m.Plain({200, 30, 30});
    s.Ellipsoid({0, 8, 0}, {}, {11, 12, 12}, gold);
    s.Frustum({0, 0, 0}, {0, 2, 0}, 11.5f, 11, gold);
    s.Box({0, 8, -11}, {}, {6, 1.4f, 1.2f}, m.Plain({20, 16, 14}));
    // The nose guard reaches 12.4 in front of the centre and the dark eye slot 12.2, so it splits
    // the slot in two.
    s.Box({0, 5, -11.4f}, {}, {1.2f, 4, 1}, gold);
    for (int i = 0; i < 6; ++i) s.Ellipsoid({0, 21.0f + i * 0.5f, -6.0f + i * 3}, {}, {1.5f, 3.5f, 2.5f}, plume);
}

void OrbAndSceptre(Scene& s) {
    Mats m{s};
    int gold = m.Shiny(kGold), velvet = m.Plain({130, 20, 40}, 0.3f), ruby = m.Shiny(kRuby);
    s.Box({0, 3, 0}, Yawed(10), {15, 3, 10}, velvet);
    for (int i = 0; i < 4; ++i) s.Sphere({i % 2 ? 14.0f : -14.0f, 5, i / 2 ? 9.0f : -9.0f}, 1.5f, gold);
    // The orb's centre is one radius above the cushion's top at 6, so it just rests on it.
    s.Sphere({-6, 12, 0}, 6, gold);
    s.Frustum({-6, 12, 0}, {-6, 12, -6.2f}, 6.3f, 6.3f, ruby);
    s.Limb({-6, 18, 0}, {-6, 22, 0}, 0.8f, 0.8f, gold);
    s.Limb({-8, 20.5f, 0}, {-4, 20.5f, 0}, 0.8f, 0.8f, gold);
    s.Limb({2, 7, -6}, {14, 8, 6}, 1.1f, 1.1f, gold);
    s.Sphere({14.5f, 8.5f, 6.5f}, 2.4f, ruby);
}

void Ruby(Scene& s) {
    Mats m{s};
    int gold = m.Shiny(kGold);
    s.Lathe({0, 0, 0}, {{0, 8}, {2, 7}, {5, 2}, {10, 2}, {12, 5}}, gold);
    Material gem(kRuby, 1.6f, 50);
    gem.pattern = [](Vec3 p, Vec3 n) {
        // Fakes cut faces on a smooth ellipsoid: the shade depends on the normal, giving eight
        // bands around the stone that slant with height. The factor 4 is whole, so they close
        // without a seam.
        float facet = std::fabs(std::sin(std::atan2(n.z, n.x) * 4 + n.y * 3));
        (void)p;
        return Mix(Rgb{120, 0, 20}, Rgb{255, 80, 100}, facet);
    };
    s.Ellipsoid({0, 18, 0}, RotatedFrame(20, 0, 0), {7, 7.5f, 7}, s.AddMaterial(gem));
    for (int i = 0; i < 4; ++i) {
        float a = i * 90 * 3.14159f / 180 + 0.785f;
        s.Limb({std::cos(a) * 4.5f, 12, std::sin(a) * 4.5f}, {std::cos(a) * 6, 16, std::sin(a) * 6}, 0.8f, 0.6f, gold);
    }
}

// ---- tables ------------------------------------------------------------------

bk::SpriteImage TableWith(const Build& table, const Build& onTop) {
    // Capturing by reference is enough here because Item runs the builder before it returns.
    return Item([&](Scene& s) {
        table(s);
        // The count marks the end of the table, so the shift below moves just the things placed on
        // it.
        std::size_t first = s.Count();
        onTop(s);
        s.Translate(first, {0, 31, 0});
    });
}

// ---- directional panels --------------------------------------------------------

// Panels are drawn by hand on the full-resolution grid: they span the whole
// tile and the whole wall height.
bk::SpriteImage Panel(const std::function<void(Canvas&)>& draw) {
    // The canvas is square, and the drawing functions rely on that by using its width for both
    // directions. Some of their sizes are fractions of n and others plain canvas pixels, so
    // changing the supersampling changes the look of bars, mesh and slats.
    Canvas big(bk::kTextureSize * kSpriteSupersample, bk::kTextureSize * kSpriteSupersample);
    draw(big);
    return FinishCanvas(big, Anchor::none);
}

void IronBars(Canvas& c) {
    int n = c.width;
    for (int i = 0; i < 9; ++i) {
        // Nine bars with their centres spread evenly from 6 to n - 6. Each is 11 pixels wide, so
        // the outer ones stay just inside the canvas.
        int x0 = 6 + i * (n - 12) / 8;
        for (int x = x0 - 5; x <= x0 + 5; ++x) {
            float t = (x - x0) / 5.5f;
            // Shades the bar as a round rod. Dividing by 5.5 keeps t within 0.91, so the edges do
            // not go fully dark, and the last factor puts the light on the left: about 0.75 at the
            // left edge, 1.1 in the middle and 0.58 at the right.
            float light = 0.35f + 0.75f * std::sqrt(std::max(0.0f, 1 - t * t)) * (1 - 0.3f * t);
            for (int y = 0; y < n; ++y) c.Set(x, y, Scale(Rgb{90, 90, 96}, light));
        }
    }
    // The cross bands are painted after the bars and so pass in front of them, fading from bright
    // at the top to dark at the bottom.
    for (int band : {24, n / 2, n - 30}) FillRect(c, 0, band, n, 10, [&](int, int y) {
        float t = (y - band) / 10.0f;
        return Scale(Rgb{84, 82, 86}, 1.2f - 0.7f * t);
    });
    for (int i = 0; i < 9; ++i) {
        int x0 = 6 + i * (n - 12) / 8;
        FillPolygon(c, {{x0 - 6.0f, 8}, {x0 + 6.0f, 8}, {float(x0), -6}}, Rgb{120, 120, 126});
    }
}

void Lattice(Canvas& c) {
    int n = c.width;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distances along the two diagonals, repeating every 40 pixels. x - y can be negative,
            // and the remainder would then be negative too and pass the b < 7 test, filling the
            // gaps; adding 4 * n, which exceeds any such value, prevents that.
            int a = (x + y) % 40, b = (x - y + 4 * n) % 40;
            bool slat = a < 7 || b < 7;
            bool frame = x < 12 || x >= n - 12 || y < 12 || y >= n - 12;
            // Skipped pixels are left as the blank canvas had them, which is what makes the
            // openings see-through.
            if (!slat && !frame) continue;
            float grain = 0.85f + 0.2f * std::sin(y * 0.3f + x * 0.05f);
            // The frame covers the slats, and where two slats cross the one from a wins, so that
            // one set seems to lie over the other.
            Rgb wood = frame ? Rgb{90, 58, 32} : (a < 7 ? Rgb{130, 86, 46} : Rgb{110, 72, 40});
            c.Set(x, y, Scale(wood, grain * (a == 0 || b == 0 ? 0.6f : 1.0f)));
        }
}

void WireFence(Canvas& c) {
    int n = c.width;
    for (int y = 40; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The same diagonal scheme as in Lattice, with wires 2 pixels wide every 18 and
            // nothing set between them.
            int a = (x + y) % 18, b = (x - y + 4 * n) % 18;
            if (a < 2 || b < 2) c.Set(x, y, Rgb{170, 172, 176});
        }
    // Posts are drawn over the mesh. Their brightness falls off with the square of the distance
    // from the centre line, which makes them look round.
    for (int post : {6, n - 8}) FillRect(c, post - 5, 20, 10, n - 20, [&](int x, int) {
        float t = (x - post) / 5.0f;
        return Scale(Rgb{110, 112, 116}, 1.1f - 0.5f * t * t);
    });
    // The rail covers rows 38 to 42 and so hides the cut upper edge of the mesh at row 40.
    FillRect(c, 0, 38, n, 5, Rgb{130, 132, 136});
    // Barbed wire along the top.
    for (int strand = 0; strand < 2; ++strand) {
        int y0 = 22 + strand * 9;
        for (int x = 0; x < n; ++x) c.Set(x, y0 + int(2 * std::sin(x * 0.2f + strand)), Rgb{150, 150, 150});
        // Each barb is a small cross of two strokes, repeated every 16 pixels along both strands.
        for (int x = 8; x < n; x += 16) {
            DrawLine(c, x - 4.0f, y0 - 4.0f, x + 4.0f, y0 + 4.0f, 1.5f, Rgb{170, 170, 170});
            DrawLine(c, x + 4.0f, y0 - 4.0f, x - 4.0f, y0 + 4.0f, 1.5f, Rgb{170, 170, 170});
        }
    }
}

void Cobweb(Canvas& c) {
    int n = c.width;
    Rgb silk{214, 214, 220};
    // Two webs spun in the upper corners.
    for (int corner = 0; corner < 2; ++corner) {
        float cx = corner ? float(n) : 0.0f, cy = 0;
        // The second web is the first one mirrored: its origin is the right edge and dir turns the
        // x offsets round.
        float dir = corner ? -1.0f : 1.0f;
        for (int k = 0; k < 7; ++k) {
            float a = (k / 6.0f) * 1.5708f;
            float length = n * 0.55f;
            DrawLine(c, cx, cy, cx + dir * std::cos(a) * length, cy + std::sin(a) * length, 1.6f, silk);
        }
        // The outermost ring has radius 0.51 of n, within the threads' length of 0.55, so the
        // threads stick out past the web.
        for (int ring = 1; ring <= 6; ++ring) {
            float r = ring * n * 0.085f;
            for (int k = 0; k < 6; ++k) {
                float a0 = (k / 6.0f) * 1.5708f, a1 = ((k + 1) / 6.0f) * 1.5708f;
                // Pulls the middle of each piece towards the corner. Each span between two threads
                // is then two straight lines with a slight bend, as if hanging slack; a value of 1
                // would make the rings nearly round.
                float sag = 0.92f;
                DrawLine(c, cx + dir * std::cos(a0) * r, cy + std::sin(a0) * r, cx + dir * std::cos((a0 + a1) / 2) * r * sag,
                         cy + std::sin((a0 + a1) / 2) * r * sag, 1.2f, silk);
                DrawLine(c, cx + dir * std::cos((a0 + a1) / 2) * r * sag, cy + std::sin((a0 + a1) / 2) * r * sag,
                         cx + dir * std::cos(a1) * r, cy + std::sin(a1) * r, 1.2f, silk);
            }
        }
    }
    // A strand hanging down in the middle with a spider.
    DrawLine(c, n / 2.0f, 0, n / 2.0f, n * 0.42f, 1.2f, silk);
    FillEllipse(c, n / 2.0f, n * 0.45f, 5, 6, Rgb{30, 26, 24});
    for (int leg = 0; leg < 4; ++leg)
        for (int side = -1; side <= 1; side += 2)
            DrawLine(c, n / 2.0f, n * 0.45f, n / 2.0f + side * 11.0f, n * 0.45f - 8 + leg * 5, 1.5f, Rgb{30, 26, 24});
}

}  // namespace

// ---- AddItemSprites ------------------------------------------------------------

void AddItemSprites(std::vector<bk::SpriteImage>& sprites) {
    // Overwrites one entry and leaves the others alone. The index is not checked, so the caller
    // must pass a vector that already holds at least 501 entries, as the highest number used below
    // is 500.
    auto set = [&](int number, const bk::SpriteImage& image) { sprites[number] = image; };

    // Decorations and furniture.
    set(2, Item(Puddle));
    set(3, Item(GreenDrum, kTallPitch));
    set(4, Item(TableAndChairs));
    set(5, Item(FloorLamp, kTallPitch));
    set(6, Item(Chandelier, -6, Anchor::ceiling));
    set(7, Item(HangingSkeleton, 0, Anchor::ceiling));
    set(8, Item(Enlarged(DogFood, 1.7f)));
    set(9, Item(Pillar, 0, Anchor::none));
    set(10, Item(PottedTree, kTallPitch));
    set(11, Item(Enlarged(Skeleton, 1.3f)));
    set(12, Item(Sink, kTallPitch));
    set(13, Item(PottedPlant));
    set(14, Item(Urn, kTallPitch));
    set(15, Item(BareTable));
    set(16, Item(CeilingLight, -6, Anchor::ceiling));
    set(17, Item(HangingPans, -6, Anchor::ceiling));
    set(18, Item(SuitOfArmour, kTallPitch));
    set(19, Item([](Scene& s) { Cage(s, false); }, 0, Anchor::ceiling));
    set(20, Item([](Scene& s) { Cage(s, true); }, 0, Anchor::ceiling));
    set(21, Item(Enlarged([](Scene& s) { BonePile(s, 21, false); }, 1.4f)));
    set(22, Item(Enlarged([](Scene& s) { Key(s, kGold, kRuby); }, 2.2f), 34));
    set(23, Item(Enlarged([](Scene& s) { Key(s, kSilver, kSapphire); }, 2.2f), 34));
    set(24, Item(Bed));
    set(25, Item(Basket));
    set(26, Item(Enlarged(Dinner, 1.6f)));
    set(27, Item(Enlarged(Medkit, 1.5f)));
    set(28, Item(Enlarged(Clip, 2.0f)));
    set(29, Item([](Scene& s) { LyingGun(s, Gun::smg, 2.6f); }));
    set(30, Item([](Scene& s) { LyingGun(s, Gun::gatling, 2.0f); }));
    set(31, Item(Enlarged(GoldCross, 1.5f)));
    set(32, Item(Enlarged(Chalice, 1.5f)));
    set(33, Item(Enlarged(JewelChest, 1.5f)));
    set(34, Item(Enlarged(Crown, 1.6f)));
    set(35, Item(Enlarged(ExtraLife, 1.5f)));
    set(36, Item(Enlarged([](Scene& s) { Gibs(s, 36, false); }, 1.3f)));
    set(37, Item(WoodBarrel, kTallPitch));
    set(38, Item([](Scene& s) { Well(s, true); }, 14));
    set(39, Item([](Scene& s) { Well(s, false); }, 14));
    set(40, Item(Enlarged([](Scene& s) { Gibs(s, 40, true); }, 1.2f)));
    set(41, Item(Flag, 0));
    set(42, Item(Bust, kTallPitch));
    set(43, Item(Enlarged([](Scene& s) { BonePile(s, 43, true); }, 1.4f)));
    set(44, Item(Enlarged([](Scene& s) { BonePile(s, 44, false); }, 1.4f)));
    set(45, Item(Enlarged([](Scene& s) { BonePile(s, 45, true); }, 1.4f)));
    set(46, Item(Enlarged(PotsAndPans, 1.5f)));
    set(47, Item(Stove, kTallPitch));
    set(48, Item(SpearRack, kTallPitch));
    set(49, Item(Vines, 0, Anchor::ceiling));

    // Treasure 1..8, ammunition, the hint book.
    set(436, Item(Enlarged(CoinStack, 1.7f)));
    set(437, Item(Enlarged(Candelabrum, 1.5f)));
    set(438, Item(Enlarged(JewelGoblet, 1.5f)));
    set(439, Item(Enlarged(Idol, 1.5f)));
    set(440, Item(Enlarged(Necklace, 1.5f)));
    set(441, Item(Enlarged(GoldHelmet, 1.5f)));
    set(442, Item(Enlarged(OrbAndSceptre, 1.5f)));
    set(443, Item(Enlarged(Ruby, 1.5f)));
    set(444, Item(Enlarged(AmmoBox, 1.4f)));
    set(445, Item(Enlarged(HintBook, 1.5f), 30));

    // Directional panels: a cobweb (passable), iron bars, a lattice screen
    // and a wire fence; each pair holds the same panel for both axes.
    bk::SpriteImage web = Panel(Cobweb), bars = Panel(IronBars), lattice = Panel(Lattice), fence = Panel(WireFence);
    set(446, web);
    set(447, web);
    set(481, bars);
    set(482, bars);
    set(484, lattice);
    set(485, lattice);
    set(486, fence);
    set(487, fence);

    set(448, Item(Crates, kTallPitch));
    set(449, Item(StoneColumn, kTallPitch));
    set(450, Item(Bench));
    set(451, Item(Sacks));
    set(452, Item([](Scene& s) { Brazier(s, 0); }, kTallPitch));
    set(453, Item(Lantern, -6, Anchor::ceiling));
    set(454, Item(DeadTree, kTallPitch));
    set(455, Item(Boulders));
    set(456, Item(Enlarged(BulletBelt, 1.4f)));
    set(457, Item(OilDrum, kTallPitch));
    set(458, Item(Locker, kTallPitch));
    set(459, Item(MetalBench));
    set(460, Item(MilitaryCrates));
    set(461, Item(Sandbags));
    set(462, Item(Machinery, kTallPitch));
    set(463, Item(Cart));
    set(464, Item(Enlarged(Rubble, 1.3f)));
    set(465, Item(Enlarged([](Scene& s) { Key(s, {200, 120, 60}, kEmerald); }, 2.2f), 34));
    set(466, Item(Enlarged([](Scene& s) { Key(s, {110, 200, 230}, {240, 240, 255}); }, 2.2f), 34));
    set(474, Item(Enlarged(SkullPile, 1.3f)));
    // Four animation frames in consecutive sprites, 476 to 479. The numbers must stay adjacent, as
    // the phase is added to the first one.
    for (int f = 0; f < 4; ++f) set(476 + f, Item([f](Scene& s) { Campfire(s, f); }));
    set(480, Item(Anvil));

    // Tables: empty ones, and ones with something to take.
    set(468, Item(WoodTable));
    set(475, Item(DarkTable));
    set(467, TableWith(DarkTable, [](Scene& s) {
        AmmoBox(s);
        // Marks where the belt starts, so that it alone is raised onto the ammunition box. Its
        // rounds then begin at 2.5 - 1 + 16 = 17.5, the height of the box's lid. TableWith
        // afterwards lifts box and belt together.
        std::size_t belt = s.Count();
        BulletBelt(s);
        s.Translate(belt, {0, 16, 0});
    }));
    set(469, TableWith(WoodTable, Enlarged([](Scene& s) { Key(s, kGold, kRuby); }, 1.6f)));
    set(470, TableWith(WoodTable, Enlarged([](Scene& s) { Key(s, kSilver, kSapphire); }, 1.6f)));
    set(471, TableWith(WoodTable, Enlarged(Dinner, 1.2f)));
    set(472, TableWith(WoodTable, Enlarged(Medkit, 1.2f)));
    set(473, TableWith(WoodTable, AmmoBox));
    set(483, TableWith(DarkTable, JewelChest));
    set(499, TableWith(MetalBench, [](Scene& s) { LyingGun(s, Gun::gatling, 1.4f); }));
    set(500, TableWith(MetalBench, BulletBelt));
}

}  // namespace stock::art
