// The stock art set: everything the game draws is there, in the sizes and
// places the screens need, the walls and sprites keep the rules the renderer
// relies on (tiling, darker vertical faces, eight distinct views, feet on the
// floor), the flat user-interface parts match the colours the game fills
// around them, the fonts hold every character, and the set comes out the
// same on every run. The PNG encoder of the previews is checked by decoding
// what it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "mkdata/art/art.h"
#include "mkdata/art/png.h"
#include "render/palette.h"
#include "support/png.h"
#include "support/program.h"

namespace {

using stock::ArtSet;

// One build shared by the tests that only read it (building takes a while
// under the sanitizers).
const ArtSet& Art() {
    static const ArtSet art = stock::BuildArt();
    return art;
}

float Luminance(int index) {
    const PaletteColor& c = gamePaletteColors[index];
    return 0.3f * c.red + 0.59f * c.green + 0.11f * c.blue;
}

// Brightness as the sum of the channels: it follows the palette's
// saturated blues and reds, which luminance hardly tells apart.
float Value(int index) {
    const PaletteColor& c = gamePaletteColors[index];
    return (c.red + c.green + c.blue) / 3.0f;
}

int OpaqueCount(const bk::SpriteImage& s) {
    return int(std::count_if(s.pixels.begin(), s.pixels.end(), [](std::int16_t p) { return p >= 0; }));
}

struct Extent {
    int left = 128, right = -1, top = 128, bottom = -1;
};
Extent ExtentOf(const bk::SpriteImage& s) {
    Extent e;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (s.pixels[y * 128 + x] >= 0) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}

// Share of pixels in which two shapes differ (coverage or colour).
float Difference(const bk::SpriteImage& a, const bk::SpriteImage& b) {
    int differ = 0, covered = 0;
    for (int i = 0; i < 128 * 128; ++i) {
        bool any = a.pixels[i] >= 0 || b.pixels[i] >= 0;
        covered += any;
        differ += any && a.pixels[i] != b.pixels[i];
    }
    return covered ? float(differ) / covered : 0.0f;
}

std::uint8_t Texel(const bk::WallTexture& page, int column, int row) { return page.texels[column * 128 + row]; }

// ---- page file art -------------------------------------------------------------

TEST(StockArt, HoldsEveryPageSpriteTileAndFontTheLayoutNames) {
    const ArtSet& art = Art();
    EXPECT_EQ(art.wallPages.size(), std::size_t(stock::kSpriteStartPage));
    EXPECT_EQ(stock::kDoorFirstPage + 8, stock::kSpriteStartPage);
    ASSERT_EQ(art.sprites.size(), std::size_t(stock::kSpriteCount));
    ASSERT_EQ(art.tiles.size(), 72u);
    for (const bk::Picture& tile : art.tiles) {
        EXPECT_EQ(tile.width, 8);
        EXPECT_EQ(tile.height, 8);
        EXPECT_EQ(tile.pixels.size(), 64u);
    }
    // Every sprite number is drawn, and drawn as more than a token mark.
    for (int s = 0; s < stock::kSpriteCount; ++s) EXPECT_GT(OpaqueCount(art.sprites[s]), 60) << "sprite " << s;
}

TEST(StockArt, VerticalWallFacesAreTheSameTextureDarker) {
    const ArtSet& art = Art();
    for (int code = 1; code <= 63; ++code) {
        const bk::WallTexture& light = art.wallPages[2 * (code - 1)];
        const bk::WallTexture& dark = art.wallPages[2 * (code - 1) + 1];
        // Mean brightness drops, and the two faces follow each other texel
        // by texel (the same picture, not another one).
        double sumL = 0, sumD = 0, sumLL = 0, sumDD = 0, sumLD = 0;
        const int n = 128 * 128;
        for (int i = 0; i < n; ++i) {
            double l = Value(light.texels[i]), d = Value(dark.texels[i]);
            sumL += l, sumD += d, sumLL += l * l, sumDD += d * d, sumLD += l * d;
        }
        double meanL = sumL / n, meanD = sumD / n;
        double cov = sumLD / n - meanL * meanD;
        double corr = cov / std::sqrt((sumLL / n - meanL * meanL) * (sumDD / n - meanD * meanD));
        EXPECT_LT(meanD, meanL * 0.85) << "code " << code;
        EXPECT_GT(meanD, meanL * 0.5) << "code " << code;
        EXPECT_GT(corr, 0.7) << "code " << code;
    }
}

// Columns are drawn one by one around the map: the seam between the last
// and the first column of a page must be no harder an edge than the page
// already has inside (plate joints and block edges are), so no new line
// appears where a texture repeats. Floor textures repeat in both
// directions, and the sky's sixteen pages form one band that closes on
// itself.
TEST(StockArt, TexturesRepeatWithoutSeams) {
    const ArtSet& art = Art();
    auto columnStep = [&](const bk::WallTexture& a, int ca, const bk::WallTexture& b, int cb) {
        double sum = 0;
        for (int r = 0; r < 128; ++r) sum += std::fabs(Luminance(Texel(a, ca, r)) - Luminance(Texel(b, cb, r)));
        return sum / 128;
    };
    auto rowStep = [&](const bk::WallTexture& p, int ra, int rb) {
        double sum = 0;
        for (int c = 0; c < 128; ++c) sum += std::fabs(Luminance(Texel(p, c, ra)) - Luminance(Texel(p, c, rb)));
        return sum / 128;
    };
    auto hardestColumnStep = [&](const bk::WallTexture& p) {
        double most = 0;
        for (int c = 0; c < 127; ++c) most = std::max(most, columnStep(p, c, p, c + 1));
        return most;
    };
    for (int page = 0; page < stock::kWallCodePages; ++page) {
        const bk::WallTexture& p = art.wallPages[page];
        EXPECT_LE(columnStep(p, 127, p, 0), hardestColumnStep(p) + 3) << "page " << page;
    }
    for (int page = stock::kFloorTextureFirstPage; page < stock::kFloorTextureFirstPage + stock::kFloorTexturePages; ++page) {
        const bk::WallTexture& p = art.wallPages[page];
        double hardestRow = 0;
        for (int r = 0; r < 127; ++r) hardestRow = std::max(hardestRow, rowStep(p, r, r + 1));
        EXPECT_LE(columnStep(p, 127, p, 0), hardestColumnStep(p) + 3) << "page " << page;
        EXPECT_LE(rowStep(p, 127, 0), hardestRow + 3) << "page " << page;
    }
    for (int k = 0; k < stock::kSkyPanoramaPages; ++k) {
        const bk::WallTexture& here = art.wallPages[stock::kSkyPanoramaFirstPage + k];
        const bk::WallTexture& next = art.wallPages[stock::kSkyPanoramaFirstPage + (k + 1) % stock::kSkyPanoramaPages];
        EXPECT_LE(columnStep(here, 127, next, 0), hardestColumnStep(here) + 3) << "sky page " << k;
    }
}

TEST(StockArt, DoorsAndTheExitSwitchCanBeToldApart) {
    const ArtSet& art = Art();
    auto differing = [&](int a, int b) {
        int n = 0;
        for (int i = 0; i < 128 * 128; ++i) n += art.wallPages[a].texels[i] != art.wallPages[b].texels[i];
        return n;
    };
    const int plain = stock::kDoorFirstPage, frame = plain + 2, elevator = plain + 4, locked = plain + 6;
    const int pairs[][2] = {{plain, frame}, {plain, elevator}, {plain, locked}, {elevator, locked}, {frame, elevator}};
    for (const auto& p : pairs) EXPECT_GT(differing(p[0], p[1]), 128 * 128 / 4) << p[0] << " / " << p[1];
    // Code 21 is the switch, code 22 the same switch thrown.
    EXPECT_GT(differing(2 * 20, 2 * 21), 100);
    EXPECT_LT(differing(2 * 20, 2 * 21), 128 * 128 / 4);
}

// ---- sprites -------------------------------------------------------------------

TEST(StockArt, RotatingStatesHaveEightDistinctViews) {
    const ArtSet& art = Art();
    // First sprite of every eight-view frame: the soldiers' watch and walk
    // frames, the hound's walk and the rocket in flight.
    const int bases[] = {50,  58,  66,  74,  82,  99,  107, 115, 123, 138, 146, 154, 162,
                         170, 187, 195, 203, 211, 219, 238, 246, 254, 262, 270, 370};
    for (int base : bases)
        for (int a = 0; a < 8; ++a)
            for (int b = a + 1; b < 8; ++b)
                EXPECT_GT(Difference(art.sprites[base + a], art.sprites[base + b]), 0.2f) << "views " << base + a << " and " << base + b;
}

TEST(StockArt, FiguresStandOnTheFloorAndThingsHangFromTheCeiling) {
    const ArtSet& art = Art();
    struct Case {
        int first, last;
        bool floor;  // on the floor (bottom row 127 or just above), else up at the ceiling
    };
    const Case cases[] = {
        {50, 89, true},     // rifleman watching and walking
        {99, 130, true},    // hound
        {138, 177, true},   // gunner
        {296, 299, true},   // warlord
        {2, 5, true},       // puddle, drum, table, lamp
        {22, 38, true},     // keys, bed, basket, food, medkit, clip, guns, treasure
        {436, 445, true},   // treasure, ammunition, the book
        {467, 473, true},   // tables
        {6, 7, false},      // chandelier, hanging skeleton
        {16, 17, false},    // ceiling light, pans
        {19, 20, false},    // cages
        {453, 453, false},  // lantern
    };
    for (const Case& c : cases)
        for (int s = c.first; s <= c.last; ++s) {
            Extent e = ExtentOf(art.sprites[s]);
            if (c.floor) EXPECT_GE(e.bottom, 122) << "sprite " << s;
            else EXPECT_EQ(e.top, 0) << "sprite " << s;
        }
}

// Figures at their true size: a sprite is drawn as tall as a wall, so a
// standing figure's front view fills most of its height (a man nearly as
// tall as the wall, a boss taller, a hound about half), feet on the bottom
// row, and nothing of any frame cut off at the grid's top or sides.
TEST(StockArt, FiguresFillTheSpriteAsTheirBuildSuggests) {
    const ArtSet& art = Art();
    struct Kind {
        const char* what;
        int front;            // the standing (or first walking) front view
        int lowest, highest;  // its opaque rows' span, in rows of 128
    };
    const Kind kinds[] = {
        {"rifleman", 50, 104, 116},  {"gunner", 138, 104, 118},   {"marksman", 187, 104, 116},
        {"striker", 238, 104, 116},  {"hound", 99, 52, 76},       {"phantom", 288, 96, 124},
        {"warlord", 296, 114, 127},  {"grenadier", 307, 112, 127}, {"flamer", 321, 112, 127},
        {"colossus", 334, 116, 127}, {"pilot", 345, 104, 124},    {"rocketeer", 360, 112, 127},
        {"overseer", 385, 112, 127}, {"bombardier", 396, 112, 127}, {"captain", 488, 108, 124},
        {"runner", 408, 96, 116},
    };
    for (const Kind& k : kinds) {
        const Extent e = ExtentOf(art.sprites[k.front]);
        const int span = e.bottom - e.top + 1;
        EXPECT_GE(span, k.lowest) << k.what << " (sprite " << k.front << ") stands " << span << " rows tall";
        EXPECT_LE(span, k.highest) << k.what << " (sprite " << k.front << ") stands " << span << " rows tall";
        if (std::string(k.what) != "phantom") {
            EXPECT_EQ(e.bottom, 127) << k.what << ": feet off the bottom row";
        }
    }
    // Every frame of the actors, from the rifleman to the last boss and the
    // runner of the victory.
    const std::pair<int, int> actors[] = {{50, 369}, {385, 415}, {488, 498}};
    for (const auto& [first, last] : actors)
        for (int s = first; s <= last; ++s) {
            const Extent e = ExtentOf(art.sprites[s]);
            EXPECT_GT(e.top, 0) << "sprite " << s << " is cut off at the top";
            EXPECT_GT(e.left, 0) << "sprite " << s << " is cut off at the left";
            EXPECT_LT(e.right, 127) << "sprite " << s << " is cut off at the right";
        }
}

// The weapon is drawn over the view's middle square, full height, in a view
// that is usually wider: it must stand on the bottom edge, keep clear of
// the square's sides (an arm running off a side would end in mid-air), and
// be held low, not reach up the middle of the view.
TEST(StockArt, WeaponsAreHeldLowOnTheBottomEdgeOfTheView) {
    const ArtSet& art = Art();
    for (int weapon = 0; weapon < 4; ++weapon) {
        int first = 416 + 5 * weapon;
        for (int f = 0; f < 5; ++f) {
            const bk::SpriteImage& s = art.sprites[first + f];
            Extent e = ExtentOf(s);
            EXPECT_EQ(e.bottom, 127) << "sprite " << first + f;
            EXPECT_GT(e.left, 0) << "sprite " << first + f;
            EXPECT_LT(e.right, 127) << "sprite " << first + f;
            EXPECT_LT(std::abs((e.left + e.right) / 2 - 64), 20) << "sprite " << first + f;
            EXPECT_GT(Difference(art.sprites[first], s), f == 0 ? -1.0f : 0.05f) << "sprite " << first + f;
        }
        const bk::SpriteImage& rest = art.sprites[first];
        int below = 0;
        for (int i = 64 * 128; i < 128 * 128; ++i) below += rest.pixels[i] >= 0;
        EXPECT_GE(below, OpaqueCount(rest) * 9 / 10) << "weapon " << weapon;
    }
}

// A gun flashes on exactly the frames that shoot (the gatling gun fires
// on its third frame too; the machine gun's third frame only loops back
// to the shot): a burst of the brightest palette colours that the resting
// frame lacks.
TEST(StockArt, GunsFlashOnTheFramesThatShoot) {
    const ArtSet& art = Art();
    auto bright = [&](int s) {
        int n = 0;
        for (std::int16_t p : art.sprites[s].pixels) n += p >= 0 && Luminance(p) > 215;
        return n;
    };
    struct Case {
        int weapon;
        bool shoots[5];
    };
    const Case cases[] = {
        {1, {false, false, true, false, false}},  // pistol
        {2, {false, false, true, false, false}},  // machine gun
        {3, {false, false, true, true, false}},   // gatling gun
    };
    for (const Case& c : cases) {
        int first = 416 + 5 * c.weapon;
        for (int f = 1; f < 5; ++f) {
            if (c.shoots[f]) EXPECT_GT(bright(first + f), bright(first) + 40) << "sprite " << first + f;
            else EXPECT_LE(bright(first + f), bright(first) + 10) << "sprite " << first + f;
        }
    }
}

TEST(StockArt, SignsAreLetteringAcrossTheView) {
    const ArtSet& art = Art();
    EXPECT_LT(ExtentOf(art.sprites[0]).bottom, 64);
    EXPECT_LT(ExtentOf(art.sprites[1]).bottom, 96);
}

// ---- pictures ------------------------------------------------------------------

TEST(StockArt, EveryPictureFitsWhereTheScreensDrawIt) {
    const ArtSet& art = Art();
    for (int chunk = 3; chunk <= 146; ++chunk) {
        ASSERT_TRUE(art.pictures[chunk].has_value()) << "picture " << chunk;
        const bk::Picture& p = *art.pictures[chunk];
        EXPECT_GT(p.width, 0) << chunk;
        EXPECT_GT(p.height, 0) << chunk;
        EXPECT_EQ(p.width % 4, 0) << "picture " << chunk;
        EXPECT_EQ(p.pixels.size(), std::size_t(p.width) * p.height) << chunk;
        EXPECT_LE(p.width, 320) << chunk;
        EXPECT_LE(p.height, 200) << chunk;
    }
    struct Exact {
        int first, last, width, height;
    };
    const Exact exact[] = {{98, 98, 320, 40},   {146, 146, 224, 48}, {101, 101, 320, 200}, {103, 106, 48, 24},
                           {107, 120, 8, 16},   {121, 144, 24, 32},  {57, 93, 16, 16},     {56, 56, 8, 16},
                           {94, 95, 8, 16},     {17, 17, 320, 8},    {18, 19, 8, 176},     {20, 20, 304, 24}};
    for (const Exact& e : exact)
        for (int chunk = e.first; chunk <= e.last; ++chunk) {
            EXPECT_EQ(art.pictures[chunk]->width, e.width) << "picture " << chunk;
            EXPECT_EQ(art.pictures[chunk]->height, e.height) << "picture " << chunk;
        }
    // Pictures drawn at fixed places on a 320 x 200 screen (and 20 lines
    // lower on a 240-line one for the title pictures).
    struct Placed {
        int chunk, x, y, screenHeight;
    };
    const Placed placed[] = {{22, 84, 0, 200},    {27, 100, 0, 200},   {28, 100, 65, 200},  {29, 100, 130, 200},
                             {30, 112, 184, 200}, {30, 112, 224, 240}, {31, 235, 107, 200}, {34, 235, 107, 200},
                             {36, 104, 85, 200},  {38, 80, 0, 200},    {39, 80, 0, 200},    {40, 60, 0, 200},
                             {41, 60, 0, 200},    {47, 42, 153, 200},  {50, 160, 68, 200},  {51, 32, 68, 200},
                             {52, 224, 68, 200},  {55, 0, 16, 200},    {96, 0, 16, 200},    {97, 8, 4, 200},
                             {99, 0, 100, 200},   {99, 0, 120, 240},   {100, 0, 0, 200},    {100, 0, 20, 240},
                             {102, 48, 0, 200},   {145, 128, 64, 200}};
    for (const Placed& p : placed) {
        const bk::Picture& pic = *art.pictures[p.chunk];
        EXPECT_LE(p.x + pic.width, 320) << "picture " << p.chunk;
        EXPECT_LE(p.y + pic.height, p.screenHeight) << "picture " << p.chunk;
    }
    // The intermission portrait stays clear of the ratio lines (kill ratio
    // from x 72 at y 112) and the episode pictures of the texts beside them.
    const bk::Picture& portrait = *art.pictures[55];
    EXPECT_TRUE(16 + portrait.height <= 112 || portrait.width <= 72);
    EXPECT_LE(art.pictures[55]->width, 104);
    EXPECT_LE(42 + art.pictures[42]->width, 98);
}

// The game fills colours of its own around and under some pictures; those
// pictures carry the same palette entries at their edges, so no seam shows.
TEST(StockArt, FlatPicturesMatchTheColoursTheGameDrawsAroundThem) {
    const ArtSet& art = Art();
    auto at = [&](int chunk, int x, int y) { return int(art.pictures[chunk]->pixels[y * art.pictures[chunk]->width + x]); };
    // Menu titles on the band across the top: colour 41, black, line 44.
    for (int chunk : {22, 38, 39, 40, 41, 102}) {
        EXPECT_EQ(at(chunk, 0, 0), 41) << chunk;
        EXPECT_EQ(at(chunk, 0, 11), 0) << chunk;
        EXPECT_EQ(at(chunk, 0, 32), 44) << chunk;
        EXPECT_EQ(at(chunk, 0, 36), 41) << chunk;
    }
    // The cursor is erased by a bar of colour 45; the boxes sit on it too.
    for (int chunk : {23, 24, 25, 26})
        for (auto [x, y] : {std::pair{0, 0}, std::pair{0, 15 * (chunk < 25) + 11 * (chunk >= 25)}}) EXPECT_EQ(at(chunk, x, y), 45) << chunk;
    for (int chunk : {27, 28, 29, 30}) EXPECT_EQ(at(chunk, 0, 0), 41) << chunk;
    // Digits, keys and weapons are drawn into the status bar's boxes: their
    // background is the box colour the bar itself shows there.
    int box = at(98, 50, 20);
    EXPECT_EQ(at(98, 20, 30), box);
    EXPECT_EQ(at(98, 250, 6), box);
    for (int chunk = 110; chunk <= 120; ++chunk) EXPECT_EQ(at(chunk, 0, 0), box) << chunk;
    for (int chunk : {107, 108, 109}) EXPECT_EQ(at(chunk, 0, 0), box) << chunk;
    for (int chunk = 103; chunk <= 106; ++chunk) EXPECT_EQ(at(chunk, 0, 0), box) << chunk;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 16; ++y) EXPECT_EQ(at(110, x, y), box);  // the blank digit is blank
    // Large letters stand on the intermission pages' colour 127; the article
    // frame's page side is the page colour 17; window tiles 0..7 frame the
    // white (15) inside of a window.
    for (int chunk = 56; chunk <= 95; ++chunk) EXPECT_EQ(at(chunk, 0, 0), 127) << chunk;
    EXPECT_EQ(at(20, 100, 8), 17);
    EXPECT_EQ(art.tiles[0].pixels[7 * 8 + 7], 15);
    EXPECT_EQ(art.tiles[1].pixels[7 * 8 + 3], 15);
    EXPECT_EQ(art.tiles[7].pixels[0], 15);
}

TEST(StockArt, DigitsLettersAndFacesAreAllDifferent) {
    const ArtSet& art = Art();
    auto distinct = [&](int first, int last) {
        std::set<std::vector<std::uint8_t>> seen;
        for (int chunk = first; chunk <= last; ++chunk) seen.insert(art.pictures[chunk]->pixels);
        return int(seen.size()) == last - first + 1;
    };
    EXPECT_TRUE(distinct(57, 93));    // large digits, "%" and letters
    EXPECT_TRUE(distinct(110, 120));  // status bar digits
    EXPECT_TRUE(distinct(121, 144));  // faces
    EXPECT_TRUE(distinct(31, 34));    // difficulty faces
    EXPECT_TRUE(distinct(42, 47));    // episodes
}

TEST(StockArt, TheFaceGetsBloodierAsHealthFalls) {
    const ArtSet& art = Art();
    auto blood = [&](int chunk) {
        int n = 0;
        for (std::uint8_t p : art.pictures[chunk]->pixels) {
            const PaletteColor& c = gamePaletteColors[p];
            n += c.red > 100 && c.green < 40 && c.blue < 40;
        }
        return n;
    };
    for (int variant = 0; variant < 3; ++variant) {
        EXPECT_EQ(blood(121 + variant), 0) << "a healthy face shows no blood";
        for (int step = 1; step < 7; ++step)
            EXPECT_GE(blood(121 + 3 * step + variant), blood(121 + 3 * (step - 1) + variant)) << "step " << step;
        EXPECT_GT(blood(121 + 18 + variant), blood(121 + 3 + variant) + 20);
    }
}

// ---- fonts ---------------------------------------------------------------------

TEST(StockArt, FontsHoldEveryPrintableCharacterTheCursorAndTheScoreDigits) {
    const ArtSet& art = Art();
    for (int f = 0; f < 2; ++f) {
        const bk::Font& font = art.fonts[f];
        ASSERT_GT(font.height, 0);
        EXPECT_LE(font.height, f == 0 ? 10 : 12);  // article rows are 10 apart, menu items 13
        std::vector<int> codes;
        for (int c = 32; c <= 126; ++c) codes.push_back(c);
        if (f == 0) {
            codes.push_back(128);
            for (int c = 129; c <= 138; ++c) codes.push_back(c);
        }
        for (int c : codes) {
            ASSERT_GT(font.widths[c], 0) << "font " << f << " char " << c;
            ASSERT_EQ(font.glyphs[c].size(), std::size_t(font.widths[c]) * font.height) << "font " << f << " char " << c;
            bool inked = std::any_of(font.glyphs[c].begin(), font.glyphs[c].end(), [](std::uint8_t b) { return b != 0; });
            EXPECT_EQ(inked, c != ' ') << "font " << f << " char " << c;
        }
        for (int c = 0; c < 32; ++c) EXPECT_EQ(font.widths[c], 0) << "font " << f << " char " << c;
    }
    // The two digit sets of font 0 are not the same glyphs, and no two
    // digits look alike.
    const bk::Font& small = art.fonts[0];
    std::set<std::vector<std::uint8_t>> digits;
    for (int d = 0; d < 10; ++d) {
        EXPECT_NE(small.glyphs['0' + d], small.glyphs[129 + d]);
        digits.insert(small.glyphs['0' + d]);
        digits.insert(small.glyphs[129 + d]);
    }
    EXPECT_EQ(digits.size(), 20u);
}

// ---- determinism and previews -------------------------------------------------

TEST(StockArt, ComesOutTheSameOnEveryRun) {
    const ArtSet& first = Art();
    const ArtSet second = stock::BuildArt();
    for (std::size_t i = 0; i < first.wallPages.size(); ++i) ASSERT_EQ(first.wallPages[i].texels, second.wallPages[i].texels) << "page " << i;
    for (std::size_t i = 0; i < first.sprites.size(); ++i) ASSERT_EQ(first.sprites[i].pixels, second.sprites[i].pixels) << "sprite " << i;
    for (std::size_t i = 0; i < first.pictures.size(); ++i) {
        ASSERT_EQ(first.pictures[i].has_value(), second.pictures[i].has_value());
        if (first.pictures[i]) {
            ASSERT_EQ(first.pictures[i]->pixels, second.pictures[i]->pixels) << "picture " << i;
        }
    }
    for (int f = 0; f < 2; ++f) {
        ASSERT_EQ(first.fonts[f].widths, second.fonts[f].widths);
        ASSERT_EQ(first.fonts[f].glyphs, second.fonts[f].glyphs);
    }
    for (std::size_t i = 0; i < first.tiles.size(); ++i) ASSERT_EQ(first.tiles[i].pixels, second.tiles[i].pixels);
}

// The preview's bytes read back through libpng, which checks the signature,
// every chunk's CRC and the compressed stream's checksum on the way.
RgbImage DecodePreview(const std::vector<std::uint8_t>& bytes) {
    RgbImage image;
    EXPECT_TRUE(DecodeRgbPng(bytes, &image));
    return image;
}

TEST(ArtPreviewPng, EncodesPixelsExactlyAcrossStoredBlocks) {
    // A single pixel, a small image, and one whose rows run past one stored
    // block (65535 bytes) and end in a short last block.
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{1, 1}, Case{7, 5}, Case{300, 80}}) {
        std::vector<std::uint8_t> rgb(std::size_t(c.width) * c.height * 3);
        for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint8_t(i * 37 + i / 7);
        const RgbImage back = DecodePreview(stock::art::EncodePng(c.width, c.height, rgb));
        EXPECT_EQ(back.width, c.width);
        EXPECT_EQ(back.height, c.height);
        EXPECT_EQ(back.rgb, rgb) << c.width << "x" << c.height;
    }
}

TEST(ArtPreviewPng, WritesSheetsAndPicturesInThePaletteColours) {
    ScratchDir dir;
    stock::WriteArtPreviews(Art(), dir.path());
    for (const char* name : {"walls.png", "sky-floors-doors.png", "sprites-000.png", "sprites-448.png", "font-0.png", "font-1.png",
                             "tiles.png", "status-bar-mock-up.png", "window-mock-up.png", "picture-003.png", "picture-146.png"})
        EXPECT_TRUE(dir.Exists(name)) << name;
    // The status bar preview is the picture at twice its size.
    std::string bytes = dir.Read("picture-098.png");
    const RgbImage preview = DecodePreview(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_EQ(preview.width, 640);
    ASSERT_EQ(preview.height, 80);
    const std::vector<std::uint8_t>& rgb = preview.rgb;
    const bk::Picture& bar = *Art().pictures[98];
    for (int y = 0; y < 40; y += 7)
        for (int x = 0; x < 320; x += 13) {
            const PaletteColor& c = gamePaletteColors[bar.pixels[y * 320 + x]];
            std::size_t i = (std::size_t(2 * y + 1) * 640 + 2 * x + 1) * 3;
            EXPECT_EQ(rgb[i], c.red);
            EXPECT_EQ(rgb[i + 1], c.green);
            EXPECT_EQ(rgb[i + 2], c.blue);
        }
}

}  // namespace
