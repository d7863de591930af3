// Pictures 3..146 and the window tiles: see pictures.h. No state.
//
// Flat parts of the user interface (the status bar's boxes, the menus'
// backgrounds) use exact palette entries, because the game draws its own
// bars and text over them in those colours and the seams must not show;
// such pictures are reduced to the palette without dither. Painted
// pictures (title screens, portraits) are dithered.
//
// Sections: lettering and helpers; status bar and its parts; menus; the
// intermission, victory and high-score pictures; title screens; article
// frames and illustrations; tiles; BuildPictures.
#include "mkdata/art/pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "mkdata/art/faces.h"
#include "mkdata/art/figures.h"
#include "mkdata/art/raster.h"
#include "mkdata/art/solids.h"
#include "mkdata/art/sprite_render.h"

namespace stock::art {

namespace {

// ---- lettering and helpers ---------------------------------------------------

// Palette entries the game itself fills around and under the pictures.
const Rgb kMenuRed = PaletteRgb(41), kMenuDark = PaletteRgb(45), kMenuLine = PaletteRgb(44), kBlack = PaletteRgb(0);
const Rgb kIntermission = PaletteRgb(127), kPage = PaletteRgb(17), kWhite = PaletteRgb(15);
const Rgb kBarBox = PaletteRgb(121);  // the status bar's recessed boxes (242424)
const Rgb kGoldTop{255, 236, 120}, kGoldBottom{222, 120, 20};

using Fonts = std::array<bk::Font, 2>;

int TextWidth(const bk::Font& f, const std::string& text, int scale = 1) {
    int w = 0;
    for (unsigned char ch : text) w += f.widths[ch];
    return w * scale;
}

// Text at an integer scale with a vertical colour ramp, an outline of one
// scaled pixel and an optional drop shadow.
void Letter(Canvas& c, const bk::Font& f, const std::string& text, int x, int y, int scale, Rgb top, Rgb bottom,
            Rgb outline = {20, 12, 8}, int shadow = 1, bool drawOutline = true) {
    auto pass = [&](int ox, int oy, int grow, bool fill, Rgb flat) {
        int pen = x;
        for (unsigned char ch : text) {
            int w = f.widths[ch];
            for (int r = 0; r < f.height; ++r)
                for (int col = 0; col < w; ++col) {
                    if (!f.glyphs[ch][r * w + col]) continue;
                    for (int sy = -grow; sy < scale + grow; ++sy)
                        for (int sx = -grow; sx < scale + grow; ++sx) {
                            float t = float(r * scale + sy) / float(std::max(1, f.height * scale - 1));
                            c.Set(pen + col * scale + sx + ox, y + r * scale + sy + oy,
                                  fill ? Mix(top, bottom, std::clamp(t, 0.0f, 1.0f)) : flat);
                        }
                }
            pen += w * scale;
        }
    };
    if (shadow > 0) pass(shadow, shadow, drawOutline ? 1 : 0, false, Rgb{0, 0, 0});
    if (drawOutline) pass(0, 0, 1, false, outline);
    pass(0, 0, 0, true, {});
}

void CentredLetter(Canvas& c, const bk::Font& f, const std::string& text, int y, int scale, Rgb top, Rgb bottom,
                   Rgb outline = {20, 12, 8}, int shadow = 1, bool drawOutline = true) {
    Letter(c, f, text, (c.width - TextWidth(f, text, scale)) / 2, y, scale, top, bottom, outline, shadow, drawOutline);
}

// Plain one-colour text (labels).
void Label(Canvas& c, const bk::Font& f, const std::string& text, int x, int y, Rgb color) {
    Letter(c, f, text, x, y, 1, color, color, {}, 0, false);
}

bk::Picture Flat(const Canvas& c) { return ToPicture(c, 0); }
bk::Picture Painted(const Canvas& c) { return ToPicture(c, 6); }

// A brushed steel surface with rivets along its edges.
Canvas SteelPanel(int w, int h, Rgb base, std::uint32_t seed) {
    Canvas c(w, h, base);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float brushed = TileNoiseXY(float(x % 128), float(y % 128), 128, 4, 64, seed);
            float grime = TileFractal(float(x % 128), float(y % 128), 128, 8, 3, seed + 1);
            c.At(x, y) = Scale(base, (0.88f + 0.16f * brushed) * (0.9f + 0.2f * grime));
        }
    return c;
}

void Rivet(Canvas& c, int x, int y) {
    c.Set(x, y, {200, 200, 206});
    c.Set(x + 1, y, {150, 150, 156});
    c.Set(x, y + 1, {120, 120, 126});
    c.Set(x + 1, y + 1, {60, 60, 66});
}

// A framed dark box whose inside is exactly `fill` (the game draws digits
// and faces into such boxes).
void Recess(Canvas& c, int x, int y, int w, int h, Rgb fill) {
    FillRect(c, x, y, w, h, fill);
    Bevel(c, x - 1, y - 1, w + 2, h + 2, 1, {36, 36, 40}, {150, 150, 156});
}

// ---- status bar and its parts --------------------------------------------------

bk::Picture StatusBar(const Fonts& fonts) {
    Canvas c = SteelPanel(320, 40, {84, 88, 96}, 98);
    // The outer 9 pixels at the sides and the top 4 and bottom 3 lines are
    // the frame; the full-screen overlay shows only the inside.
    Bevel(c, 0, 0, 320, 40, 2, {150, 154, 162}, {30, 32, 36});
    Bevel(c, 7, 3, 306, 35, 1, {40, 42, 46}, {140, 144, 150});
    for (int x = 12; x < 310; x += 24) {
        Rivet(c, x, 1);
        Rivet(c, x, 37);
    }
    // The boxes the game draws its fields into (x, width in pixels; the
    // numbers on line 16, 16 high), each with its label above. The health
    // box holds the percent sign after its three digits.
    struct Field {
        int x, w, boxW;
        const char* label;
    };
    static const Field kFields[] = {
        {16, 16, 16, "FLOOR"}, {48, 48, 48, "SCORE"}, {112, 8, 8, "LIVES"}, {168, 24, 34, "HEALTH"}, {208, 24, 24, "AMMO"},
    };
    for (const Field& f : kFields) {
        Recess(c, f.x - 1, 16, f.boxW + 2, 17, kBarBox);
        int lw = TextWidth(fonts[0], f.label);
        Label(c, fonts[0], f.label, f.x + f.w / 2 - lw / 2 + 1, 6, {30, 30, 34});
        Label(c, fonts[0], f.label, f.x + f.w / 2 - lw / 2, 5, {232, 196, 90});
    }
    Label(c, fonts[1], "%", 193, 19, {232, 196, 90});
    Recess(c, 136, 4, 24, 32, kBarBox);  // face
    // The keys (two columns of two slots) and the weapon beside them share
    // one box; the weapon picture brings its own divider.
    Recess(c, 240, 4, 64, 32, kBarBox);
    return Flat(c);
}

// Digits of the status bar: bold and tall, glowing amber on the box colour.
bk::Picture BarDigit(const Fonts& fonts, int digit) {
    Canvas c(8, 16, kBarBox);
    if (digit >= 0) {
        const bk::Font& f = fonts[1];
        unsigned char ch = static_cast<unsigned char>('0' + digit);
        int w = f.widths[ch] - 1;
        static const int kRows[13] = {0, 0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 7, 7};  // 8 rows drawn 13 high
        int ox = (8 - w) / 2;
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < w; ++x)
                if (f.glyphs[ch][kRows[y] * f.widths[ch] + x]) c.Set(ox + x, y + 2, Mix({255, 230, 120}, {230, 120, 20}, y / 12.0f));
    }
    return Flat(c);
}

bk::Picture KeyPicture(int kind) {
    Canvas c(8, 16, kBarBox);
    if (kind == 0) {  // an empty slot
        Bevel(c, 1, 1, 6, 14, 1, {20, 20, 22}, {60, 60, 64});
        return Flat(c);
    }
    Rgb metal = kind == 1 ? Rgb{236, 188, 60} : Rgb{200, 204, 214};
    Rgb dark = Scale(metal, 0.55f);
    FillEllipse(c, 4, 3.5f, 3, 3, metal);
    FillEllipse(c, 4, 3.5f, 1.2f, 1.2f, kBarBox);
    FillRect(c, 3, 6, 2, 9, metal);
    FillRect(c, 5, 11, 2, 1, metal);
    FillRect(c, 5, 13, 2, 2, metal);
    FillRect(c, 4, 7, 1, 8, dark);
    c.Set(2, 2, Scale(metal, 1.3f));
    return Flat(c);
}

// The weapon in hand, shown on its side in the status bar: a small scene of
// shaded solids seen from the right, the muzzle to the right, lit from the
// upper left like everything else on the bar, with a dark rim and a drop
// shadow on the box. One world unit is one pixel of the picture; the gun
// keeps a pixel clear of the picture's edges, so it stays inside its box.
//
// The box colour around the gun is exact (it meets the bar's own box
// there); only the gun itself is dithered.
constexpr int kBarWeaponW = 48, kBarWeaponH = 24, kBarWeaponFine = 4;

struct BarMats {
    Scene& s;
    int Metal(Rgb c, float gloss = 0.9f) { return s.AddMaterial(Material(c, gloss, 28)); }
    int Plain(Rgb c, float gloss = 0.15f) { return s.AddMaterial(Material(c, gloss, 10)); }
    // Wood with its grain along the gun (z).
    int Wood(Rgb c) {
        Material m(c, 0.3f, 14);
        m.pattern = [c](Vec3 p, Vec3) {
            float g = std::sin(p.y * 2.6f + std::sin(p.z * 0.7f) * 1.3f) * 0.5f + 0.5f;
            return Scale(c, 0.78f + 0.3f * g * g);
        };
        return s.AddMaterial(m);
    }
    // Leather wound in rings round a hilt along z.
    int Wound(Rgb c) {
        Material m(c, 0.2f, 10);
        m.pattern = [c](Vec3 p, Vec3) { return Scale(c, std::fmod(std::fabs(p.z) + 0.25f, 1.5f) < 0.45f ? 0.62f : 1.0f); };
        return s.AddMaterial(m);
    }
};

Frame Pitched(float degrees) { return RotatedFrame(0, degrees, 0); }

// A hunting knife: a wound leather hilt with a brass pommel and guard, a
// broad steel blade with a lighter edge, a fuller and a clipped point.
void BarKnife(Scene& s) {
    BarMats m{s};
    int leather = m.Wound({120, 74, 40}), brass = m.Metal({224, 180, 70}, 1.0f);
    s.Frustum({0, -0.4f, -19}, {0, -0.4f, -6}, 2.3f, 2.0f, leather);
    s.Ellipsoid({0, -0.4f, -20.2f}, {}, {2.6f, 2.6f, 1.8f}, brass);
    s.Box({0, 0, -5}, {}, {1.2f, 5.0f, 1.0f}, brass);
    for (float y : {-5.0f, 5.0f}) s.Sphere({0, y, -5}, 1.3f, brass);
    // The blade is drawn flat, under the guard (BarKnifeBlade).
}

// The knife's blade, drawn on the fine canvas in picture units (x along
// the knife from the guard, y up from its middle): a straight back that
// drops to a clipped point, the edge sweeping up to meet it, a bright bevel
// along the edge and a darker fuller under the back.
void BarKnifeBlade(Canvas& big, float originX, float originY, float scale) {
    auto at = [&](float x, float y) { return Point{originX + x * scale, originY - y * scale}; };
    const std::vector<Point> blade = {at(-4.2f, 2.6f), at(13.0f, 2.6f), at(17.0f, 1.6f), at(21.6f, 0.2f),
                                      at(18.0f, -1.2f), at(13.0f, -2.3f), at(-4.2f, -2.4f)};
    FillPolygon(big, blade, [&](int, int py) {
        float y = (originY - float(py)) / scale;  // picture units, up
        if (y < -1.3f) return Rgb{236, 240, 248};  // the bevelled edge catches the light
        if (y < -0.6f) return Rgb{150, 156, 170};
        return Mix(Rgb{214, 220, 230}, Rgb{168, 174, 188}, std::clamp((2.6f - y) / 3.2f, 0.0f, 1.0f));
    });
    FillPolygon(big, {at(-3.0f, 1.5f), at(11.0f, 1.5f), at(11.0f, 0.7f), at(-3.0f, 0.7f)}, Rgb{120, 126, 140});
}

// A service pistol: a blued slide with grip serrations and sights, the
// barrel's end just out of it, the frame with its trigger guard, the
// hammer at the back and a walnut grip raked back.
void BarPistol(Scene& s) {
    BarMats m{s};
    int blued = m.Metal({104, 112, 132}), dark = m.Metal({46, 48, 58}, 0.6f), walnut = m.Wood({164, 92, 46});
    int bright = m.Metal({172, 178, 192}, 1.2f);
    s.Box({0, 4.2f, 0.5f}, {}, {1.7f, 2.4f, 13.0f}, blued);                 // slide
    for (int g = 0; g < 5; ++g) s.Box({1.75f, 4.0f, -11.5f + g * 1.1f}, {}, {0.1f, 1.8f, 0.3f}, dark);
    s.Box({1.75f, 4.6f, 0.5f}, {}, {0.1f, 0.8f, 2.2f}, dark);              // ejection port
    s.Box({0, 6.75f, 0.5f}, {}, {0.7f, 0.15f, 12.0f}, bright);             // light along the top
    s.Box({0, 7.2f, -11.6f}, {}, {1.0f, 0.6f, 0.6f}, dark);                // rear sight
    s.Box({0, 7.1f, 12.4f}, {}, {0.4f, 0.5f, 0.5f}, dark);                 // front sight
    s.Frustum({0, 3.8f, 13.4f}, {0, 3.8f, 14.6f}, 1.0f, 1.0f, dark);       // the barrel's end
    s.Box({0, 1.0f, 1.5f}, {}, {1.5f, 0.9f, 11.0f}, blued);                // frame
    s.Box({0, 6.0f, -14.0f}, Pitched(-30), {0.8f, 1.2f, 0.6f}, dark);      // hammer
    // Trigger guard: a bow under the frame, the trigger inside it.
    s.Box({0, -2.6f, 0.6f}, {}, {0.7f, 0.45f, 4.2f}, blued);
    s.Box({0, -1.1f, 4.5f}, Pitched(25), {0.7f, 1.6f, 0.45f}, blued);
    s.Box({0, -1.2f, -0.2f}, Pitched(-15), {0.35f, 1.3f, 0.3f}, dark);
    // Grip: the steel frame with walnut panels and a base plate.
    s.Box({0, -3.6f, -8.6f}, Pitched(-16), {1.4f, 5.8f, 2.9f}, blued);
    s.Box({0.7f, -3.6f, -8.6f}, Pitched(-16), {0.9f, 5.0f, 2.4f}, walnut);
    s.Box({0, -9.4f, -10.2f}, Pitched(-16), {1.5f, 0.5f, 3.1f}, dark);
    s.Translate(0, {0, 0.8f, 0});
}

// A machine pistol: a round receiver with its cocking handle, a barrel
// jacket with rows of cooling holes, the straight magazine standing down
// in front of the trigger guard, a wooden pistol grip and a folded wire
// stock under the receiver.
void BarMachineGun(Scene& s) {
    BarMats m{s};
    int steel = m.Metal({132, 138, 150}), jacket = m.Metal({100, 104, 116}), dark = m.Metal({42, 42, 50}, 0.5f);
    int black = m.Plain({14, 14, 16}, 0), wood = m.Wood({176, 116, 60}), magazine = m.Metal({70, 72, 82}, 0.8f);
    s.Frustum({0, 4, -17}, {0, 4, 1}, 2.6f, 2.6f, steel);                  // receiver
    s.Frustum({0, 4, -18}, {0, 4, -17}, 2.2f, 2.6f, dark);                 // its end cap
    s.Box({1.9f, 5.2f, -6}, {}, {1.0f, 0.6f, 0.6f}, dark);                 // cocking handle
    s.Box({0, 7.0f, -15.5f}, {}, {0.5f, 0.7f, 0.6f}, dark);                // rear sight
    s.Frustum({0, 4, 1}, {0, 4, 18}, 1.9f, 1.9f, jacket);                  // barrel jacket
    for (int hole = 0; hole < 5; ++hole)
        for (float y : {4.9f, 3.2f}) s.Ellipsoid({1.75f, y, 3.5f + hole * 3.0f}, {}, {0.4f, 0.45f, 0.8f}, black);
    s.Frustum({0, 4, 18}, {0, 4, 21.5f}, 0.9f, 0.9f, dark);                // muzzle
    s.Box({0, 6.3f, 17.0f}, {}, {0.3f, 0.6f, 0.4f}, dark);                 // front sight
    // Trigger housing, guard and grip behind the magazine.
    s.Box({0, 1.0f, -6.5f}, {}, {1.6f, 1.2f, 5.5f}, steel);
    s.Box({0, -2.2f, -5.0f}, {}, {0.6f, 0.4f, 3.2f}, steel);
    s.Box({0, -6.2f, -11.2f}, Pitched(-14), {1.6f, 4.3f, 2.5f}, wood);
    // The magazine, a little forward, ribbed.
    s.Box({0, -4.2f, 1.8f}, Pitched(8), {1.3f, 5.6f, 1.7f}, magazine);
    for (int rib = 0; rib < 3; ++rib) s.Box({1.32f, -2.5f - rib * 2.6f, 1.5f + rib * 0.36f}, Pitched(8), {0.08f, 0.3f, 1.5f}, dark);
    s.Box({0, -9.7f, 2.6f}, Pitched(8), {1.5f, 0.5f, 1.9f}, dark);
    // The wire stock folded under the receiver, its butt plate at the back.
    s.Frustum({0, 0.6f, -19}, {0, 0.6f, -4}, 0.5f, 0.5f, dark);
    s.Box({0, 2.0f, -20}, {}, {1.0f, 2.2f, 0.6f}, dark);
    s.Translate(0, {0, 1.0f, 0});
}

// A gatling gun: six barrels round an axle held by two clamps, the
// olive-drab breech drum behind them with its crank, a carrying handle on
// top, and the belt of brass cartridges hanging from its feed.
void BarGatlingGun(Scene& s) {
    BarMats m{s};
    int olive = m.Metal({104, 100, 24}, 0.45f), oliveDark = m.Metal({64, 62, 12}, 0.4f), black = m.Metal({34, 34, 40}, 0.6f);
    int barrel = m.Metal({120, 124, 136}, 1.1f), steel = m.Metal({160, 164, 172});
    int brass = m.Metal({236, 200, 60}, 1.1f), tip = m.Metal({160, 100, 44}, 0.9f);
    s.Frustum({0, 1.5f, -20}, {0, 1.5f, -8}, 5.4f, 5.4f, olive);          // drum
    s.Frustum({0, 1.5f, -21}, {0, 1.5f, -20}, 4.2f, 5.4f, oliveDark);
    s.Frustum({0, 1.5f, -8}, {0, 1.5f, -6.5f}, 5.0f, 4.0f, oliveDark);
    for (int r = 0; r < 4; ++r) s.Sphere({4.2f, 1.5f + (r - 1.5f) * 2.6f, -19.2f}, 0.6f, steel);  // bolts on the back rim
    s.Box({0, 8.0f, -13}, {}, {0.9f, 0.8f, 5.5f}, black);                  // carrying handle
    for (float z : {-17.5f, -8.5f}) s.Box({0, 6.6f, z}, {}, {0.8f, 1.2f, 0.8f}, black);
    s.Box({5.0f, 1.5f, -14}, {}, {0.6f, 0.6f, 2.2f}, black);               // crank on the side
    s.Sphere({5.4f, 1.5f, -16.5f}, 1.0f, steel);
    std::size_t barrels = s.Count();
    s.Frustum({0, 0, -7}, {0, 0, 21}, 1.2f, 1.2f, black);
    for (int b = 0; b < 6; ++b) {
        float a = (b * 60 + 30) * 3.14159265f / 180;
        Vec3 at{2.5f * std::cos(a), 2.5f * std::sin(a), 0};
        s.Frustum(at + Vec3{0, 0, -7}, at + Vec3{0, 0, 22}, 0.95f, 0.95f, barrel);
    }
    s.Translate(barrels, {0, 1.5f, 0});
    for (float z : {1.0f, 16.0f}) s.Frustum({0, 1.5f, z}, {0, 1.5f, z + 1.6f}, 3.9f, 3.9f, olive);
    // The belt out of the drum's feed, sagging back under it.
    for (int c = 0; c < 6; ++c) {
        float sag = 1.2f * std::sin(c * 3.14159265f / 5);
        Vec3 at{1.5f, -4.6f - sag, -9.0f - c * 2.0f};
        s.Frustum(at + Vec3{0, 0.6f, 0}, at + Vec3{0, -2.0f, 0}, 0.75f, 0.75f, brass);
        s.Frustum(at + Vec3{0, -2.0f, 0}, at + Vec3{0, -3.0f, 0}, 0.7f, 0.25f, tip);
        s.Box(at + Vec3{0, 0.9f, 0}, {}, {0.9f, 0.4f, 0.95f}, black);
    }
}

bk::Picture BarWeapon(int weapon) {
    Scene scene;
    switch (weapon) {
    case 0: BarKnife(scene); break;
    case 1: BarPistol(scene); break;
    case 2: BarMachineGun(scene); break;
    default: BarGatlingGun(scene); break;
    }
    const int f = kBarWeaponFine;
    Camera cam;
    cam.yaw = 90;     // the right side, the muzzle to the right
    cam.pitch = 10;   // a little from above, so the top of the gun shows
    cam.scale = float(f);
    cam.originX = kBarWeaponW * f / 2.0f;
    cam.originY = kBarWeaponH * f / 2.0f;
    cam.ambient = 0.42f;
    Canvas big(kBarWeaponW * f, kBarWeaponH * f);
    if (weapon == 0) BarKnifeBlade(big, cam.originX, cam.originY, cam.scale);
    RenderScene(scene, cam, big);
    Canvas gun = Downsample(big, f);
    Outline(gun, 0.5f, 1.5f, 0.8f);

    // The gun over the box colour, a shadow one pixel down and right.
    Canvas c(kBarWeaponW, kBarWeaponH, kBarBox);
    const Rgb shadow = Scale(kBarBox, 0.45f);
    for (int y = 0; y < kBarWeaponH; ++y)
        for (int x = 0; x < kBarWeaponW; ++x)
            if (gun.IsOpaque(x - 1, y - 1) && !gun.IsOpaque(x, y)) c.At(x, y) = shadow;
    for (int y = 0; y < kBarWeaponH; ++y)
        for (int x = 0; x < kBarWeaponW; ++x)
            if (gun.IsOpaque(x, y)) c.At(x, y) = gun.At(x, y);
    bk::Picture p = ToPicture(c, 3.0f);
    for (int y = 0; y < kBarWeaponH; ++y)
        for (int x = 0; x < kBarWeaponW; ++x)
            if (!gun.IsOpaque(x, y)) p.pixels[y * kBarWeaponW + x] = NearestPaletteIndex(c.At(x, y));
    return p;
}

bk::Picture StatusFacePicture(int damage, int glance) {
    FaceLook look;
    look.damage = damage;
    look.glance = glance;
    look.background = kBarBox;
    return Painted(RenderFace(look, 24, 32));
}

bk::Picture SpecialFace(Expression e) {
    FaceLook look;
    look.expression = e;
    look.background = kBarBox;
    if (e == Expression::dead || e == Expression::charred) look.damage = 6;
    return Painted(RenderFace(look, 24, 32));
}

// The paused sign and the level banner, drawn over the view.
bk::Picture Paused(const Fonts& fonts) {
    Canvas c = SteelPanel(64, 40, {70, 74, 84}, 145);
    Bevel(c, 0, 0, 64, 40, 2, {160, 164, 172}, {24, 26, 30});
    for (int x : {4, 58}) {
        Rivet(c, x, 4);
        Rivet(c, x, 34);
    }
    CentredLetter(c, fonts[1], "PAUSED", 15, 1, kGoldTop, kGoldBottom);
    return Flat(c);
}

bk::Picture Banner(const Fonts& fonts) {
    Canvas c = SteelPanel(224, 48, {70, 74, 84}, 146);
    Bevel(c, 0, 0, 224, 48, 2, {160, 164, 172}, {24, 26, 30});
    for (int x = 8; x < 220; x += 26) Rivet(c, x, 4);
    CentredLetter(c, fonts[1], "STAND READY!", 12, 2, kGoldTop, kGoldBottom);
    // The slot of the loading bar, which the game fills in along the bottom.
    FillRect(c, 4, 44, 216, 3, kBlack);
    Bevel(c, 3, 43, 218, 5, 1, {30, 30, 34}, {150, 150, 156});
    return Flat(c);
}

// ---- menus -------------------------------------------------------------------

// The menu screens fill the screen with colour 41 and draw a black band
// across the top with a line of colour 44 in it; titles that sit on it
// repeat that background so that they blend in.
Canvas MenuBand(int w, int h) {
    Canvas c(w, h, kMenuRed);
    FillRect(c, 0, 10, w, 24, kBlack);
    FillRect(c, 0, 32, w, 1, kMenuLine);
    return c;
}

bk::Picture BandTitle(const Fonts& fonts, int w, const std::string& text) {
    Canvas c = MenuBand(w, 40);
    // Ornaments at the ends of the band.
    for (int side = 0; side < 2; ++side) {
        int x = side ? w - 10 : 2;
        FillPolygon(c, {{float(x), 21}, {float(x + 4), 15}, {float(x + 8), 21}, {float(x + 4), 27}}, {200, 40, 30});
        FillPolygon(c, {{float(x + 2), 21}, {float(x + 4), 18}, {float(x + 6), 21}, {float(x + 4), 24}}, {255, 120, 90});
    }
    CentredLetter(c, fonts[1], text, 12, 2, kGoldTop, kGoldBottom, {60, 10, 6});
    return Flat(c);
}

bk::Picture SmallTitle(const Fonts& fonts, const std::string& text) {
    Canvas c(120, 16, kMenuRed);
    int w = TextWidth(fonts[1], text);
    int x = (120 - w) / 2;
    FillRect(c, x - 12, 7, 8, 2, {230, 180, 60});
    FillRect(c, x + w + 4, 7, 8, 2, {230, 180, 60});
    Letter(c, fonts[1], text, x, 3, 1, kGoldTop, kGoldBottom, {60, 10, 6});
    return Flat(c);
}

bk::Picture Footer(const Fonts& fonts) {
    Canvas c(208, 16, kMenuRed);
    std::string text = "Arrows move  Enter choose  Esc back";
    int x = (208 - TextWidth(fonts[0], text)) / 2;
    Label(c, fonts[0], text, x + 1, 5, {60, 0, 0});
    Label(c, fonts[0], text, x, 4, {255, 220, 120});
    return Flat(c);
}

// The menu cursor: a jewelled arrowhead pointing at the item; the blink
// frame is the same jewel unlit.
bk::Picture Cursor(bool lit) {
    Canvas c(24, 16, kMenuDark);
    Rgb gold = lit ? Rgb{240, 196, 70} : Rgb{160, 120, 40};
    FillPolygon(c, {{2, 2}, {21, 8}, {2, 14}, {6, 8}}, gold);
    FillPolygon(c, {{5, 4.5f}, {17, 8}, {5, 11.5f}, {8, 8}}, lit ? Rgb{255, 60, 40} : Rgb{120, 20, 16});
    c.Set(8, 6, lit ? Rgb{255, 220, 200} : Rgb{170, 60, 50});
    c.Set(9, 6, lit ? Rgb{255, 160, 140} : Rgb{150, 40, 30});
    return Flat(c);
}

bk::Picture Socket(bool selected) {
    Canvas c(16, 12, kMenuDark);
    FillEllipse(c, 8, 6, 5.5f, 5.5f, {30, 8, 6});
    FillEllipse(c, 8, 6, 4.5f, 4.5f, selected ? Rgb{230, 50, 30} : Rgb{70, 20, 16});
    if (selected) {
        FillEllipse(c, 7, 5, 2, 2, {255, 140, 110});
        c.Set(6, 4, {255, 240, 230});
    }
    return Flat(c);
}

bk::Picture DifficultyFace(int level) {
    static const Expression kLooks[4] = {Expression::calm, Expression::worried, Expression::grin, Expression::fierce};
    FaceLook look;
    look.expression = kLooks[level];
    look.damage = level == 3 ? 4 : 0;
    look.background = level == 3 ? Rgb{70, 10, 8} : Rgb{40, 8, 6};
    Canvas c = RenderFace(look, 24, 32);
    Bevel(c, 0, 0, 24, 32, 1, {200, 150, 60}, {90, 60, 20});
    return Painted(c);
}

bk::Picture Disk(bool flip) {
    Canvas c(32, 32, kMenuDark);
    FillRect(c, 3, 3, 26, 26, {40, 44, 60});
    Bevel(c, 3, 3, 26, 26, 1, {90, 96, 120}, {20, 20, 30});
    FillRect(c, 9, 3, 14, 9, {180, 184, 190});
    FillRect(c, flip ? 17 : 12, 4, 3, 7, {40, 44, 60});
    FillRect(c, 7, 16, 18, 12, {232, 228, 210});
    for (int y = 19; y < 27; y += 3) FillRect(c, 9, y, flip ? 12 : 14, 1, {90, 90, 130});
    FillRect(c, 4, 26, 2, 2, {20, 20, 30});
    return Flat(c);
}

// Small scenes for the six episodes.
bk::Picture EpisodePicture(int episode) {
    Canvas c(48, 24, {0, 0, 0});
    auto sky = [&](Rgb top, Rgb bottom) {
        FillRect(c, 0, 0, 48, 24, [&](int, int y) { return Mix(top, bottom, y / 23.0f); });
    };
    switch (episode) {
        case 0:  // a cell window with bars
            sky({30, 36, 120}, {90, 90, 160});
            FillRect(c, 0, 0, 48, 24, [](int x, int y) {
                bool window = x >= 14 && x < 34 && y >= 4 && y < 20;
                return window ? Mix(Rgb{30, 40, 140}, Rgb{120, 110, 170}, y / 20.0f)
                              : Scale(Rgb{110, 108, 104}, 0.8f + 0.3f * HashUnit(std::uint32_t(x / 6), std::uint32_t(y / 4), 42));
            });
            for (int x = 16; x < 34; x += 4) FillRect(c, x, 4, 2, 16, {40, 40, 44});
            break;
        case 1:  // a bunker door
            FillRect(c, 0, 0, 48, 24, {100, 100, 96});
            FillRect(c, 12, 4, 24, 20, {70, 80, 84});
            for (int x = 12; x < 36; ++x)
                for (int y = 4; y < 7; ++y) c.Set(x, y, ((x + y) / 3) % 2 ? Rgb{220, 180, 30} : Rgb{20, 20, 20});
            FillRect(c, 23, 8, 2, 16, {30, 30, 30});
            break;
        case 2:  // a tower under the moon
            sky({0, 0, 60}, {40, 40, 140});
            FillEllipse(c, 36, 6, 4, 4, {240, 240, 220});
            FillRect(c, 10, 6, 10, 18, {16, 14, 26});
            for (int x = 10; x < 20; x += 3) FillRect(c, x, 4, 2, 2, {16, 14, 26});
            FillRect(c, 0, 18, 48, 6, {16, 14, 26});
            c.Set(14, 11, {255, 220, 80});
            break;
        case 3:  // a crypt: skulls in a niche
            FillRect(c, 0, 0, 48, 24, {60, 56, 52});
            FillEllipse(c, 24, 12, 14, 10, {20, 18, 16});
            for (int i = 0; i < 3; ++i) {
                float x = 15 + i * 9.0f;
                FillEllipse(c, x, 14, 3.5f, 3.5f, {220, 210, 180});
                c.Set(int(x) - 2, 14, {20, 18, 16});
                c.Set(int(x) + 1, 14, {20, 18, 16});
            }
            break;
        case 4:  // a war map with red arrows
            FillRect(c, 0, 0, 48, 24, [](int x, int y) { return Scale(Rgb{210, 186, 130}, 0.85f + 0.2f * HashUnit(std::uint32_t(x / 3), std::uint32_t(y / 3), 45)); });
            DrawLine(c, 6, 18, 20, 10, 2, {190, 30, 20});
            DrawLine(c, 20, 10, 36, 14, 2, {190, 30, 20});
            FillPolygon(c, {{36, 10}, {42, 15}, {35, 18}}, {190, 30, 20});
            FillRect(c, 26, 4, 3, 3, {30, 30, 30});
            break;
        default:  // the raven banner over flames
            FillRect(c, 0, 0, 48, 24, [](int, int y) { return Mix(Rgb{60, 0, 0}, Rgb{255, 140, 20}, y / 23.0f); });
            FillRect(c, 16, 0, 16, 20, {140, 20, 20});
            FillPolygon(c, {{16, 20}, {32, 20}, {24, 24}}, {140, 20, 20});
            FillEllipse(c, 24, 9, 5, 3, {20, 16, 16});
            FillEllipse(c, 24, 11, 2, 5, {20, 16, 16});
            break;
    }
    Bevel(c, 0, 0, 48, 24, 1, {220, 180, 90}, {90, 60, 20});
    return Painted(c);
}

bk::Picture Heading(const Fonts& fonts, const std::string& text) {
    Canvas c(48, 8, kMenuRed);
    Label(c, fonts[0], text, 0, 0, {255, 230, 110});
    return Flat(c);
}

// ---- the intermission, victory and high-score pictures -------------------------

Outfit Hero() {
    Outfit hero;
    hero.tunic = {150, 62, 40};
    hero.trousers = {84, 86, 96};
    hero.head = Headgear::bare;
    hero.hair = {96, 58, 28};
    hero.belt = {60, 40, 24};
    hero.gun = Gun::rifle;
    return hero;
}

// The hero from the chest up, breathing: the second frame has the chest
// and shoulders raised a little.
bk::Picture Portrait(bool breathIn) {
    const int w = 96, h = 96, k = 3;
    Canvas big(w * k, h * k, kIntermission);
    FillRect(big, 6 * k, 6 * k, (w - 12) * k, (h - 12) * k, [&](int x, int y) {
        float d = std::hypot(x - w * k / 2.0f, y - h * k * 0.35f) / (w * k);
        return Mix(Rgb{110, 90, 70}, Rgb{40, 30, 24}, std::min(1.0f, d * 1.6f));
    });
    Scene scene;
    Pose p = StandPose(Hold::carry);
    p.headTurn = 10;
    p.lean = breathIn ? -2.0f : 0.0f;
    AddHumanoid(scene, Hero(), p);
    if (breathIn) scene.Translate(0, {0, 0.5f, 0});
    Camera cam;
    cam.yaw = -18;
    cam.scale = k * 3.0f;
    cam.originX = w * k / 2.0f;
    cam.originY = h * k * 0.34f + 67 * cam.scale;
    RenderScene(scene, cam, big);
    Bevel(big, 0, 0, w * k, h * k, 2 * k, {200, 150, 70}, {70, 46, 20});
    Canvas c = Downsample(big, k);
    for (auto& o : c.opaque) o = 1;
    return Painted(c);
}

bk::Picture VictoryHero() {
    const int w = 72, h = 136, k = 3;
    Canvas big(w * k, h * k, kIntermission);
    Scene scene;
    Pose p = StandPose(Hold::cheer);
    p.hip[0] = -6;
    p.hip[1] = 8;
    AddHumanoid(scene, Hero(), p);
    Camera cam;
    cam.yaw = -12;
    cam.pitch = 4;
    cam.scale = k * 1.45f;
    cam.originX = w * k / 2.0f;
    cam.originY = h * k - 6.0f * k;
    RenderScene(scene, cam, big);
    Canvas c = Downsample(big, k);
    for (auto& o : c.opaque) o = 1;
    return Painted(c);
}

// Large letters of the intermission pages: font 0 at twice the size, gold
// with a dark outline, on the pages' brown.
bk::Picture BigLetter(const Fonts& fonts, char ch, int width) {
    Canvas c(width, 16, kIntermission);
    const bk::Font& f = fonts[0];
    int w = (f.widths[static_cast<unsigned char>(ch)] - 1) * 2;
    Letter(c, f, std::string(1, ch), (width - w) / 2, 1, 2, kGoldTop, kGoldBottom, {30, 14, 4}, 0);
    return Flat(c);
}

bk::Picture HighScoreTitle(const Fonts& fonts) {
    Canvas c = MenuBand(224, 48);
    // Laurel sprigs either side of the lettering.
    for (int side = 0; side < 2; ++side) {
        float cx = side ? 206 : 18, dir = side ? -1.0f : 1.0f;
        for (int i = 0; i < 5; ++i) {
            float y = 14 + i * 3.5f;
            FillEllipse(c, cx + dir * i * 1.5f, y, 3.5f, 1.6f, {60, 160, 50});
            FillEllipse(c, cx + dir * (i * 1.5f + 4), y + 1.5f, 3.0f, 1.4f, {40, 120, 40});
        }
    }
    CentredLetter(c, fonts[1], "HIGH SCORES", 12, 2, kGoldTop, kGoldBottom, {60, 10, 6});
    return Flat(c);
}

// ---- title screens ---------------------------------------------------------------

void NightSky(Canvas& c, int top, int bottom, std::uint32_t seed) {
    FillRect(c, 0, top, c.width, bottom - top, [&](int x, int y) {
        float t = float(y - top) / float(bottom - top);
        Rgb color = Mix(Rgb{0, 0, 40}, Rgb{30, 34, 130}, t * t);
        if (HashUnit(std::uint32_t(x), std::uint32_t(y), seed) > 0.994f && t < 0.8f) color = Rgb{230, 230, 255};
        return color;
    });
}

void CastleSilhouette(Canvas& c, int baseY, Rgb color, std::uint32_t seed) {
    Rng rng(seed);
    // Hill, then walls and towers with merlons and lit windows.
    for (int x = 0; x < c.width; ++x) {
        int hill = baseY - int(10 * std::sin(x * 0.012f + 1.2f) + 4 * std::sin(x * 0.05f));
        FillRect(c, x, hill, 1, c.height - hill, color);
    }
    int wallTop = baseY - 24;
    FillRect(c, 70, wallTop, 180, 26, color);
    for (int x = 70; x < 250; x += 6) FillRect(c, x, wallTop - 4, 3, 4, color);
    struct Tower {
        int x, w, h;
    };
    static const Tower kTowers[] = {{62, 18, 50}, {110, 14, 40}, {150, 24, 66}, {200, 14, 44}, {244, 18, 52}};
    for (const Tower& t : kTowers) {
        int top = baseY - t.h;
        FillRect(c, t.x, top, t.w, t.h, color);
        for (int x = t.x - 1; x < t.x + t.w + 1; x += 4) FillRect(c, x, top - 4, 2, 4, color);
        for (int win = 0; win < 3; ++win)
            if (rng.Unit() < 0.7f) FillRect(c, t.x + t.w / 2 - 1, top + 8 + win * 12, 2, 4, {250, 210, 90});
    }
    FillPolygon(c, {{150, float(baseY - 66)}, {174, float(baseY - 66)}, {162, float(baseY - 84)}}, color);  // the keep's roof
}

bk::Picture TitleUpper(const Fonts& fonts) {
    Canvas c(320, 100, kBlack);
    NightSky(c, 0, 100, 100);
    FillEllipse(c, 290, 56, 11, 11, {236, 236, 214});
    FillEllipse(c, 286, 53, 3, 2, {200, 200, 180});
    FillEllipse(c, 293, 60, 2, 2, {200, 200, 180});
    CastleSilhouette(c, 104, {10, 10, 26}, 7);
    // The name of the game, with "3D" in red beside it.
    int w = TextWidth(fonts[1], "BRACKMOOR", 3) + 8 + TextWidth(fonts[1], "3D", 3);
    int x = (320 - w) / 2;
    Letter(c, fonts[1], "BRACKMOOR", x, 14, 3, {255, 240, 150}, {210, 110, 20}, {40, 16, 4}, 2);
    Letter(c, fonts[1], "3D", x + TextWidth(fonts[1], "BRACKMOOR", 3) + 8, 14, 3, {255, 120, 90}, {160, 10, 10}, {40, 0, 0}, 2);
    return Painted(c);
}

bk::Picture TitleLower(const Fonts& fonts) {
    Canvas c(320, 100, kBlack);
    // The castle's gatehouse in torchlight, the hero before it.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 320; ++x) {
            int row = y / 10, col = (x + (row % 2) * 12) / 24;
            bool mortar = y % 10 == 0 || (x + (row % 2) * 12) % 24 == 0;
            float shade = 0.7f + 0.25f * HashUnit(std::uint32_t(col), std::uint32_t(row), 99);
            float light = 0;
            for (int tx : {92, 228}) light += std::max(0.0f, 1 - std::hypot(float(x - tx), y - 30.0f) / 90.0f);
            Rgb stone = Scale(Rgb{90, 84, 78}, (mortar ? 0.5f : shade) * (0.35f + 0.9f * light));
            c.At(x, y) = Add(stone, Scale(Rgb{90, 40, 0}, light * 0.5f));
        }
    // Gate with portcullis.
    FillRect(c, 124, 14, 72, 86, {10, 8, 8});
    FillEllipse(c, 160, 14, 36, 16, {10, 8, 8});
    for (int x = 128; x < 196; x += 8) FillRect(c, x, 4, 2, 96, {60, 56, 52});
    for (int y = 20; y < 100; y += 10) FillRect(c, 124, y, 72, 2, {60, 56, 52});
    for (int tx : {92, 228}) {
        FillRect(c, tx - 2, 30, 4, 12, {80, 50, 26});
        FillEllipse(c, float(tx), 25, 4, 7, {255, 170, 40});
        FillEllipse(c, float(tx), 27, 2, 4, {255, 240, 170});
    }
    // The hero, seen from behind in silhouette, facing the gate.
    Canvas figure(320 * 2, 100 * 2);
    Scene scene;
    Outfit hero = Hero();
    hero.tunic = hero.trousers = hero.skin = hero.hair = hero.boots = hero.belt = {20, 16, 14};
    hero.gunMetal = hero.gunWood = {20, 16, 14};
    AddHumanoid(scene, hero, StandPose(Hold::carry));
    Camera cam;
    cam.yaw = 180;
    cam.scale = 2 * 1.15f;
    cam.originX = 160 * 2;
    cam.originY = 100 * 2 - 1;
    RenderScene(scene, cam, figure);
    Canvas small = Downsample(figure, 2);
    Paste(c, small, 0, 0);
    Letter(c, fonts[0], "A Malvet & Co. game", 6, 88, 1, {200, 170, 110}, {150, 110, 60}, {10, 6, 2}, 0);
    return Painted(c);
}

bk::Picture SecondTitle(const Fonts& fonts) {
    Canvas c(320, 200, kBlack);
    FillRect(c, 0, 0, 320, 200, [](int x, int y) {
        float d = std::hypot(x - 160.0f, y - 90.0f) / 200.0f;
        return Mix(Rgb{110, 14, 10}, Rgb{20, 0, 0}, std::min(1.0f, d * 1.4f));
    });
    // The raven crest in a gold ring.
    FillEllipse(c, 160, 78, 44, 44, {200, 150, 50});
    FillEllipse(c, 160, 78, 40, 40, {90, 10, 8});
    for (int i = 0; i < 24; ++i) {
        float a = i * 3.14159f / 12;
        FillEllipse(c, 160 + std::cos(a) * 42, 78 + std::sin(a) * 42, 2, 2, {240, 200, 90});
    }
    {
        // Wings and body, as on the castle banners.
        std::vector<Point> wing = {{-2, -4}, {-8, -9}, {-15, -13}, {-20, -14}, {-18, -10}, {-21, -8}, {-17, -6},
                                   {-20, -3}, {-15, -2}, {-17, 1}, {-11, 1}, {-12, 4}, {-6, 3}, {-3, 5}};
        for (int side = -1; side <= 1; side += 2) {
            std::vector<Point> placed;
            for (const Point& p : wing) placed.push_back({160 + side * p.x * 1.6f, 76 + p.y * 1.6f});
            FillPolygon(c, placed, {16, 10, 10});
        }
        FillEllipse(c, 160, 79, 6.5f, 14, {16, 10, 10});
        FillEllipse(c, 160, 63, 5.5f, 5.5f, {16, 10, 10});
        FillPolygon(c, {{158, 62}, {150, 66}, {158, 66}}, {16, 10, 10});
        c.Set(161, 62, {255, 60, 30});
    }
    CentredLetter(c, fonts[1], "BRACKMOOR 3-D", 134, 2, kGoldTop, kGoldBottom, {30, 6, 4}, 2);
    CentredLetter(c, fonts[1], "The Deluxe Edition", 158, 1, {230, 220, 200}, {170, 150, 120}, {30, 6, 4}, 1);
    CentredLetter(c, fonts[0], "Coding by Drensk, Pallowen, KV and Malvet", 176, 1, {220, 180, 120}, {180, 130, 80}, {20, 4, 2}, 0);
    CentredLetter(c, fonts[0], "A Malvet & Co. production", 188, 1, {200, 160, 110}, {160, 120, 70}, {20, 4, 2}, 0);
    return Painted(c);
}

// ---- article frames and illustrations ----------------------------------------------

Rgb FrameWood(int x, int y) {
    float grain = 0.85f + 0.2f * std::sin(x * 0.35f + std::sin(y * 0.2f) * 3);
    return Scale(Rgb{110, 72, 40}, grain);
}

bk::Picture ArticleTop() {
    Canvas c(320, 8, kPage);
    FillRect(c, 0, 0, 320, 7, [](int x, int y) { return FrameWood(x, y); });
    FillRect(c, 0, 0, 320, 1, {170, 120, 70});
    FillRect(c, 0, 6, 320, 1, {50, 30, 16});
    for (int x = 20; x < 320; x += 40) FillRect(c, x, 2, 3, 3, {210, 170, 80});
    return Flat(c);
}

bk::Picture ArticleSide(bool right) {
    Canvas c(8, 176, kPage);
    int x0 = right ? 1 : 0;
    FillRect(c, x0, 0, 7, 170, [](int x, int y) { return FrameWood(y, x); });
    FillRect(c, right ? 1 : 6, 0, 1, 170, right ? Rgb{50, 30, 16} : Rgb{50, 30, 16});
    FillRect(c, right ? 7 : 0, 0, 1, 170, {170, 120, 70});
    // A brass cap where the side ends above the footer.
    FillRect(c, x0, 168, 7, 6, {200, 160, 70});
    FillRect(c, x0, 173, 7, 1, {110, 80, 30});
    return Flat(c);
}

bk::Picture ArticleBottom() {
    Canvas c(304, 24, kPage);
    FillRect(c, 0, 2, 304, 1, {110, 72, 40});  // a rule above the footer
    FillRect(c, 0, 17, 304, 7, [](int x, int y) { return FrameWood(x, y); });
    FillRect(c, 0, 17, 304, 1, {170, 120, 70});
    for (int x = 12; x < 304; x += 40) FillRect(c, x, 19, 3, 3, {210, 170, 80});
    return Flat(c);
}

// A bust of a figure against a plain background, for articles.
bk::Picture Bust(const Outfit& outfit, Rgb background, float yaw) {
    const int w = 64, h = 72, k = 3;
    Canvas big(w * k, h * k, background);
    Scene scene;
    AddHumanoid(scene, outfit, StandPose(Hold::carry));
    Camera cam;
    cam.yaw = yaw;
    cam.scale = k * 2.0f / outfit.scale;
    cam.originX = w * k / 2.0f;
    cam.originY = h * k * 0.3f + 67 * outfit.scale * cam.scale;
    RenderScene(scene, cam, big);
    Bevel(big, 0, 0, w * k, h * k, k, {200, 160, 80}, {80, 56, 20});
    Canvas c = Downsample(big, k);
    for (auto& o : c.opaque) o = 1;
    return Painted(c);
}

// Sprite-like scenes on a framed panel: `draw` fills the big canvas.
bk::Picture Panel(int w, int h, Rgb background, const std::function<void(Scene&)>& build, float scale, float originY,
                  float pitch = 20) {
    const int k = 3;
    Canvas big(w * k, h * k, background);
    Scene scene;
    build(scene);
    Camera cam;
    cam.pitch = pitch;
    cam.scale = k * scale;
    cam.originX = w * k / 2.0f;
    cam.originY = originY * k;
    RenderScene(scene, cam, big);
    Bevel(big, 0, 0, w * k, h * k, k, {200, 160, 80}, {80, 56, 20});
    Canvas c = Downsample(big, k);
    for (auto& o : c.opaque) o = 1;
    return Painted(c);
}

bk::Picture Ornament(int w, int h, Rgb background, std::uint32_t seed) {
    Canvas c(w, h, background);
    float cy = h / 2.0f;
    DrawLine(c, 2, cy, w - 3.0f, cy, 1, {210, 170, 70});
    FillPolygon(c, {{w / 2.0f - 4, cy}, {w / 2.0f, cy - 4}, {w / 2.0f + 4, cy}, {w / 2.0f, cy + 4}}, {220, 40, 30});
    Rng rng(seed);
    for (int side = -1; side <= 1; side += 2)
        FillEllipse(c, w / 2.0f + side * (w / 2.0f - 5), cy, 2.5f, 2.5f, rng.Unit() < 0.5f ? Rgb{210, 170, 70} : Rgb{180, 140, 50});
    return Flat(c);
}

// ---- tiles ---------------------------------------------------------------------

// Window frame pieces: 0 top-left, 1 top, 2 top-right, 3 left, 4 right,
// 5 bottom-left, 6 bottom, 7 bottom-right. The window inside is colour 15.
bk::Picture FrameTile(int piece) {
    Canvas c(8, 8, kWhite);
    // Which outer edges this piece has.
    bool top = piece <= 2, bottom = piece >= 5, left = piece == 0 || piece == 3 || piece == 5,
         right = piece == 2 || piece == 4 || piece == 7;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Distance from the nearest outer edge, and whether that edge
            // catches the light (top and left) or lies in shadow.
            int d = 99;
            bool lit = false;
            auto edge = [&](bool has, int distance, bool light) {
                if (has && distance < d) {
                    d = distance;
                    lit = light;
                }
            };
            edge(top, y, true);
            edge(left, x, true);
            edge(bottom, 7 - y, false);
            edge(right, 7 - x, false);
            Rgb color = kWhite;
            if (d == 0) color = {30, 24, 20};
            else if (d == 1) color = lit ? Rgb{236, 196, 116} : Rgb{116, 76, 34};
            else if (d <= 4) color = {172, 120, 56};
            else if (d == 5) color = lit ? Rgb{110, 70, 30} : Rgb{224, 184, 104};
            else if (d == 6) color = {40, 30, 20};
            c.At(x, y) = color;
        }
    return Flat(c);
}

bk::Picture PatternTile(int t) {
    Canvas c(8, 8, kBlack);
    static const Rgb kColours[8] = {{110, 108, 104}, {140, 56, 40}, {40, 46, 150}, {124, 82, 44},
                                    {80, 84, 92},   {40, 112, 112}, {150, 122, 84}, {60, 96, 40}};
    Rgb base = kColours[t % 8];
    int style = (t / 8) % 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool on = false;
            switch (style) {
                case 0: on = (x + y) % 2 == 0; break;
                case 1: on = y % 4 != 0 && (x + (y / 4) * 4) % 8 != 0; break;  // bricks
                case 2: on = x % 4 != 0 && y % 4 != 0; break;                  // tiles
                case 3: on = std::abs(x - 3) + std::abs(y - 3) < 4; break;     // diamond
                case 4: on = (x / 2 + y / 2) % 2 == 0; break;
                case 5: on = x == y || x == 7 - y; break;
                case 6: on = (x - 3.5f) * (x - 3.5f) + (y - 3.5f) * (y - 3.5f) < 10; break;
                default: on = y < 4; break;
            }
            c.At(x, y) = on ? Scale(base, 1.0f + 0.1f * ((x * 7 + y * 3) % 3)) : Scale(base, 0.45f);
        }
    return Flat(c);
}

}  // namespace

// ---- BuildPictures -----------------------------------------------------------------

std::array<std::optional<bk::Picture>, 147> BuildPictures(const std::array<bk::Font, 2>& fonts) {
    std::array<std::optional<bk::Picture>, 147> p;

    // Illustrations for the articles (no fixed use in the program).
    Outfit rifleman;
    rifleman.scale = 1.12f;
    rifleman.tunic = {136, 102, 60};
    rifleman.trousers = {98, 74, 44};
    rifleman.headColor = {92, 86, 62};
    Outfit gunner = rifleman;
    gunner.tunic = {118, 120, 124};
    gunner.armour = true;
    gunner.armourColor = {82, 86, 94};
    gunner.head = Headgear::visor;
    gunner.headColor = {70, 74, 82};
    gunner.gun = Gun::heavy;
    Outfit marksman = rifleman;
    marksman.tunic = {34, 84, 36};
    marksman.head = Headgear::hood;
    marksman.headColor = {40, 74, 36};
    marksman.gun = Gun::sniper;
    Outfit striker = rifleman;
    striker.tunic = {36, 42, 124};
    striker.head = Headgear::beret;
    striker.headColor = {176, 30, 28};
    striker.gun = Gun::smg;
    const Rgb parchment = kPage;  // the articles' page colour, so the illustrations sit on the page
    p[3] = Bust(Hero(), parchment, -20);
    p[4] = Bust(rifleman, parchment, 20);
    p[5] = Panel(64, 56, parchment, [](Scene& s) { AddHound(s, HoundFrame::walk0); }, 1.1f, 50, 8);
    p[6] = Bust(gunner, parchment, 20);
    p[7] = Bust(marksman, parchment, 20);
    p[8] = Bust(striker, parchment, 20);
    p[9] = Panel(96, 56, parchment, [](Scene& s) {
        // A gold cross, a chalice and a crown side by side.
        int gold = s.AddMaterial(Material({222, 176, 60}, 1.3f, 40));
        int ruby = s.AddMaterial(Material({210, 20, 34}, 1.3f, 40));
        s.Box({-26, 14, 0}, {}, {2.2f, 14, 1.6f}, gold);
        s.Box({-26, 20, 0}, {}, {8, 2.2f, 1.6f}, gold);
        s.Lathe({0, 0, 0}, {{0, 7}, {3, 2}, {10, 1.6f}, {13, 4}, {16, 7}, {23, 9}}, gold);
        s.Frustum({26, 0, 0}, {26, 9, 0}, 10, 11, gold);
        for (int i = 0; i < 6; ++i) {
            float a = i * 60 * 3.14159f / 180;
            s.Frustum({26 + std::cos(a) * 10.5f, 9, std::sin(a) * 10.5f}, {26 + std::cos(a) * 10.5f, 16, std::sin(a) * 10.5f}, 2, 0.4f, gold);
        }
        s.Sphere({26, 5, -11}, 1.8f, ruby);
    }, 1.3f, 46);
    p[10] = Panel(96, 48, parchment, [](Scene& s) {
        int white = s.AddMaterial(Material({232, 232, 228}, 0.4f));
        int green = s.AddMaterial(Material({30, 160, 70}, 0.3f));
        int plate = s.AddMaterial(Material({230, 230, 226}, 1.2f, 40));
        int roast = s.AddMaterial(Material({170, 96, 40}, 0.5f));
        s.Box({-18, 8, 0}, {}, {14, 8, 8}, white);
        s.Box({-18, 8, -8.1f}, {}, {2, 6, 0.3f}, green);
        s.Box({-18, 8, -8.1f}, {}, {6, 2, 0.3f}, green);
        s.Frustum({20, 0, 0}, {20, 1.5f, 0}, 14, 16, plate);
        s.Ellipsoid({20, 6, 0}, {}, {9, 5.5f, 7}, roast);
    }, 1.4f, 40);
    p[11] = Panel(64, 40, parchment, [](Scene& s) {
        int gold = s.AddMaterial(Material({236, 188, 60}, 1.3f, 40));
        int silver = s.AddMaterial(Material({200, 204, 214}, 1.3f, 40));
        for (int k = 0; k < 2; ++k) {
            float x = k ? 12.0f : -12.0f;
            int m = k ? silver : gold;
            s.Frustum({x, 20, 0}, {x, 20, -1.5f}, 5, 5, m);
            s.Limb({x, 15, -0.7f}, {x, 0, -0.7f}, 1.3f, 1.3f, m);
            s.Box({x + 2.4f, 2, -0.7f}, {}, {2, 1.2f, 0.8f}, m);
        }
    }, 1.5f, 36, 0);
    p[12] = Panel(112, 40, parchment, [](Scene& s) {
        AddGunModel(s, Gun::pistol, {-40, 18, 0}, {1, 0, 0}, {0, 1, 0}, 1.6f, {80, 82, 90}, {120, 76, 40});
        AddGunModel(s, Gun::smg, {-12, 18, 0}, {1, 0, 0}, {0, 1, 0}, 1.3f, {80, 82, 90}, {120, 76, 40});
        AddGunModel(s, Gun::gatling, {22, 18, 0}, {1, 0, 0}, {0, 1, 0}, 1.0f, {80, 82, 90}, {120, 76, 40});
    }, 1.0f, 36, 0);
    {
        Canvas c(128, 72, kBlack);
        NightSky(c, 0, 72, 13);
        FillEllipse(c, 100, 16, 7, 7, {236, 236, 214});
        Canvas castle(320, 72);
        CastleSilhouette(castle, 78, {10, 10, 26}, 13);
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 128; ++x)
                if (castle.IsOpaque(x + 96, y)) c.At(x, y) = castle.At(x + 96, y);
        Bevel(c, 0, 0, 128, 72, 1, {200, 160, 80}, {80, 56, 20});
        p[13] = Painted(c);
    }
    {
        Canvas c(96, 64, parchment);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x) c.At(x, y) = Scale(Rgb{222, 206, 170}, 0.85f + 0.2f * TileFractal(float(x), float(y), 128, 8, 3, 14));
        Rng rng(14);
        float yy = 20;
        for (int x = 6; x < 90; ++x) {
            yy = std::clamp(yy + rng.Between(-1.2f, 1.2f), 10.0f, 30.0f);
            for (int y = 4; y < int(yy); ++y) c.At(x, y) = {130, 160, 180};
        }
        DrawLine(c, 14, 52, 44, 38, 1, {150, 70, 50});
        DrawLine(c, 44, 38, 78, 48, 1, {150, 70, 50});
        DrawLine(c, 72, 42, 82, 52, 2, {190, 30, 20});
        DrawLine(c, 82, 42, 72, 52, 2, {190, 30, 20});
        Bevel(c, 0, 0, 96, 64, 1, {120, 90, 50}, {60, 40, 20});
        p[14] = Painted(c);
    }
    {
        Canvas c(48, 64, {80, 84, 90});
        FillRect(c, 6, 6, 36, 58, {86, 96, 110});
        Bevel(c, 6, 6, 36, 58, 2, {140, 150, 160}, {40, 44, 50});
        FillRect(c, 30, 30, 8, 12, {190, 150, 60});
        FillEllipse(c, 34, 34, 1.5f, 1.5f, {20, 16, 12});
        FillRect(c, 33, 35, 2, 4, {20, 16, 12});
        p[15] = Painted(c);
    }
    {
        Canvas c(48, 56, parchment);
        std::vector<Point> shield = {{6, 4}, {42, 4}, {42, 26}, {24, 52}, {6, 26}};
        FillPolygon(c, shield, {200, 160, 60});
        FillPolygon(c, {{9, 7}, {39, 7}, {39, 25}, {24, 48}, {9, 25}}, {150, 28, 24});
        FillEllipse(c, 24, 24, 3, 8, {20, 16, 16});
        FillEllipse(c, 24, 14, 3, 3, {20, 16, 16});
        FillPolygon(c, {{22, 18}, {10, 12}, {12, 20}}, {20, 16, 16});
        FillPolygon(c, {{26, 18}, {38, 12}, {36, 20}}, {20, 16, 16});
        p[16] = Painted(c);
    }
    for (int chunk : {21, 35, 48, 49, 53, 54}) p[chunk] = Ornament(32, 16, kMenuDark, std::uint32_t(chunk));

    // Article frame.
    p[17] = ArticleTop();
    p[18] = ArticleSide(false);
    p[19] = ArticleSide(true);
    p[20] = ArticleBottom();

    // Control panel.
    p[22] = BandTitle(fonts, 152, "OPTIONS");
    p[23] = Cursor(true);
    p[24] = Cursor(false);
    p[25] = Socket(false);
    p[26] = Socket(true);
    p[27] = SmallTitle(fonts, "Sound Effects");
    p[28] = SmallTitle(fonts, "Digitized Sound");
    p[29] = SmallTitle(fonts, "Music");
    p[30] = Footer(fonts);
    for (int d = 0; d < 4; ++d) p[31 + d] = DifficultyFace(d);
    p[36] = Disk(false);
    p[37] = Disk(true);
    p[38] = BandTitle(fonts, 160, "CONTROL");
    p[39] = BandTitle(fonts, 160, "CUSTOMIZE");
    p[40] = BandTitle(fonts, 200, "LOAD GAME");
    p[41] = BandTitle(fonts, 200, "SAVE GAME");
    for (int e = 0; e < 6; ++e) p[42 + e] = EpisodePicture(e);
    p[50] = Heading(fonts, "Floor");
    p[51] = Heading(fonts, "Name");
    p[52] = Heading(fonts, "Score");

    // Intermission and victory.
    p[55] = Portrait(false);
    p[96] = Portrait(true);
    p[56] = BigLetter(fonts, ':', 8);
    for (int d = 0; d < 10; ++d) p[57 + d] = BigLetter(fonts, char('0' + d), 16);
    p[67] = BigLetter(fonts, '%', 16);
    for (int l = 0; l < 26; ++l) p[68 + l] = BigLetter(fonts, char('A' + l), 16);
    p[94] = BigLetter(fonts, '!', 8);
    p[95] = BigLetter(fonts, '\'', 8);
    p[97] = VictoryHero();

    // Status bar and title screens.
    p[98] = StatusBar(fonts);
    p[99] = TitleLower(fonts);
    p[100] = TitleUpper(fonts);
    p[101] = SecondTitle(fonts);
    p[102] = HighScoreTitle(fonts);
    for (int w = 0; w < 4; ++w) p[103 + w] = BarWeapon(w);
    p[107] = KeyPicture(0);
    p[108] = KeyPicture(1);
    p[109] = KeyPicture(2);
    p[110] = BarDigit(fonts, -1);
    for (int d = 0; d < 10; ++d) p[111 + d] = BarDigit(fonts, d);
    static const int kGlances[3] = {0, -1, 1};
    for (int step = 0; step < 7; ++step)
        for (int v = 0; v < 3; ++v) p[121 + step * 3 + v] = StatusFacePicture(step, kGlances[v]);
    p[142] = SpecialFace(Expression::dead);
    p[143] = SpecialFace(Expression::grin);
    p[144] = SpecialFace(Expression::charred);
    p[145] = Paused(fonts);
    p[146] = Banner(fonts);
    return p;
}

std::vector<bk::Picture> BuildWindowTiles() {
    std::vector<bk::Picture> tiles;
    for (int t = 0; t < 8; ++t) tiles.push_back(FrameTile(t));
    for (int t = 8; t < 72; ++t) tiles.push_back(PatternTile(t - 8));
    return tiles;
}

}  // namespace stock::art
