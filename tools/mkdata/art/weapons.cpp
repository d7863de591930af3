// The player's weapons and the overlay signs: see weapons.h. No state.
//
// The weapons are drawn flat, as seen from the player's eye: the gun low in
// the middle of the view, its back and its top running away to the muzzle,
// held in one or both hands. Their five frames are rest, lift, fire (muzzle
// flash and kick), recoil and settle; the hand weapon's are rest, draw
// back, stab, return and settle. The signs are lettered with font 1.
#include "mkdata/art/weapons.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "mkdata/art/fonts.h"
#include "mkdata/art/sprite_render.h"

namespace stock::art {

namespace {

constexpr int kBig = bk::kTextureSize * kSpriteSupersample;

// Drawing on the full-resolution grid in grid units (0..128), so the
// shapes below read in the same numbers as the finished sprite.
struct Pen {
    Canvas& c;
    float dy = 0;  // the whole weapon moved up (negative) or down
    static constexpr float k = kSpriteSupersample;
    static constexpr float grow = 1.3f;  // everything is enlarged about the bottom centre
    Point P(float x, float y) const { return {(64 + (x - 64) * grow) * k, (128 + (y + dy - 128) * grow) * k}; }
    void Poly(std::initializer_list<Point> pts, const Shader& shader) {
        std::vector<Point> scaled;
        for (const Point& p : pts) scaled.push_back(P(p.x, p.y));
        FillPolygon(c, scaled, shader);
    }
    void Poly(std::initializer_list<Point> pts, Rgb color) { Poly(pts, [color](int, int) { return color; }); }
    void Oval(float x, float y, float rx, float ry, const Shader& shader) {
        Point p = P(x, y);
        FillEllipse(c, p.x, p.y, rx * k * grow, ry * k * grow, shader);
    }
    void Oval(float x, float y, float rx, float ry, Rgb color) { Oval(x, y, rx, ry, [color](int, int) { return color; }); }
    void Box(float x0, float y0, float x1, float y1, const Shader& shader) {
        Point a = P(x0, y0), b = P(x1, y1);
        FillRect(c, int(a.x), int(a.y), int(b.x - a.x), int(b.y - a.y), shader);
    }
    void Box(float x0, float y0, float x1, float y1, Rgb color) { Box(x0, y0, x1, y1, [color](int, int) { return color; }); }
    // A vertical ramp between two colours over grid rows y0..y1.
    Shader Ramp(Rgb top, Rgb bottom, float y0, float y1) const {
        float a = P(0, y0).y, b = P(0, y1).y;
        return [=](int, int y) { return Mix(top, bottom, std::clamp((y - a) / (b - a), 0.0f, 1.0f)); };
    }
    // Lit from the upper left: lighter towards (x0, y0).
    Shader Lit(Rgb base, float cx, float cy, float r) const {
        Point p = P(cx, cy);
        float px = p.x, py = p.y, pr = r * k * grow;
        return [=](int x, int y) {
            float d = std::hypot(x - (px - pr * 0.4f), y - (py - pr * 0.4f)) / (pr * 1.6f);
            return Scale(base, std::clamp(1.25f - d * 0.75f, 0.45f, 1.25f));
        };
    }
};

const Rgb kSkin{204, 150, 112}, kSleeve{104, 92, 58}, kSteel{120, 124, 134}, kDarkSteel{58, 60, 66};

// The arm always runs on past the bottom of the view, however far the
// weapon is lifted.
void Arm(Pen& pen, float bottomLeft, float bottomRight, float topLeft, float topRight, float topY) {
    float bottom = 130 - pen.dy;
    pen.Poly({{bottomLeft, bottom}, {bottomRight, bottom}, {topRight, topY}, {topLeft, topY}},
             [&](int x, int) {
                 float left = pen.P(bottomLeft, 130).x, right = pen.P(bottomRight, 130).x;
                 return Scale(kSleeve, 0.7f + 0.4f * std::sin(3.14159f * std::clamp((x - left) / (right - left), 0.0f, 1.0f)));
             });
    pen.Box(topLeft - 1, topY - 1, topRight + 1, topY + 3, Scale(kSleeve, 0.7f));  // cuff
}

void Fist(Pen& pen, float cx, float cy, float rx, float ry, bool fingersLeft) {
    pen.Oval(cx, cy, rx, ry, pen.Lit(kSkin, cx, cy, rx));
    float side = fingersLeft ? -1.0f : 1.0f;
    for (int f = 0; f < 4; ++f) {
        float fy = cy - ry * 0.55f + f * ry * 0.42f;
        pen.Oval(cx + side * rx * 0.78f, fy, rx * 0.32f, ry * 0.24f, pen.Lit(Scale(kSkin, 0.92f), cx + side * rx * 0.78f, fy, rx * 0.3f));
    }
    pen.Oval(cx - side * rx * 0.55f, cy - ry * 0.75f, rx * 0.28f, ry * 0.45f, pen.Lit(kSkin, cx - side * rx * 0.55f, cy - ry * 0.75f, rx * 0.3f));
}

// A five-pointed burst of fire around (x, y).
void MuzzleFlash(Pen& pen, float x, float y, float r) {
    std::vector<Point> star;
    for (int i = 0; i < 16; ++i) {
        float a = i * 3.14159f / 8 - 1.5708f;
        float radius = i % 2 ? r * 0.42f : r * (i % 4 ? 0.8f : 1.0f);
        star.push_back(pen.P(x + std::cos(a) * radius, y + std::sin(a) * radius * 0.8f));
    }
    FillPolygon(pen.c, star, Rgb{255, 222, 90});
    pen.Oval(x, y, r * 0.42f, r * 0.34f, Rgb{255, 240, 150});
    pen.Oval(x, y, r * 0.22f, r * 0.18f, Rgb{255, 255, 240});
}

// The gun's slide or receiver seen from behind and above: the back face
// and the top running away to the muzzle at (muzzleX, muzzleY).
void GunBody(Pen& pen, float left, float right, float back, float bottom, float frontHalf, float muzzleY) {
    float mid = (left + right) / 2;
    pen.Box(left, back, right, bottom, pen.Ramp(Scale(kDarkSteel, 1.3f), kDarkSteel, back, bottom));
    pen.Poly({{left, back}, {right, back}, {mid + frontHalf, muzzleY}, {mid - frontHalf, muzzleY}},
             [&](int x, int) {
                 float t = std::fabs(x - pen.P(mid, 0).x) / (pen.P(right, 0).x - pen.P(mid, 0).x);
                 return Scale(kSteel, 1.25f - 0.55f * std::min(t, 1.0f));
             });
    pen.Poly({{mid - 0.8f, back}, {mid + 0.8f, back}, {mid + 0.3f, muzzleY}, {mid - 0.3f, muzzleY}}, Rgb{200, 204, 214});
}

bk::SpriteImage Pistol(int frame) {
    static const float kLift[5] = {0, -3, -5, -9, -2};
    Canvas big(kBig, kBig);
    Pen pen{big, kLift[frame]};
    Arm(pen, 50, 80, 55, 75, 106);
    GunBody(pen, 55, 73, 82, 95, 3.5f, 56);
    pen.Box(56, 77, 59, 82, kDarkSteel);  // rear sight
    pen.Box(69, 77, 72, 82, kDarkSteel);
    pen.Box(63, 51, 65, 57, kDarkSteel);  // front sight
    Fist(pen, 64, 100, 13, 10, true);
    if (frame == 2) MuzzleFlash(pen, 64, 46, 15);
    return FinishCanvas(big, Anchor::none);
}

bk::SpriteImage MachineGun(int frame) {
    static const float kLift[5] = {0, -2, -4, -7, -2};
    Canvas big(kBig, kBig);
    Pen pen{big, kLift[frame]};
    Arm(pen, 22, 48, 36, 52, 96);  // left arm to the fore-grip
    Arm(pen, 72, 102, 76, 92, 108);
    pen.Box(44, 84, 53, 106, pen.Ramp(kDarkSteel, Scale(kDarkSteel, 0.7f), 84, 106));  // magazine
    GunBody(pen, 52, 78, 78, 98, 4.5f, 40);
    pen.Poly({{58, 62}, {71, 62}, {70, 46}, {59, 46}}, Scale(kDarkSteel, 1.1f));  // barrel jacket
    for (int h = 0; h < 4; ++h) pen.Oval(64.5f, 49.0f + h * 3.5f, 1.6f, 1.0f, Rgb{20, 20, 22});
    pen.Box(63, 34, 66, 41, kDarkSteel);  // front sight
    pen.Box(53, 72, 57, 78, kDarkSteel);  // rear sight
    pen.Box(73, 72, 77, 78, kDarkSteel);
    Fist(pen, 47, 90, 10, 8, false);
    Fist(pen, 83, 104, 12, 10, true);
    if (frame == 2) MuzzleFlash(pen, 64.5f, 30, 17);
    return FinishCanvas(big, Anchor::none);
}

bk::SpriteImage GatlingGun(int frame) {
    static const float kLift[5] = {0, -1, -3, -4, -1};
    Canvas big(kBig, kBig);
    Pen pen{big, kLift[frame]};
    Arm(pen, 10, 38, 26, 42, 100);
    Arm(pen, 90, 118, 86, 102, 100);
    // Barrels: a cluster of six that turns a sixth per frame.
    pen.Poly({{50, 80}, {78, 80}, {72, 38}, {56, 38}}, pen.Ramp(kDarkSteel, Scale(kDarkSteel, 1.3f), 38, 80));
    for (int b = 0; b < 6; ++b) {
        float a = (b * 60 + frame * 20) * 3.14159f / 180;
        float depth = std::sin(a);
        if (depth < -0.2f) continue;  // hidden behind the others
        float x = 64 + std::cos(a) * 9.5f;
        float shade = 0.8f + 0.45f * depth;
        pen.Poly({{x - 2.6f, 80}, {x + 2.6f, 80}, {64 + (x - 64) * 0.6f + 1.6f, 38}, {64 + (x - 64) * 0.6f - 1.6f, 38}}, Scale(kSteel, shade));
    }
    pen.Box(54, 36, 75, 41, Scale(kSteel, 0.9f));  // front ring
    pen.Box(58, 58, 71, 62, Scale(kSteel, 0.9f));  // middle clamp
    // Housing with its carrying handle and rivets.
    pen.Oval(64, 90, 22, 15, pen.Lit(Scale(kDarkSteel, 1.35f), 64, 90, 22));
    pen.Box(44, 90, 85, 110, pen.Ramp(Scale(kDarkSteel, 1.2f), kDarkSteel, 90, 110));
    for (int r = 0; r < 5; ++r) pen.Oval(48.0f + r * 8, 104, 1.2f, 1.2f, Rgb{180, 180, 186});
    pen.Box(60, 68, 69, 76, Rgb{40, 40, 44});
    for (int side = -1; side <= 1; side += 2) pen.Box(side < 0 ? 36.0f : 84.0f, 92, side < 0 ? 45.0f : 93.0f, 98, kDarkSteel);
    Fist(pen, 36, 96, 11, 9, false);
    Fist(pen, 92, 96, 11, 9, true);
    if (frame == 2 || frame == 3) MuzzleFlash(pen, 64 + (frame == 3 ? 3.0f : -3.0f), 32, frame == 2 ? 18.0f : 14.0f);
    return FinishCanvas(big, Anchor::none);
}

bk::SpriteImage Knife(int frame) {
    struct KnifeFrame {
        float handX, handY, tipX, tipY, size;
    };
    static const KnifeFrame kFrames[5] = {{64, 106, 48, 52, 1.3f},
                                          {68, 114, 58, 70, 1.35f},
                                          {56, 86, 50, 36, 1.05f},
                                          {60, 98, 42, 54, 1.2f},
                                          {66, 108, 50, 56, 1.3f}};
    const KnifeFrame& f = kFrames[frame];
    Canvas big(kBig, kBig);
    Pen pen{big, 0};
    float s = f.size;
    Arm(pen, f.handX - 4 * s, f.handX + 26 * s, f.handX - 2 * s, f.handX + 14 * s, f.handY + 6 * s);
    // Blade from the guard to the tip, with a bright edge.
    float dx = f.tipX - f.handX, dy = f.tipY - f.handY;
    float length = std::hypot(dx, dy);
    float nx = -dy / length, ny = dx / length;
    float gx = f.handX + dx * 0.22f, gy = f.handY + dy * 0.22f;
    pen.Poly({{gx + nx * 3.5f * s, gy + ny * 3.5f * s}, {gx - nx * 3.5f * s, gy - ny * 3.5f * s}, {f.tipX, f.tipY}}, Rgb{170, 176, 186});
    pen.Poly({{gx + nx * 0.5f * s, gy + ny * 0.5f * s}, {gx - nx * 3.5f * s, gy - ny * 3.5f * s}, {f.tipX, f.tipY}}, Rgb{226, 230, 238});
    pen.Poly({{gx + nx * 7 * s - dx * 0.03f, gy + ny * 7 * s - dy * 0.03f}, {gx - nx * 7 * s - dx * 0.03f, gy - ny * 7 * s - dy * 0.03f},
              {gx - nx * 7 * s + dx * 0.03f, gy - ny * 7 * s + dy * 0.03f}, {gx + nx * 7 * s + dx * 0.03f, gy + ny * 7 * s + dy * 0.03f}},
             Rgb{196, 156, 70});  // guard
    Fist(pen, f.handX + 2 * s, f.handY, 10 * s, 8.5f * s, true);
    return FinishCanvas(big, Anchor::none);
}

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
