// Golden views of the stock figures with the pistol in hand: a rifleman, a
// hound and a boss (the warlord) straight ahead at 1, 3 and 8 tiles down a
// plain stone hall built by the test, at the default view size with the
// status bar; and the play screen with each weapon in hand and in the bar,
// the machine gun also on its shot.
//
// Beside the pictures the tests measure what a player must see: from 3
// tiles on the whole figure stands above every weapon at rest (no pixel of
// it under the weapon, its feet above the weapon's top row), and every
// field the game draws on the status bar lies inside its box on the bar's
// art.
//
// Each image was looked at by a person before it was committed;
// BRACKMOOR_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/mapfile.h"
#include "frame/game.h"
#include "render/pictures.h"
#include "render/raycast.h"
#include "render/video.h"
#include "render/view.h"
#include "support/screen.h"
#include "world/level.h"
#include "world/statusbar.h"
#include "world/world.h"

#include "stock_views.h"

namespace {

using stockviews::StockViews;

// The hall: plain grey stone (wall code 1), 3 tiles wide and 14 long,
// running east along row 32 from column 20; the viewer stands in its west
// end facing east, a figure `distance` tiles ahead of it.
constexpr int kStone = 1;
constexpr int kHallWest = 20, kHallEast = 33, kHallRow = 32;
constexpr int kViewerColumn = kHallWest + 1;
constexpr std::uint16_t kFloorArea = 108;
constexpr std::uint16_t kStartEast = 20;

// Object-plane codes of the figures, each facing west, towards the viewer.
constexpr std::uint16_t kRiflemanFacingWest = 108 + 2;  // standing
constexpr std::uint16_t kHoundFacingWest = 138 + 2;     // hounds only patrol
constexpr std::uint16_t kWarlord = 214;

// Lays the hall into the loaded planes (over whatever floor was loaded) and
// builds the level from them, with `figure` in the object plane `distance`
// tiles east of the viewer, or nothing when figure is 0.
void BuildHall(std::uint16_t figure, int distance) {
    BeginNewGame(3, 0);
    startGameRequested = false;
    LoadLevelPlanes();
    std::fill(mapPlanes[0], mapPlanes[0] + 64 * 64, kStone);
    std::fill(mapPlanes[1], mapPlanes[1] + 64 * 64, 0);
    std::fill(mapPlanes[2], mapPlanes[2] + 64 * 64, 0);
    // The corner tiles carry the level's features: none, no shading.
    mapPlanes[0][0] = mapPlanes[0][63] = mapPlanes[0][63 * 64] = mapPlanes[0][63 * 64 + 63] = 0;
    for (int y = kHallRow - 1; y <= kHallRow + 1; ++y)
        for (int x = kHallWest; x <= kHallEast; ++x) mapPlanes[0][y * 64 + x] = kFloorArea;
    mapPlanes[1][kHallRow * 64 + kViewerColumn] = kStartEast;
    if (figure != 0) mapPlanes[1][kHallRow * 64 + kViewerColumn + distance] = figure;
    BuildLevelFromPlanes();
    BuildShadeTables();
    frameCounter = 0;
    playerObject->posX = ((kViewerColumn << 16) + 0x8000);
    playerObject->posY = ((kHallRow << 16) + 0x8000);
    playerObject->tileX = kViewerColumn;
    playerObject->tileY = kHallRow;
    playerObject->angleDeg = 0;
}

// A frame of the view window alone, as palette indices row by row.
struct ViewShot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

ViewShot ShootView(int weapon) {
    progress.weapon = weapon;
    progress.weaponFrame = 0;
    RenderFrame();
    const std::vector<std::uint8_t> screen = SurfacePixels(drawBuffer);
    ViewShot shot;
    shot.width = viewWidth;
    shot.height = viewHeight;
    for (int y = 0; y < viewHeight; ++y)
        for (int x = 0; x < viewWidth; ++x)
            shot.pixels.push_back(screen[static_cast<std::size_t>(viewTop + y) * drawBuffer->w + viewLeft + x]);
    return shot;
}

// The rows and the number of pixels where two shots differ.
struct Difference {
    int top = -1, bottom = -1, count = 0;
    std::vector<std::uint8_t> mask;
};

Difference Differ(const ViewShot& a, const ViewShot& b) {
    Difference d;
    d.mask.assign(a.pixels.size(), 0);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (a.At(x, y) == b.At(x, y)) continue;
            d.mask[static_cast<std::size_t>(y) * a.width + x] = 1;
            if (d.top < 0) d.top = y;
            d.bottom = y;
            ++d.count;
        }
    return d;
}

// From 3 tiles on, a figure straight ahead is seen whole over every weapon
// at rest, at each view size that shows the weapon differently (the
// default, the view over the whole width above the bar, the whole screen):
// none of its pixels is under the weapon and its top row lies above the
// weapon's. The views with the pistol at the default size are goldens.
TEST_F(StockViews, FiguresAheadAreSeenWholeAboveTheWeaponFromThreeTilesOn) {
    struct Figure {
        const char* name;
        std::uint16_t code;
    } figures[] = {
        {"rifleman", kRiflemanFacingWest},
        {"hound", kHoundFacingWest},
        {"warlord", kWarlord},
    };
    for (int size : {kDefaultViewSize, kStatusBarViewSize, kFullScreenViewSize}) {
        for (const Figure& figure : figures) {
            for (int distance : {1, 3, 8}) {
                const std::string name = std::string("stock_figure_") + figure.name + "_" + std::to_string(distance);
                SCOPED_TRACE(name + " at view size " + std::to_string(size));
                FillSurface(drawBuffer, 0);
                BuildHall(0, 0);
                NewViewSize(size);
                DrawGameScreen();
                const ViewShot empty = ShootView(-1);
                BuildHall(figure.code, distance);
                const ViewShot bare = ShootView(-1);
                const Difference body = Differ(empty, bare);
                ASSERT_GT(body.count, 0) << "the figure is not drawn";
                for (int weapon = 0; weapon < 4; ++weapon) {
                    SCOPED_TRACE("weapon " + std::to_string(weapon));
                    const Difference held = Differ(bare, ShootView(weapon));
                    ASSERT_GT(held.count, 0) << "the weapon is not drawn";
                    if (distance < 3) continue;
                    int hidden = 0;
                    for (std::size_t i = 0; i < body.mask.size(); ++i) hidden += body.mask[i] & held.mask[i];
                    EXPECT_LT(body.bottom, held.top) << "the figure's feet are not above the weapon";
                    EXPECT_EQ(hidden, 0) << "part of the figure is under the weapon";
                }
                if (size != kDefaultViewSize) continue;
                ShootView(1);
                ExpectGolden(name);
            }
        }
    }
}

// The play screen in the hall with each weapon in hand, in the bar beside
// full keys, and numbers that fill their fields; and the machine gun on its
// shot. All are goldens.
TEST_F(StockViews, ThePlayScreenWithEachWeapon) {
    struct Case {
        int weapon, frame;
        const char* name;
    } cases[] = {
        {0, 0, "stock_weapon_knife"},
        {1, 0, "stock_weapon_pistol"},
        {2, 0, "stock_weapon_machine_gun"},
        {2, 2, "stock_weapon_machine_gun_firing"},
        {3, 0, "stock_weapon_gatling_gun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillSurface(drawBuffer, 0);
        BuildHall(0, 0);
        NewViewSize(kDefaultViewSize);
        progress.floorIndex = 9;
        progress.score = 987654;
        progress.lives = 9;
        progress.health = 100;
        progress.ammo = 99;
        progress.beltAmmo = 200;
        progress.keys = 0b1111;
        progress.bestWeapon = progress.chosenWeapon = progress.weapon = c.weapon;
        DrawGameScreen();
        progress.weaponFrame = static_cast<std::int16_t>(c.frame);
        RenderFrame();
        ExpectGolden(c.name);
    }
}

// The bar's art and what the game draws on it. A field's box is found by
// walking out from the field's cell, along each of its rows and columns,
// over the box colour and over any lettering in the box, to the first grey
// of the box's rim or of the bar around it. Each walk along one side must
// end at the same place: lettering that crosses the box's rim (a sign
// drawn half over it) or a field that overlaps the rim makes the side
// ragged. The bar's art under every cell must be the plain box colour, and
// each weapon picture keeps its gun off its own edges, so that nothing the
// game draws in a field runs into the rim.
struct BarImage {
    std::vector<std::uint8_t> pixels;  // 320 x 40
    std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * 320 + x]; }
};

BarImage ShootBar() {
    const std::vector<std::uint8_t> screen = SurfacePixels(drawBuffer);
    BarImage bar;
    const int top = drawBuffer->h - 40;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 320; ++x) bar.pixels.push_back(screen[static_cast<std::size_t>(top + y) * drawBuffer->w + x]);
    return bar;
}

bool IsGrey(std::uint8_t index) {
    const auto& c = gamePalette[index];
    const int high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
    return high - low <= 24;
}

struct Cell {
    const char* field;
    int x, y, w, h;  // in the bar's pixels
};

// The cells of the fields where the game draws them: numbers of 8 x 16
// digits on line 16, the face, the four key slots, the weapon.
constexpr Cell kCells[] = {
    {"floor", 16, 16, 16, 16},   {"score", 48, 16, 48, 16},  {"lives", 112, 16, 8, 16},
    {"face", 136, 4, 24, 32},    {"health", 168, 16, 24, 16}, {"ammo", 208, 16, 24, 16},
    {"keys", 240, 4, 16, 32},    {"weapon", 256, 8, 48, 24},
};

// Walks from (x, y) by (dx, dy) while the pixel is the box colour or not
// grey; returns the first position that is a grey other than the box's.
int WalkToRim(const BarImage& art, std::uint8_t box, int x, int y, int dx, int dy) {
    while (x >= 0 && x < 320 && y >= 0 && y < 40) {
        const std::uint8_t p = art.At(x, y);
        if (p != box && IsGrey(p)) return dx != 0 ? x : y;
        x += dx;
        y += dy;
    }
    return dx != 0 ? x : y;
}

TEST_F(StockViews, EveryStatusFieldLiesInsideItsBox) {
    FillSurface(drawBuffer, 0);
    VH_DrawPictureAt(0, drawBuffer->h - 40, 98);
    const BarImage art = ShootBar();
    const std::uint8_t box = art.At(kCells[0].x, kCells[0].y);
    for (const Cell& cell : kCells) {
        SCOPED_TRACE(cell.field);
        int underCell = 0;
        for (int y = cell.y; y < cell.y + cell.h; ++y)
            for (int x = cell.x; x < cell.x + cell.w; ++x) underCell += art.At(x, y) != box;
        EXPECT_EQ(underCell, 0) << "the bar's art shows under the field";
        struct Side {
            const char* name;
            int dx, dy;
        } sides[] = {{"left", -1, 0}, {"right", 1, 0}, {"top", 0, -1}, {"bottom", 0, 1}};
        for (const Side& side : sides) {
            std::vector<int> ends;
            if (side.dx != 0) {
                const int from = side.dx < 0 ? cell.x : cell.x + cell.w - 1;
                for (int y = cell.y; y < cell.y + cell.h; ++y) ends.push_back(WalkToRim(art, box, from, y, side.dx, 0));
            } else {
                const int from = side.dy < 0 ? cell.y : cell.y + cell.h - 1;
                for (int x = cell.x; x < cell.x + cell.w; ++x) ends.push_back(WalkToRim(art, box, x, from, 0, side.dy));
            }
            const auto [nearest, farthest] = std::minmax_element(ends.begin(), ends.end());
            EXPECT_EQ(*nearest, *farthest) << "the box's " << side.name << " side is ragged: it ends between "
                                           << *nearest << " and " << *farthest;
        }
    }
    // The weapon pictures: the gun stays a pixel clear of the picture's
    // edges, on the box colour.
    for (int weapon = 0; weapon < 4; ++weapon) {
        SCOPED_TRACE("weapon picture " + std::to_string(weapon));
        SDL_Surface* picture = latchSurfaces[103 + weapon - 101];
        ASSERT_NE(picture, nullptr);
        const std::vector<std::uint8_t> pixels = SurfacePixels(picture);
        ASSERT_EQ(picture->w, 48);
        ASSERT_EQ(picture->h, 24);
        int gun = 0, onEdge = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 48; ++x) {
                if (pixels[static_cast<std::size_t>(y) * 48 + x] == box) continue;
                ++gun;
                onEdge += x == 0 || y == 0 || x == 47 || y == 23;
            }
        EXPECT_GT(gun, 200) << "the weapon picture is nearly empty";
        EXPECT_EQ(onEdge, 0) << "the gun runs into the picture's edge";
    }
}

}  // namespace
