// The wall ray caster and the frame of the 3D view.
//
// Owns the per-frame view state, the per-ray and post state, the frame-rate
// counter and the dissolve request. The play loop calls RenderFrame once a
// frame; the game loop and the death replay set dissolveNext; sprites,
// planes and skies read the view state that RenderFrame leaves behind.
//
// Sections: state; the frame; casting (set-up, the stepping, doors,
// push-walls, the map edge); hit routines; posts.
//
// Everything per frame is integer fixed point and allocates nothing. A post
// is only drawn once the next column's ray has ended, because a column that
// continues the same wall face may reuse the pending post's height.
#include "render/raycast.h"

#include <algorithm>
#include <cstring>

#include "base/clock.h"
#include "data/pagefile.h"
#include "frame/playloop.h"
#include "platform/input.h"
#include "render/cloudsky.h"
#include "render/parallax.h"
#include "render/pictures.h"
#include "render/planes.h"
#include "render/shade.h"
#include "render/sprites.h"
#include "render/starsky.h"
#include "render/video.h"
#include "render/view.h"
#include "render/weather.h"
#include "ui/text.h"
#include "world/pushwall.h"
#include "world/statusbar.h"
#include "world/world.h"

// State -------------------------------------------------------------------------------------

std::int16_t eyeAngle = 0;
std::int32_t eyeSin = 0, eyeCos = 0;
std::int32_t eyeX = 0, eyeY = 0;
std::int16_t eyeTileX = 0, eyeTileY = 0;
std::int16_t centreFineAngle = 0;
std::int32_t fracToEast = 0, fracToWest = 0, fracToSouth = 0, fracToNorth = 0;
std::int32_t lowestWallHeight = 0;
std::uint8_t* viewBuffer = nullptr;
std::int32_t viewPitch = 0;

std::int32_t rayColumn = 0;
std::int16_t rayTileX = 0, rayTileY = 0;
std::int16_t tileStepX = 0, tileStepY = 0;
std::int32_t xCross = 0, yCross = 0;
std::uint16_t xCell = 0, yCell = 0;
std::uint16_t hitCode = 0;
std::int32_t pushShift = 0;

std::int32_t pendingX = 0;
const std::uint8_t* pendingColumn = nullptr;
std::int32_t prevSide = kNoSide;
std::int32_t prevIntercept = 0;
std::uint16_t prevTileHit = 0;
std::int32_t prevTexOffset = 0;

bool frameRateShown = false;
std::int32_t frameRateValue = 0;
std::int32_t frameRateFrames = 0;
std::int32_t frameRateTics = 0;
bool dissolveNext = false;

namespace {

constexpr std::int32_t kTile = 0x10000;
constexpr std::int32_t kMapExtent = kMapSize * kTile;
constexpr std::uint8_t kMovingPushWall = 64;
constexpr std::uint8_t kDoorSideBit = 0x40;
constexpr std::uint8_t kDoorBit = 0x80;
constexpr int kTexels = 128;
constexpr std::int32_t kLastTexOffset = 0x3F80;  // (128 - 1) * 128
constexpr std::int32_t kWallPageBytes = kTexels * kTexels;

// Sums of positions that may come from a saved game wrap instead of
// overflowing.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
// (k * slope) >> 6 without the 32-bit overflow that near-grid-parallel
// slopes would cause.
std::int32_t SixtyFourths(std::int32_t k, std::int32_t slope) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(k) * slope) >> 6);
}

// The tile a ray came from, for the door-frame test; a position off the map
// is no door.
bool IsDoorTile(int x, int y) {
    return TileInMap(x, y) && (tileMap[x][y] & kDoorBit) != 0;
}

// The door a door code names. Saved games hold the tile map as stored, so
// the number is kept inside the door list whatever the code.
int DoorOfCode(std::uint16_t code) { return code & (kMaxDoors - 1); }

// The per-ray slopes, set by the quadrant set-up of each column.
std::int32_t xSlope = 0, ySlope = 0;

}  // namespace

// An empty or short page (a data set may leave a texture out) is drawn as
// black rather than read past its end; a page beyond the file ends the
// program.
const std::uint8_t* WallTexels(std::int32_t page) {
    static const std::uint8_t blankPage[kWallPageBytes] = {};
    const std::uint8_t* texels = PM_GetPage(page);
    if (PM_GetPageSize(page) < static_cast<std::uint32_t>(kWallPageBytes)) return blankPage;
    return texels;
}

// The frame -----------------------------------------------------------------------------------

void PlaceEye(std::int32_t x, std::int32_t y, int angleDeg) {
    const int angle = ((angleDeg % 360) + 360) % 360;
    eyeAngle = static_cast<std::int16_t>(angle);
    eyeSin = sineByDegree[angle];
    eyeCos = cosineByDegree[angle];
    centreFineAngle = static_cast<std::int16_t>(angle * 10);
    eyeX = x;
    eyeY = y;
    eyeTileX = static_cast<std::int16_t>(x >> 16);
    eyeTileY = static_cast<std::int16_t>(y >> 16);
    fracToEast = kTile - (x & 0xFFFF);
    fracToWest = x & 0xFFFF;
    fracToSouth = kTile - (y & 0xFFFF);
    fracToNorth = y & 0xFFFF;
}

namespace {

// The message goes in the top-left corner of the view, 8 art pixels in and
// 2 down: at (8, 2) when the view fills the screen. Over a smaller view it
// moves with the view's corner (the first art pixel wholly inside it), so
// that the border drawn after it never covers it; whatever of a long
// message runs past a small view is cut off by that border.
void DrawMessageLine() {
    messageTics -= frameTics;
    US_SetColors(15, 0);
    fontNumber = 0;
    const std::int32_t s = static_cast<std::int32_t>(scaleFactor);
    printX = static_cast<std::uint16_t>((viewLeft + s - 1) / s + 8);
    printY = static_cast<std::uint16_t>((viewTop + s - 1) / s + 2);
    // The text may come from a saved game: it is printed from a copy that is
    // sure to end.
    char text[sizeof progress.messageText];
    std::memcpy(text, progress.messageText, sizeof text);
    text[sizeof text - 1] = '\0';
    US_Print(text);
}

void DrawFrameRate() {
    US_SetColors(7, 127);
    fontNumber = 0;
    printX = 4;
    printY = 1;
    VH_Bar(0, 0, 50, 10, borderColour);
    US_PrintUnsigned(static_cast<std::uint32_t>(frameRateValue));
    US_Print(" fps");
}

void CountFrame() {
    ++frameRateFrames;
    frameRateTics += frameTics;
    // 35 tics is half a second: the value is frames per second, refreshed
    // twice a second.
    if (frameRateTics > 35) {
        frameRateTics -= 35;
        frameRateValue = frameRateFrames * 2;
        frameRateFrames = 0;
    }
}

}  // namespace

void DrawView() {
    std::memset(visibleTiles, 0, sizeof visibleTiles);
    const ActorObject& player = *playerObject;
    if (player.tileX < kMapSize && player.tileY < kMapSize) visibleTiles[player.tileX][player.tileY] = 1;

    // The draw buffer is a software surface, so the lock cannot fail; if it
    // ever did there would be nothing to draw into.
    std::uint8_t* pixels = VL_LockPixels(drawBuffer);
    if (pixels == nullptr) return;
    // The window's offset is taken with the buffer's own pitch, which is the
    // screen width whenever that is a multiple of 4.
    viewPitch = drawBuffer->pitch;
    viewBuffer = pixels + static_cast<std::ptrdiff_t>(viewTop) * viewPitch + viewLeft;

    // The view point lies eyeSetback behind the player (y grows south).
    const int angle = ((player.angleDeg % 360) + 360) % 360;
    const std::int32_t sine = sineByDegree[angle];
    const std::int32_t cosine = cosineByDegree[angle];
    PlaceEye(WrapSub(player.posX, FixedMul(eyeSetback, cosine)),
             WrapAdd(player.posY, FixedMul(eyeSetback, sine)), angle);

    DrawFlatFloorCeiling();
    if ((levelFeatureFlags & kStarSkyFeature) != 0) DrawStarSky(viewBuffer, viewPitch);

    prevSide = kNoSide;
    lowestWallHeight = viewHeight;
    CastWalls();
    DrawWallPost();

    // The skies are seen above the walls only; the textured planes go over
    // whatever lies below and above them, sky included, where a cell has a
    // ceiling of its own.
    if ((levelFeatureFlags & kParallaxSkyFeature) != 0) DrawParallaxSky(viewBuffer, viewPitch);
    if ((levelFeatureFlags & kCloudSkyFeature) != 0) DrawCloudSky(viewBuffer, viewPitch, lowestWallHeight);
    DrawTexturedFloorCeiling(viewBuffer, viewPitch, lowestWallHeight);

    DrawVisibleObjects();
    if ((levelFeatureFlags & kRainFeature) != 0) DrawRain(viewBuffer, viewPitch);
    if ((levelFeatureFlags & kSnowFeature) != 0) DrawSnow(viewBuffer, viewPitch);
    DrawWeaponOverlay();

    if (messageTics > 0) {
        DrawMessageLine();
        DrawViewFrameSides();  // cuts off what of the message runs past a small view
    }
    // In full-screen view the status bar shows while Tab is held, unless the
    // player has nothing in hand (the death sequence takes the weapon away).
    if (viewSize == kFullScreenViewSize && keyDown[SDLK_TAB] && progress.weapon != -1) DrawStatusOverlay();

    VL_UnlockPixels(drawBuffer);
}

void RenderFrame() {
    DrawView();
    if (dissolveNext) {
        VH_Dissolve(drawBuffer, displaySurface, 0, 0, static_cast<int>(screenWidth),
                    static_cast<int>(screenHeight), 20, false);
        dissolveNext = false;
        // The dissolve's 20 frames are not play time.
        lastTickStamp = GetTimeCount();
    } else {
        if (frameRateShown) DrawFrameRate();
        VL_PresentScreen();
    }
    if (frameRateShown) CountFrame();
}

// Casting ---------------------------------------------------------------------------------------

namespace {

// The start case: the view point stands in the cell a push-wall is leaving,
// and a ray that looks after the block sees its trailing face.
bool HitsPushWallFromInside() {
    const std::int32_t p = movingWallOffset & 63;
    const int dir = movingWallDir & 3;
    if ((dir == 1 && tileStepX == 1) || (dir == 3 && tileStepX == -1)) {
        const std::int32_t y = yCross - SixtyFourths(64 - p, ySlope);
        if ((y >> 16) != eyeTileY) return false;
        yCross = y;
        xCross = (eyeTileX << 16) + (dir == 1 ? p * 1024 : (64 - p) * 1024 - kTile);
        hitCode = movingWallCode;
        EndRayOnXWall();
        return true;
    }
    if ((dir == 2 && tileStepY == 1) || (dir == 0 && tileStepY == -1)) {
        const std::int32_t x = xCross - SixtyFourths(64 - p, xSlope);
        if ((x >> 16) != eyeTileX) return false;
        xCross = x;
        yCross = (eyeTileY << 16) + (dir == 2 ? p * 1024 : (64 - p) * 1024 - kTile);
        hitCode = movingWallCode;
        EndRayOnYWall();
        return true;
    }
    return false;
}

// The moving block is a whole tile displaced movingWallOffset / 64 tile from
// the cell it is leaving (the source) towards the next one; both cells hold
// 64. The ray crosses grid line into cell C at fraction f along the line.
// The block either slides along the crossed line (so the ray may meet its
// side in C, or its end face inside C) or across it (so its end face may lie
// d / 64 tile beyond the line).
//
// In a vertical check the crossed line is x = const, the along-line
// intercept is yCross and the other one xCross; a horizontal check swaps
// them. `along` and `across` pick the directions for the check.
struct PushWallGeometry {
    bool source;          // C is the cell the block is leaving
    std::int32_t p;       // 0..63
    int dir;              // 0 north, 1 east, 2 south, 3 west
};

PushWallGeometry PushWallAt(int cellX, int cellY) {
    return {cellX == movingWallX && cellY == movingWallY, movingWallOffset & 63, movingWallDir & 3};
}

// The end face's offset for a block moving across the crossed line; `forward`
// is east for a vertical check and south for a horizontal one.
std::int32_t AcrossFaceOffset(const PushWallGeometry& g, bool forward) {
    if (forward) return g.source ? g.p * 1024 : -(64 - g.p) * 1024;
    return g.source ? -g.p * 1024 : kTile - g.p * 1024;
}

// Where the block covers a fraction of the crossed line and where its end
// face lies, for a block moving along the line; `back` is north for a
// vertical check and west for a horizontal one.
struct AlongTest {
    std::int32_t e;
    bool covered;
    bool endFace;
    bool endFaceBehind;  // the intercept is stored one tile back (ray moving north or west)
};

AlongTest AlongLine(const PushWallGeometry& g, bool back, std::int32_t f, std::int32_t next) {
    AlongTest t{};
    t.e = back ? (64 - g.p) * 1024 : g.p * 1024;
    if (back) {
        t.covered = g.source ? f <= t.e : f > t.e;
        t.endFace = g.source ? next <= t.e : next >= t.e;
        t.endFaceBehind = g.source;
    } else {
        t.covered = g.source ? f >= t.e : f < t.e;
        t.endFace = g.source ? next >= t.e : next <= t.e;
        t.endFaceBehind = !g.source;
    }
    return t;
}

bool PushWallOnVertical() {
    const int cellX = rayTileX;
    const int cellY = yCross >> 16;
    const PushWallGeometry g = PushWallAt(cellX, cellY);
    if (g.dir == 0 || g.dir == 2) {
        const std::int32_t f = yCross & 0xFFFF;
        const AlongTest t = AlongLine(g, g.dir == 0, f, f + ySlope);
        if (t.covered) {
            hitCode = movingWallCode;
            pushShift = -t.e;
            xCross = cellX << 16;
            EndRayOnXWall();
            return true;
        }
        if (!t.endFace) return false;
        hitCode = movingWallCode;
        yCross = (cellY << 16) + t.e - (t.endFaceBehind ? kTile : 0);
        xCross -= SixtyFourths(g.source ? 64 - g.p : g.p, xSlope);
        EndRayOnYWall();
        return true;
    }
    const std::int32_t d = g.source ? g.p : 64 - g.p;
    const std::int32_t y = yCross + SixtyFourths(d, ySlope);
    if ((y >> 16) != (yCross >> 16)) return false;
    hitCode = movingWallCode;
    yCross = y;
    xCross = (cellX << 16) + AcrossFaceOffset(g, g.dir == 1);
    EndRayOnXWall();
    return true;
}

bool PushWallOnHorizontal() {
    const int cellX = xCross >> 16;
    const int cellY = rayTileY;
    const PushWallGeometry g = PushWallAt(cellX, cellY);
    if (g.dir == 1 || g.dir == 3) {
        const std::int32_t f = xCross & 0xFFFF;
        const AlongTest t = AlongLine(g, g.dir == 3, f, f + xSlope);
        if (t.covered) {
            hitCode = movingWallCode;
            pushShift = -t.e;
            yCross = cellY << 16;
            EndRayOnYWall();
            return true;
        }
        if (!t.endFace) return false;
        hitCode = movingWallCode;
        xCross = (cellX << 16) + t.e - (t.endFaceBehind ? kTile : 0);
        yCross -= SixtyFourths(g.source ? 64 - g.p : g.p, ySlope);
        EndRayOnXWall();
        return true;
    }
    const std::int32_t d = g.source ? g.p : 64 - g.p;
    const std::int32_t x = xCross + SixtyFourths(d, xSlope);
    if ((x >> 16) != (xCross >> 16)) return false;
    hitCode = movingWallCode;
    xCross = x;
    yCross = (cellY << 16) + AcrossFaceOffset(g, g.dir == 2);
    EndRayOnYWall();
    return true;
}

// A door stands on its cell's middle line; as it opens only the part of the
// line with fraction >= doorSlide remains.
bool DoorOnVertical() {
    const std::int32_t half = yCross + (ySlope >> 1);
    if ((half >> 16) != (yCross >> 16) || doorSlide[DoorOfCode(hitCode)] > (half & 0xFFFF)) return false;
    xCross = (rayTileX << 16) | 0x8000;
    yCross = half;
    EndRayOnXDoor();
    return true;
}

bool DoorOnHorizontal() {
    const std::int32_t half = xCross + (xSlope >> 1);
    if ((half >> 16) != (xCross >> 16) || doorSlide[DoorOfCode(hitCode)] > (half & 0xFFFF)) return false;
    yCross = (rayTileY << 16) + 0x8000;
    xCross = half;
    EndRayOnYDoor();
    return true;
}

// A ray that leaves the map (only maps not closed by walls let it) ends at
// the edge point, drawn with page 0.
void MapEdgeFromVertical() {
    if (rayTileX < 0) xCross = 0;
    if (rayTileX > 63) xCross = kMapExtent;
    yCross = std::clamp(yCross, 0, kMapExtent);
    yCell = 0xFFFF;
    hitCode = 0;
    EndRayOnYWall();
}

void MapEdgeFromHorizontal() {
    if (rayTileY < 0) yCross = 0;
    if (rayTileY > 63) yCross = kMapExtent;
    xCross = std::clamp(xCross, 0, kMapExtent);
    xCell = 0xFFFF;
    hitCode = 0;
    EndRayOnXWall();
}

}  // namespace

namespace {

// The stepping of one ray, made once for each quadrant so that the step
// signs are constants. It works on local copies of the ray state: the byte
// stores into visibleTiles could alias the shared globals, which would force
// every step to write them out and read them back. The shared state is
// written once, when the ray meets something that needs it (a door or a
// push-wall to test, a wall to end on, the map edge).
//
// The tile column is kept as tx * 64, the first cell of that column, and a
// horizontal line's crossing as its cell column the same way, so that a cell
// is one addition away.
//
// With the view point inside the map, a walk along one kind of grid line
// keeps the moving intercept inside the map by itself: it starts on the
// view point's side of the map, moves away from that side, and stops at the
// far side's last line, where the other kind of line is met first. Only the
// tile that steps needs its range test then; a switch from one walk to the
// other, and every step of a view point off the map, tests both.
// `firstCol` and `firstTy` are the first tiles the ray enters, the cell
// column as tile * 64.
template <int StepX, int StepY, bool EyeInMap>
void StepRay(std::int32_t xc, std::int32_t yc, int firstCol, int firstTy) {
    std::int32_t xs = xSlope;
    std::int32_t ys = ySlope;
    int col = firstCol;
    int ty = firstTy;
    const std::uint8_t* const map = &tileMap[0][0];
    std::uint8_t* const seen = &visibleTiles[0][0];
    // The tile row where the ray crosses the next vertical line, and the
    // cell column (tile * 64) where it crosses the next horizontal one.
    int row = yc >> 16;
    int xcol = (xc >> 10) & -64;
    // The cell being checked; cells are only formed from tiles inside the
    // map, so they stay below 4096.
    unsigned cell = 0;
    std::uint8_t code = 0;

    // Hands the local state to the routines that end the ray or test a door
    // or a push-wall; those change the shared state only when they end it.
    const auto publish = [&](std::uint16_t hit) {
        xCross = xc;
        yCross = yc;
        rayTileX = static_cast<std::int16_t>(col >> 6);
        rayTileY = static_cast<std::int16_t>(ty);
        xCell = static_cast<std::uint16_t>(col + row);
        yCell = static_cast<std::uint16_t>(xcol + ty);
        hitCode = hit;
    };
    // Takes the ray's place back from the shared state after a door or a
    // push-wall it passes. Nothing of the walk is kept across those calls,
    // so the walk itself has every register to itself.
    const auto resume = [&] {
        xs = xSlope;
        ys = ySlope;
        xc = xCross;
        yc = yCross;
        col = rayTileX * 64;
        ty = rayTileY;
        row = yc >> 16;
        xcol = (xc >> 10) & -64;
    };
    // Whether the ray reaches the next horizontal line before the next
    // vertical one, and the other way round.
    const auto horizontalFirst = [&] { return StepY < 0 ? row <= ty : row >= ty; };
    const auto verticalFirst = [&] { return StepX < 0 ? xcol <= col : xcol >= col; };
    // Whether the tile row, or the cell column, lies outside the map.
    const auto offMap = [](int tileOrCol, unsigned last) { return static_cast<unsigned>(tileOrCol) > last; };
    constexpr unsigned kLastTile = kMapSize - 1;
    constexpr unsigned kLastCol = (kMapSize - 1) * kMapSize;

    // Two alternating walks: along the vertical grid lines while the ray
    // meets them first, along the horizontal ones otherwise. Each check
    // either ends the ray or passes the cell and steps on. The range tests
    // before every step keep the intercepts far from overflowing and every
    // cell inside the map.
    if (horizontalFirst()) goto horizontalCheck;

verticalCheck:
    if (offMap(row, kLastTile)) goto verticalEdge;
verticalStep:
    if (offMap(col, kLastCol)) goto verticalEdge;
    cell = static_cast<unsigned>(col + row);
    code = map[cell];
    if (code != 0) goto verticalHit;
verticalPass:
    seen[cell] = 1;
    col += StepX * 64;
    yc += ys;
    row = yc >> 16;
    if (horizontalFirst()) goto horizontalCheck;
    if (EyeInMap) goto verticalStep;
    goto verticalCheck;

horizontalCheck:
    if (offMap(xcol, kLastCol)) goto horizontalEdge;
horizontalStep:
    if (offMap(ty, kLastTile)) goto horizontalEdge;
    cell = static_cast<unsigned>(xcol + ty);
    code = map[cell];
    if (code != 0) goto horizontalHit;
horizontalPass:
    seen[cell] = 1;
    ty += StepY;
    xc += xs;
    xcol = (xc >> 10) & -64;
    if (verticalFirst()) goto verticalCheck;
    if (EyeInMap) goto horizontalStep;
    goto horizontalCheck;

verticalHit:
    publish(code);
    if ((code & kDoorBit) != 0) {
        if (DoorOnVertical()) return;
    } else if (code == kMovingPushWall) {
        if (PushWallOnVertical()) return;
    } else {
        xCross = (col >> 6) << 16;
        EndRayOnXWall();
        return;
    }
    resume();
    cell = static_cast<unsigned>(col + row);
    goto verticalPass;

horizontalHit:
    publish(code);
    if ((code & kDoorBit) != 0) {
        if (DoorOnHorizontal()) return;
    } else if (code == kMovingPushWall) {
        if (PushWallOnHorizontal()) return;
    } else {
        yCross = ty << 16;
        EndRayOnYWall();
        return;
    }
    resume();
    cell = static_cast<unsigned>(xcol + ty);
    goto horizontalPass;

verticalEdge:
    publish(hitCode);
    MapEdgeFromVertical();
    return;
horizontalEdge:
    publish(hitCode);
    MapEdgeFromHorizontal();
}

}  // namespace

namespace {

// Whether the view point stands in a cell that a push-wall is leaving; the
// same for every column of a frame.
bool EyeInMovingPushWall() {
    return TileInMap(eyeTileX, eyeTileY) && tileMap[eyeTileX][eyeTileY] == kMovingPushWall;
}

// Whether the view point lies inside the map, which lets the stepping leave
// out range tests (see StepRay); the same for every column of a frame.
bool EyeInMap() { return TileInMap(eyeTileX, eyeTileY); }

// A column's fine angle, 0..3599: the 16-bit sum of the view's angle and
// the column's, brought back into the turn.
int ColumnFineAngle(int column) {
    int angle = static_cast<std::int16_t>(centreFineAngle + columnAngle[column]);
    if (angle < 0) angle += kFineAngles;
    if (angle >= kFineAngles) angle -= kFineAngles;
    return angle;
}

// The quadrant of a fine angle: 0 north-east, 1 north-west, 2 south-west,
// 3 south-east.
int QuadrantOf(int angle) { return angle < 900 ? 0 : angle < 1800 ? 1 : angle < 2700 ? 2 : 3; }

// Casts the columns from `column` on, up to `end` or the first column whose
// ray leaves the quadrant of the steps (the first column is in it), and
// returns the column after the last one cast. Neighbouring columns look in
// neighbouring directions, so a frame is two or three such runs, and what a
// quadrant fixes (the step signs, the partial distances, which tangent is
// which slope) is set once a run.
template <int StepX, int StepY, bool EyeInMap>
int CastQuadrant(int column, int end, bool eyeInPushWall) {
    constexpr int kQuadrant = StepY < 0 ? (StepX > 0 ? 0 : 1) : (StepX < 0 ? 2 : 3);
    // In quadrants 0 and 2 the angle within the quadrant runs from the x
    // axis, so its tangent is the y change per x step; in 1 and 3 it runs
    // from the y axis.
    constexpr bool kFromXAxis = (kQuadrant & 1) == 0;
    constexpr int kFirstAngle = kQuadrant * 900;
    tileStepX = StepX;
    tileStepY = StepY;
    const std::int32_t xPartial = StepX > 0 ? fracToEast : fracToWest;
    const std::int32_t yPartial = StepY < 0 ? fracToNorth : fracToSouth;
    // The first tiles as the 16-bit tile numbers they are; every later step
    // starts from a tile inside the map.
    const std::int16_t firstTx = static_cast<std::int16_t>(eyeTileX + StepX);
    const std::int16_t firstTy = static_cast<std::int16_t>(eyeTileY + StepY);

    int within = ColumnFineAngle(column) - kFirstAngle;
    for (;;) {
        const std::int32_t tangent = tangentTable[within];
        const std::int32_t cotangent = tangentTable[899 - within];
        const std::int32_t xs = StepX * (kFromXAxis ? cotangent : tangent);
        const std::int32_t ys = StepY * (kFromXAxis ? tangent : cotangent);
        rayColumn = column;
        xSlope = xs;
        ySlope = ys;
        pushShift = 0;
        const std::int32_t xc = WrapAdd(eyeX, FixedMul(xs, yPartial));
        const std::int32_t yc = WrapAdd(eyeY, FixedMul(ys, xPartial));

        bool ended = false;
        if (eyeInPushWall) {
            xCross = xc;
            yCross = yc;
            rayTileX = firstTx;
            rayTileY = firstTy;
            ended = HitsPushWallFromInside();
        }
        if (!ended) StepRay<StepX, StepY, EyeInMap>(xc, yc, firstTx * 64, firstTy);

        if (++column >= end) break;
        within = ColumnFineAngle(column) - kFirstAngle;
        if (static_cast<unsigned>(within) > 899u) break;
    }
    return column;
}

template <bool EyeInMap>
void CastColumns(int column, int end, bool eyeInPushWall) {
    while (column < end) {
        switch (QuadrantOf(ColumnFineAngle(column))) {
        case 0: column = CastQuadrant<1, -1, EyeInMap>(column, end, eyeInPushWall); break;
        case 1: column = CastQuadrant<-1, -1, EyeInMap>(column, end, eyeInPushWall); break;
        case 2: column = CastQuadrant<-1, 1, EyeInMap>(column, end, eyeInPushWall); break;
        default: column = CastQuadrant<1, 1, EyeInMap>(column, end, eyeInPushWall); break;
        }
    }
}

void CastColumnRange(int column, int end) {
    const bool eyeInPushWall = EyeInMovingPushWall();
    if (EyeInMap()) {
        CastColumns<true>(column, end, eyeInPushWall);
    } else {
        CastColumns<false>(column, end, eyeInPushWall);
    }
}

}  // namespace

void CastColumn(int column) { CastColumnRange(column, column + 1); }

void CastWalls() { CastColumnRange(0, viewWidth); }

// Hit routines ------------------------------------------------------------------------------------

namespace {

void SetColumnHeight(std::int32_t height) {
    columnHeight[rayColumn] = height;
    if (height < lowestWallHeight) lowestWallHeight = height;
}

// A wall face is met: continue the pending post when the column shows the
// same face of the same wall, else start a new post. Walls beside doors
// never continue, as their door-frame page depends on where the ray came
// from. `page` is only asked for a new post.
template <typename PageOf>
void EndOnWall(int side, int intercept, std::int32_t texOffset, PageOf page) {
    if (prevSide == side && prevIntercept == intercept && prevTileHit == hitCode &&
        (hitCode & kDoorSideBit) == 0) {
        DrawWallPost();
        // The height is recomputed at least every fourth column.
        if ((rayColumn & 3) != 0 && texOffset == prevTexOffset) {
            pendingX = rayColumn;
            columnHeight[rayColumn] = columnHeight[rayColumn - 1];
            return;
        }
        SetColumnHeight(ProjectWallHeight());
        pendingColumn += texOffset - prevTexOffset;
        prevTexOffset = texOffset;
        pendingX = rayColumn;
        return;
    }
    if (prevSide != kNoSide) DrawWallPost();
    prevSide = side;
    prevIntercept = intercept;
    prevTileHit = hitCode;
    prevTexOffset = texOffset;
    SetColumnHeight(ProjectWallHeight());
    pendingX = rayColumn;
    pendingColumn = WallTexels(page()) + texOffset;
}

void EndOnDoor(std::int32_t texOffset, bool verticalFace) {
    // Door codes are unique, so the same code is the same door. The side test
    // keeps the first column of a frame from continuing the last frame's post.
    if (prevSide == kDoorSide && prevTileHit == hitCode) {
        DrawWallPost();
        if ((rayColumn & 3) != 0 && texOffset == prevTexOffset) {
            pendingX = rayColumn;
            columnHeight[rayColumn] = columnHeight[rayColumn - 1];
            return;
        }
        SetColumnHeight(ProjectWallHeight());
        pendingColumn += texOffset - prevTexOffset;
        prevTexOffset = texOffset;
        pendingX = rayColumn;
        return;
    }
    if (prevSide != kNoSide) DrawWallPost();
    prevSide = kDoorSide;
    prevTileHit = hitCode;
    prevTexOffset = texOffset;
    SetColumnHeight(ProjectWallHeight());
    pendingX = rayColumn;

    // Plain doors, doors of lock kind 5 and key doors each have a texture
    // pair; the horizontal face comes first.
    const std::uint8_t lock = doorList[DoorOfCode(hitCode)].lockKind;
    std::int32_t page = lock == 0 ? PMSpriteStart - 8 : lock == 5 ? PMSpriteStart - 4 : PMSpriteStart - 2;
    if (verticalFace) ++page;
    pendingColumn = WallTexels(page) + texOffset;
}

// A wall code as an index of the face tables: the door-side bit is dropped,
// and a push-wall code that is no wall code is kept inside the tables.
int WallCodeIndex(std::uint16_t code) { return code & (kWallCodes - 1); }

}  // namespace

void EndRayOnXWall() {
    std::int32_t t = ((pushShift + yCross) >> 2) & kLastTexOffset;
    if (tileStepX == -1) {
        xCross += kTile;  // the face seen is the cell's far edge
        t = kLastTexOffset - t;
    }
    EndOnWall(kVerticalSide, rayTileX, t, [] {
        if ((hitCode & kDoorSideBit) != 0 && IsDoorTile(rayTileX - tileStepX, yCross >> 16)) {
            return PMSpriteStart - 5;
        }
        return static_cast<std::int32_t>(eastWestFacePage[WallCodeIndex(hitCode)]);
    });
}

void EndRayOnYWall() {
    std::int32_t t = ((pushShift + xCross) >> 2) & kLastTexOffset;
    if (tileStepY == -1) {
        yCross += kTile;
    } else {
        t = kLastTexOffset - t;
    }
    EndOnWall(kHorizontalSide, rayTileY, t, [] {
        if ((hitCode & kDoorSideBit) != 0 && IsDoorTile(xCross >> 16, rayTileY - tileStepY)) {
            return PMSpriteStart - 6;
        }
        return static_cast<std::int32_t>(northSouthFacePage[WallCodeIndex(hitCode)]);
    });
}

void EndRayOnXDoor() {
    EndOnDoor(((yCross - doorSlide[DoorOfCode(hitCode)]) >> 2) & kLastTexOffset, true);
}

void EndRayOnYDoor() {
    EndOnDoor(((xCross - doorSlide[DoorOfCode(hitCode)]) >> 2) & kLastTexOffset, false);
}

// Posts -------------------------------------------------------------------------------------------

std::int32_t ProjectWallHeight() {
    // The distance along the view direction, in 64 bits in case the view
    // point is far off the map.
    const std::int64_t nx = static_cast<std::int64_t>(FixedMul(WrapSub(xCross, eyeX), eyeCos)) -
                            FixedMul(WrapSub(yCross, eyeY), eyeSin);
    // Nearer than about a third of a tile counts as that near, so heights
    // stay finite however close the view point comes to a wall.
    const std::int64_t divisor = nx < 0x5800 ? 88 : nx >> 8;
    return static_cast<std::int32_t>(heightScale / divisor);
}

// The texel of each row of a post of n rows either side of the centre: the
// r-th row up from the post's bottom shows texel 127 - floor(64 r / n), so the
// 128 texels spread evenly over the 2n rows, the last one on the bottom row.
// Drawn rows below the view are passed over by starting r where the view
// ends; the rows above are cut at the view's top.
namespace {

// floor(64 r / n) for every row of the post without a division per row: an
// 8.24 fixed-point step of 64 / n, rounded up. Its error stays below one
// 2^24th per row, so the floor is exact for every r < 2n as long as 2n^2 <
// 2^24, i.e. n < 2896: far beyond the posts drawn this way (n < 192). The
// position 128 * 2^24 - 1 and all below it fit in 32 unsigned bits.
constexpr int kStepFraction = 24;

// Posts this tall or taller show each texel on three rows or more: they are
// drawn a texel run at a time.
constexpr std::int32_t kRunPostHalfHeight = 192;

void DrawMinifiedPost(std::uint8_t* dest, std::ptrdiff_t pitch, const std::uint8_t* texels,
                      const std::uint8_t* shade, std::int32_t n, std::int32_t firstR, std::int32_t rows) {
    const std::uint32_t step = ((std::uint32_t{64} << kStepFraction) + static_cast<std::uint32_t>(n) - 1) /
                               static_cast<std::uint32_t>(n);
    // u >> 24 is 127 - floor(64 r / n) for u = 128 * 2^24 - 1 - r * step.
    std::uint32_t u = (std::uint32_t{128} << kStepFraction) - 1 - static_cast<std::uint32_t>(firstR) * step;
    // Four rows a pass, then what is left one by one.
    const std::ptrdiff_t pitch2 = 2 * pitch, pitch3 = 3 * pitch;
    const std::uint32_t step2 = 2 * step, step3 = 3 * step;
    for (; rows >= 4; rows -= 4) {
        dest[0] = shade[texels[u >> kStepFraction]];
        dest[-pitch] = shade[texels[(u - step) >> kStepFraction]];
        dest[-pitch2] = shade[texels[(u - step2) >> kStepFraction]];
        dest[-pitch3] = shade[texels[(u - step3) >> kStepFraction]];
        dest -= 4 * pitch;
        u -= 4 * step;
    }
    for (; rows > 0; --rows) {
        *dest = shade[texels[u >> kStepFraction]];
        dest -= pitch;
        u -= step;
    }
}

void DrawMagnifiedPost(std::uint8_t* dest, std::ptrdiff_t pitch, const std::uint8_t* texels,
                       const std::uint8_t* shade, std::int32_t n, std::int32_t firstR, std::int32_t rows) {
    // Texel 127 - k covers the rows r with ceil(k n / 64) <= r < ceil((k + 1) n / 64).
    std::int32_t k = static_cast<std::int32_t>((std::int64_t{64} * firstR) / n);
    std::int32_t r = firstR;
    const std::int32_t end = firstR + rows;
    while (r < end) {
        const std::int32_t next = static_cast<std::int32_t>((std::int64_t{k + 1} * n + 63) >> 6);
        const std::int32_t runEnd = next < end ? next : end;
        const std::uint8_t colour = shade[texels[kTexels - 1 - k]];
        for (; r < runEnd; ++r, dest -= pitch) *dest = colour;
        ++k;
    }
}

}  // namespace

void DrawWallPost() {
    const std::int32_t x = pendingX;
    const std::int32_t height = columnHeight[x];
    const std::int32_t n = height >> 3;
    if (n <= 0) return;
    const std::int32_t mid = viewHeight / 2;
    const std::int32_t bottom = mid + n - 1;
    const std::int32_t top = std::max(mid - n, 0);
    const std::int32_t firstR = std::max(bottom - (viewHeight - 1), 0);
    const std::int32_t rows = bottom - top + 1 - firstR;  // never beyond r = 2n - 1
    if (rows <= 0) return;

    const std::ptrdiff_t pitch = viewPitch;
    std::uint8_t* dest = viewBuffer + x + static_cast<std::ptrdiff_t>(bottom - firstR) * pitch;
    const std::uint8_t* shade = shadeTables[ShadeForHeight(height)];
    if (n >= kRunPostHalfHeight) {
        DrawMagnifiedPost(dest, pitch, pendingColumn, shade, n, firstR, rows);
    } else {
        DrawMinifiedPost(dest, pitch, pendingColumn, shade, n, firstR, rows);
    }
}
