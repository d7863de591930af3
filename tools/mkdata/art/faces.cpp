// The hero's face: see faces.h. No state. Callers: the status-bar faces,
// the difficulty faces and the portraits.
#include "mkdata/art/faces.h"

#include <algorithm>
#include <cmath>

#include "mkdata/art/solids.h"

namespace stock::art {

namespace {

// Sizes the big canvas in RenderFace and is also the factor given to Downsample, so both uses must
// stay equal. A 30 by 31 picture is drawn at 120 by 124.
constexpr int kDetail = 4;  // rendered at four times the size, then averaged

const Rgb kSkin{222, 142, 96}, kHair{96, 58, 28}, kShirt{150, 62, 40}, kBlood{150, 8, 6};

// Tells Wounds where the rendered head sits. The centre has to match the camera origin, or blood
// and bruises slide off the face.
struct Head {
    float cx, cy, r;  // pixel centre and radius of the head on the big canvas
};

// Builds the bust in model units with the face towards negative z, so a smaller z is nearer the
// viewer. Skull, eyes, brows and mouth go in first and are turned together; neck and shoulders
// follow and keep facing ahead.
void AddFace(Scene& s, const FaceLook& look, Rgb skin) {
    int skinM = s.AddMaterial(Material(skin, 0.2f, 10));
    int shade = s.AddMaterial(Material(Scale(skin, 0.82f), 0.1f, 8));
    int hair = s.AddMaterial(Material(look.expression == Expression::charred ? Rgb{30, 26, 24} : kHair, 0.2f, 10));
    int white = s.AddMaterial(Material({236, 232, 226}, 0.4f, 20));
    bool fierce = look.expression == Expression::fierce;
    int iris = s.AddMaterial(fierce ? Material({255, 40, 20}, 0, 1, true) : Material({60, 90, 150}, 0.5f, 20));
    int pupil = s.AddMaterial(Material({12, 10, 10}));
    int lip = s.AddMaterial(Material({150, 70, 60}, 0.3f, 12));
    int dark = s.AddMaterial(Material({40, 14, 12}));
    int teeth = s.AddMaterial(Material({240, 236, 220}, 0.4f, 20));
    int shirt = s.AddMaterial(Material(kShirt, 0.1f, 8));

    float turn = look.glance * 10.0f;
    // Remembers where the head's solids begin, so the Rotate call after the mouth can turn
    // everything added since then.
    std::size_t first = s.Count();
    s.Ellipsoid({0, 0, 0}, {}, {9.4f, 11.4f, 9.8f}, skinM);
    s.Ellipsoid({0, -5.5f, -1.2f}, {}, {7.8f, 6.2f, 8.0f}, skinM);  // jaw
    for (int side = -1; side <= 1; side += 2) s.Ellipsoid({side * 9.4f, 0, 0.5f}, {}, {1.6f, 3.2f, 2.2f}, shade);
    s.Ellipsoid({0, 5.6f, 1.8f}, {}, {10.0f, 7.4f, 9.9f}, hair);
    s.Ellipsoid({0, 8.5f, -3.5f}, RotatedFrame(0, 20, 0), {9.0f, 3.0f, 6.0f}, hair);  // fringe
    s.Ellipsoid({0, -0.6f, -9.6f}, {}, {1.7f, 2.8f, 2.0f}, shade);                  // nose

    // Eyes and brows.
    bool shut = look.expression == Expression::dead || look.expression == Expression::charred;
    // The tilt is multiplied by the side below, which mirrors the two brows. Fierce uses 20 and
    // worried -16, so these two slope in opposite directions.
    float browTilt = look.expression == Expression::worried ? -16.0f : fierce ? 20.0f : look.expression == Expression::grin ? -6.0f : 0.0f;
    float browRaise = look.expression == Expression::grin || look.expression == Expression::worried ? 0.7f : 0.0f;
    // Share of the eye that the lid covers. The worst damage is tested first, since 6 also passes
    // the test for 5.
    float lid = shut ? 1.0f : look.damage >= 6 ? 0.55f : look.damage >= 5 ? 0.3f : 0.0f;
    for (int side = -1; side <= 1; side += 2) {
        Vec3 eye{side * 3.6f, 1.6f, -8.2f};
        if (!shut) {
            s.Ellipsoid(eye, {}, {2.4f, 1.6f, 1.2f}, white);
            // The eyeballs shift in addition to the turn of the whole head, so a glance reads even
            // at a small size. The pupil sits another 0.55 nearer the viewer, or the iris would
            // hide it.
            Vec3 look3 = eye + Vec3{look.glance * 1.1f, 0, -0.9f};
            s.Sphere(look3, 1.05f, iris);
            s.Sphere(look3 + Vec3{0, 0, -0.55f}, 0.55f, pupil);
        }
        // The lid comes down from the top of the eye. At 0.55 its centre is 0.72 above the eye and
        // its half-height 1.18; fully shut, the centre is level with the eye and the half-height
        // of 1.9 exceeds the eye's 1.6.
        if (lid > 0) s.Ellipsoid(eye + Vec3{0, 1.6f * (1 - lid), -0.35f}, {}, {2.6f, 1.6f * lid + 0.3f, 1.3f}, shade);
        s.Box({side * 3.7f, 4.3f + browRaise, -8.8f}, RotatedFrame(0, 0, side * browTilt), {2.7f, 0.55f, 0.8f}, hair);
    }

    // Mouth.
    switch (look.expression) {
        case Expression::grin:
            s.Ellipsoid({0, -5.6f, -7.6f}, {}, {4.6f, 1.9f, 1.2f}, dark);
            s.Box({0, -4.9f, -8.6f}, {}, {3.9f, 0.8f, 0.5f}, teeth);
            break;
        case Expression::fierce:
            s.Ellipsoid({0, -5.8f, -7.6f}, {}, {3.8f, 2.1f, 1.2f}, dark);
            s.Box({0, -5.0f, -8.6f}, {}, {3.2f, 0.6f, 0.5f}, teeth);
            s.Box({0, -6.7f, -8.4f}, {}, {3.0f, 0.5f, 0.5f}, teeth);
            break;
        case Expression::worried:
            s.Ellipsoid({0, -5.6f, -7.8f}, {}, {1.5f, 1.2f, 1.0f}, dark);
            break;
        case Expression::dead:
        case Expression::charred:
            s.Ellipsoid({0, -6.0f, -7.7f}, {}, {2.6f, 1.6f, 1.0f}, dark);
            break;
        case Expression::calm:
            s.Box({0, -5.4f, -8.5f}, {}, {2.8f, 0.45f, 0.5f}, lip);
            for (int side = -1; side <= 1; side += 2) s.Box({side * 3.1f, -4.9f, -8.2f}, RotatedFrame(0, 0, side * 30.0f), {0.9f, 0.4f, 0.5f}, lip);
            break;
        case Expression::plain:
            // Among the expressions, plain alone changes its mouth with damage: from step 4 the
            // closed lips give way to bared teeth.
            if (look.damage >= 4) {
                s.Ellipsoid({0, -5.7f, -7.8f}, {}, {2.4f, 1.0f, 1.0f}, dark);  // grimace
                s.Box({0, -5.4f, -8.5f}, {}, {2.0f, 0.35f, 0.4f}, teeth);
            } else {
                s.Box({0, -5.4f, -8.5f}, {}, {2.8f, 0.45f, 0.5f}, lip);
            }
            break;
    }
    // The axis is vertical, so the head swings sideways without tipping. It must run before the
    // neck is added, because it turns all solids from `first` on.
    s.Rotate(first, {0, -6, 0}, {0, 1, 0}, turn);

    // Neck, collar and shoulders.
    s.Frustum({0, -16, 0.5f}, {0, -9, 0.5f}, 4.6f, 4.2f, skinM);
    s.Ellipsoid({0, -21, 1}, {}, {17, 6.5f, 8}, shirt);
    s.Box({0, -15.5f, -3.5f}, RotatedFrame(0, 30, 0), {5.5f, 1.2f, 3.0f}, s.AddMaterial(Material(Scale(kShirt, 0.7f))));
}

// Blends colour into an ellipse with a ragged rim. Both radii must be above zero because the
// offsets are divided by them, and pixels not marked opaque are left alone.
void Splat(Canvas& c, float x, float y, float rx, float ry, Rgb color, float amount) {
    for (int py = int(y - ry) - 1; py <= int(y + ry) + 1; ++py)
        for (int px = int(x - rx) - 1; px <= int(x + rx) + 1; ++px) {
            float dx = (px + 0.5f - x) / rx, dy = (py + 0.5f - y) / ry;
            float d = dx * dx + dy * dy;
            // Pixels in the same 3 by 3 block share one hash value, so the rim breaks up in small
            // clumps that survive the averaging. The fixed seed gives the same splash on every
            // run.
            float edge = 0.75f + 0.5f * HashUnit(std::uint32_t(px / 3), std::uint32_t(py / 3), 17);
            if (d <= edge && c.IsOpaque(px, py)) c.Blend(px, py, color, amount);
        }
}

// Lays one flat splat per pixel row, swaying up to 1.5 pixels and narrowing to half the width at
// the end. With length 20, the row at t = 10 has 0.75 of the starting width. A length of zero
// draws nothing.
void Trickle(Canvas& c, float x, float y, float length, float width, Rgb color) {
    for (float t = 0; t < length; t += 1) {
        float w = width * (1 - 0.5f * t / length);
        Splat(c, x + std::sin(t * 0.15f) * 1.5f, y + t, w, 1.2f, color, 0.9f);
    }
}

// Blood, bruises and burns, by damage step, on the big canvas.
void Wounds(Canvas& c, const Head& h, const FaceLook& look) {
    float r = h.r;
    // Turns fractions of the head radius into canvas pixels. Here y grows downwards, unlike in the
    // model, so -0.55 lies on the forehead.
    auto at = [&](float fx, float fy) { return Point{h.cx + fx * r, h.cy + fy * r}; };
    int d = look.damage;
    // The steps below add up: damage 4 draws the marks of 1, 2 and 3 as well. These two lines set
    // a minimum, so a dead face shows the marks of step 5 even when its damage is 0.
    if (look.expression == Expression::dead) d = std::max(d, 5);
    if (look.expression == Expression::fierce) d = std::max(d, 3);
    if (d >= 1) {
        Point p = at(-0.42f, 0.3f);
        Splat(c, p.x, p.y, 0.2f * r, 0.15f * r, {120, 50, 80}, 0.45f);
    }
    if (d >= 2) {
        Point p = at(0.28f, -0.55f);
        Splat(c, p.x, p.y, 0.14f * r, 0.06f * r, kBlood, 0.95f);
        Trickle(c, p.x, p.y, 0.4f * r, 0.05f * r, kBlood);
    }
    if (d >= 3) {
        Point p = at(0.38f, 0.12f);
        Splat(c, p.x, p.y, 0.24f * r, 0.18f * r, {70, 30, 60}, 0.5f);
    }
    if (d >= 4) {
        Point p = at(0.02f, 0.2f);
        Trickle(c, p.x - 0.04f * r, p.y, 0.5f * r, 0.05f * r, kBlood);
        Trickle(c, p.x + 0.06f * r, p.y, 0.42f * r, 0.04f * r, kBlood);
    }
    if (d >= 5) {
        Point p = at(-0.5f, -0.45f);
        Splat(c, p.x, p.y, 0.22f * r, 0.12f * r, kBlood, 0.95f);
        Trickle(c, p.x, p.y, 0.9f * r, 0.07f * r, kBlood);
        Point q = at(0.55f, 0.5f);
        Splat(c, q.x, q.y, 0.16f * r, 0.22f * r, kBlood, 0.8f);
    }
    if (d >= 6) {
        Point p = at(-0.1f, -0.7f);
        Splat(c, p.x, p.y, 0.35f * r, 0.12f * r, kBlood, 0.95f);
        // Three streaks start 0.25 of the radius apart and get longer from left to right: 0.6, 0.8
        // and 1.0 of the radius.
        for (int i = 0; i < 3; ++i) Trickle(c, p.x - 0.25f * r + i * 0.25f * r, p.y, (0.6f + 0.2f * i) * r, 0.05f * r, kBlood);
    }
    // Runs last so that soot covers the wounds too. Noise above 0.45 darkens, with 0.55 mixing in
    // 40 percent and 0.7 or more the full soot colour; below 0.3 turns reddish, and the band
    // between stays as it was.
    if (look.expression == Expression::charred) {
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                if (!c.IsOpaque(x, y)) continue;
                float n = TileFractal(float(x), float(y), 256, 8, 3, 144);
                if (n > 0.45f) c.At(x, y) = Mix(c.At(x, y), Rgb{26, 22, 20}, std::min(1.0f, (n - 0.45f) * 4));
                else if (n < 0.3f) c.At(x, y) = Mix(c.At(x, y), Rgb{170, 40, 20}, 0.4f);
            }
    }
}

}  // namespace

// Paints the backdrop, renders the bust over it, adds the wounds and then averages down. Wounds
// come before the averaging so that their hard edges are smoothed along with the rest.
Canvas RenderFace(const FaceLook& look, int width, int height) {
    int bw = width * kDetail, bh = height * kDetail;
    Canvas big(bw, bh, look.background);
    // A soft vignette behind the head.
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            // Distance is measured in fractions of the canvas, so the shading fits other
            // proportions. The centre gets 1.5 times the background colour, a distance of 0.3125
            // the plain colour, and from 0.625 outwards the factor stays at 0.5.
            float d = std::hypot((x - bw / 2.0f) / bw, (y - bh * 0.4f) / bh);
            big.At(x, y) = Scale(look.background, std::clamp(1.5f - 1.6f * d, 0.5f, 1.5f));
        }
    Scene scene;
    Rgb skin = kSkin;
    if (look.expression == Expression::dead) skin = {160, 150, 140};
    if (look.damage >= 6) skin = Mix(kSkin, {170, 160, 150}, 0.5f);
    AddFace(scene, look, skin);
    Camera cam;
    // The picture spans 33 model units in height. With the origin at 0.42 of it, about 13.9 units
    // lie above the head's centre and 19.1 below, so the bottom edge cuts through the shoulders.
    cam.scale = bh / 33.0f;
    cam.originX = bw / 2.0f;
    cam.originY = bh * 0.42f;
    cam.ambient = 0.4f;
    if (look.expression == Expression::dead) cam.yaw = 0;
    RenderScene(scene, cam, big);
    // Repeats the camera origin set above; change both together. The radius of 10.5 units lies
    // between the skull's half-width of 9.4 and its half-height of 11.4.
    Wounds(big, Head{bw / 2.0f, bh * 0.42f, 10.5f * cam.scale}, look);
    Canvas small = Downsample(big, kDetail);
    for (std::size_t i = 0; i < small.opaque.size(); ++i) small.opaque[i] = 1;  // a picture has no holes
    return small;
}

}  // namespace stock::art
