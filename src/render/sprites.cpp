// Sprites and visible objects: projection, the per-frame collection of
// statics and actors, the far-to-near drawing of scaled sprite shapes, and
// the weapon and signs over the view.
//
// Sections: state; sprite shapes; projection; the shape walk; drawing
// (scaled and overlay sprites); collection; weapon and signs.
//
// Everything per frame is integer fixed point and allocates nothing. A shape
// is drawn column by column: each texel column covers a run of screen
// columns, and a screen column hidden by a nearer wall is passed over with
// one comparison before any of the column's posts is read.
#include "render/sprites.h"

#include <algorithm>
#include <array>
#include <vector>
#include <limits>

#include "base/clock.h"
#include "data/pagefile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "render/directional.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/video.h"
#include "render/view.h"
#include "world/pickups.h"
#include "world/world.h"

// State -------------------------------------------------------------------------------------

VisibleObject visibleObjects[kVisibleObjectSlots];
int visibleObjectCount = 0;

// clang-format off
const std::int16_t weaponSpriteBase[4] = {
    416,  // hand weapon
    421,  // pistol
    426,  // machine gun
    431,  // gatling gun
};
// clang-format on

namespace {

constexpr int kShapeColumns = 128;
constexpr int kPostSize = 6;

std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int16_t ClampToInt16(std::int64_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

// Sprite shapes -----------------------------------------------------------------------------

std::uint16_t U16At(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::int16_t S16At(const std::uint8_t* p) { return static_cast<std::int16_t>(U16At(p)); }

}  // namespace

// A page inside the file that holds no shape (an empty page, or a wall or
// sound page that a sprite number beyond the data set's sprites reaches) is
// drawn as nothing rather than read as one. The page file's loader has
// checked every shape it holds, so a walk of its posts reads no byte outside
// the page.
const std::uint8_t* SpriteShape(int spriteNum) {
    const std::int32_t page = PMSpriteStart + spriteNum;
    const std::uint8_t* shape = PM_GetPage(page);
    if (page < PMSpriteStart || page >= PMSoundStart || PM_GetPageSize(page) == 0) return nullptr;
    return shape;
}

namespace {

// Projection ----------------------------------------------------------------------------------

struct ViewPosition {
    std::int32_t depth;  // along the view direction, pushed back by the setback
    std::int32_t side;   // to the right of it
};

ViewPosition ToViewSpace(std::int32_t x, std::int32_t y, std::int32_t setback) {
    const std::int32_t gx = WrapSub(x, eyeX);
    const std::int32_t gy = WrapSub(y, eyeY);
    return {WrapSub(WrapSub(FixedMul(gx, eyeCos), FixedMul(gy, eyeSin)), setback),
            WrapAdd(FixedMul(gy, eyeCos), FixedMul(gx, eyeSin))};
}

// The column and height of a point at least kNearestSprite deep. The product
// is taken in 64 bits and the column kept in 16: nothing the frame can see
// lies that far to the side, but a wrapped value would put it on screen.
std::int16_t ScreenColumnOf(const ViewPosition& p) {
    return ClampToInt16(viewCentreX + std::int64_t{projScale} * p.side / p.depth);
}
std::int32_t HeightOf(const ViewPosition& p) {
    return std::min(heightScale / (p.depth >> 8), std::int32_t{std::numeric_limits<std::int16_t>::max()});
}

}  // namespace

void ProjectActor(ActorObject* actor) {
    const ViewPosition p = ToViewSpace(actor->posX, actor->posY, kActorSetback);
    actor->viewDepth = p.depth;
    actor->viewSide = p.side;
    if (p.depth < kNearestSprite) {
        actor->projHeight = 0;
        return;
    }
    actor->screenX = ScreenColumnOf(p);
    actor->projHeight = static_cast<std::uint16_t>(HeightOf(p));
}

bool ProjectTile(int tileX, int tileY, std::int16_t* screenX, std::int16_t* height) {
    const ViewPosition p = ToViewSpace(TileCentre(tileX), TileCentre(tileY), kStaticSetback);
    if (p.depth < kNearestSprite) {
        *height = 0;
    } else {
        *screenX = ScreenColumnOf(p);
        *height = static_cast<std::int16_t>(HeightOf(p));
    }
    return p.depth < kTileGlobal && p.side > -kTileGlobal / 2 && p.side < kTileGlobal / 2;
}

// The shape walk ------------------------------------------------------------------------------

namespace {

constexpr std::array<std::uint8_t, 256> kUnshaded = [] {
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i);
    return table;
}();

// A 128 x 128 grid spread over 2s pixels: texel row r covers the view rows
// from rowStart[r] up to rowStart[r + 1], and texel column c the screen
// columns from x - s + ((c * s) >> 6) up to the next one's start. A texel
// whose range is empty is not drawn at all; rows above or below the view
// are cut off. The tables are filled once per sprite.
struct ShapeGrid {
    int left;  // screen column of texel column 0
    std::int32_t rowStart[kShapeColumns + 1];
};

// The texel row each view row of the sprite shows, so that a post is drawn
// pixel by pixel rather than texel by texel: most texels of a small sprite
// cover no row at all, and a large one's runs are short. (Runs filled a
// texel at a time measured slower, even for sprites as tall as the view.)
// Grown with the view, never per frame.
std::vector<std::uint8_t> texelOfRow;

void MakeGrid(ShapeGrid& grid, int x, int s) {
    grid.left = x - s;
    const int top = viewHeight / 2 - s;
    for (int r = 0; r <= kShapeColumns; ++r) grid.rowStart[r] = top + ((r * s) >> 6);
    if (texelOfRow.size() < static_cast<std::size_t>(viewHeight)) texelOfRow.resize(static_cast<std::size_t>(viewHeight));
    for (int r = 0; r < kShapeColumns; ++r) {
        const int from = std::max(grid.rowStart[r], 0);
        const int to = std::min(grid.rowStart[r + 1], static_cast<int>(viewHeight));
        for (int y = from; y < to; ++y) texelOfRow[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(r);
    }
}

// Draws every post of one texel column into screen column `column`: the view
// rows its texels cover, each with the texel whose rows it lies in.
void DrawShapeColumn(const ShapeGrid& grid, const std::uint8_t* shape, const std::uint8_t* posts, int column,
                     const std::uint8_t* shade) {
    std::uint8_t* const columnTop = viewBuffer + column;
    const std::ptrdiff_t pitch = viewPitch;
    const std::uint8_t* const texel = texelOfRow.data();
    for (const std::uint8_t* post = posts;; post += kPostSize) {
        const int endRow = U16At(post) >> 1;
        if (endRow == 0) return;
        const int startRow = U16At(post + 4) >> 1;
        if (startRow >= endRow) continue;
        const int y0 = std::max(grid.rowStart[startRow], 0);
        const int y1 = std::min(grid.rowStart[endRow], static_cast<int>(viewHeight));
        const std::uint8_t* pixels = shape + S16At(post + 2);
        std::uint8_t* dest = columnTop + static_cast<std::ptrdiff_t>(y0) * pitch;
        for (int y = y0; y < y1; ++y, dest += pitch) *dest = shade[pixels[texel[y]]];
    }
}

// Walks the shape's columns left to right. With a height, screen columns
// where a wall stands nearer (columnHeight above it) are left alone.
template <bool kBehindWalls>
void DrawShape(const std::uint8_t* shape, int x, int s, std::int32_t height, const std::uint8_t* shade) {
    ShapeGrid grid;
    MakeGrid(grid, x, s);
    const int leftmost = U16At(shape);
    const int rightmost = U16At(shape + 2);
    for (int c = leftmost; c <= rightmost; ++c) {
        const int start = grid.left + ((c * s) >> 6);
        if (start >= viewWidth) return;
        const int end = grid.left + (((c + 1) * s) >> 6);
        if (end <= start || end <= 0) continue;
        const int from = std::max(start, 0);
        const int to = std::min(end, static_cast<int>(viewWidth));
        const std::uint8_t* posts = shape + U16At(shape + 4 + 2 * (c - leftmost));
        for (int column = from; column < to; ++column) {
            if (kBehindWalls && height < columnHeight[column]) continue;
            DrawShapeColumn(grid, shape, posts, column, shade);
        }
    }
}

}  // namespace

// Drawing ---------------------------------------------------------------------------------

void DrawScaledSprite(int x, int spriteNum, int h, int flags) {
    const int shade = (flags & kFullBright) != 0 ? 0 : ShadeForHeight(h);
    const std::uint8_t* shape = SpriteShape(spriteNum);
    const int s = h > 0 ? h >> 3 : 0;
    if (shape == nullptr || s == 0) return;
    DrawShape<true>(shape, x, s, h, shadeTables[shade]);
}

void DrawOverlaySprite(int x, int spriteNum, int pixelHeight) {
    const std::uint8_t* shape = SpriteShape(spriteNum);
    if (shape == nullptr || pixelHeight <= 0) return;
    DrawShape<false>(shape, x, pixelHeight >> 1, 0, kUnshaded.data());
}

// Collection ------------------------------------------------------------------------------

namespace {

// The cell a static stands in was passed by a ray this frame (its seenCell).
bool StaticSeen(const StaticObject& item) {
    return item.tileX < kMapSize && item.tileY < kMapSize && visibleTiles[item.tileX][item.tileY] != 0;
}

// An actor is seen when a ray passed its own cell, or an open cell next to
// it: an actor half into a tile no ray reached still shows.
bool ActorSeen(const ActorObject& actor) {
    const int x = actor.tileX;
    const int y = actor.tileY;
    if (!TileInMap(x, y)) return false;
    if (visibleTiles[x][y] != 0) return true;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if ((dx == 0 && dy == 0) || !TileInMap(x + dx, y + dy)) continue;
            if (visibleTiles[x + dx][y + dy] != 0 && tileMap[x + dx][y + dy] == 0) return true;
        }
    }
    return false;
}

// Which of the eight views of a rotating sprite faces the viewer: 0 when the
// actor looks straight at the view point, each view covering 45 degrees
// centred on its own direction. The rocket flies at its own angle; every
// other actor faces its heading.
int RotationOffset(const ActorObject& actor) {
    const std::int64_t heading = actor.actorKind == ActorKind::rocket ? std::int64_t{actor.angleDeg}
                                                                       : std::int64_t{actor.heading} * 45;
    std::int64_t angle = std::int64_t{playerObject->angleDeg} + (viewCentreX - actor.screenX) / 8 - heading - 180 + 22;
    angle %= 360;
    if (angle < 0) angle += 360;
    return static_cast<int>(angle / 45);
}

// The entry at the write position is filled in place; only kept entries move
// the position on, and the last slot takes whatever comes after the limit.
void KeepEntry(int& kept) {
    if (kept < kMaxVisibleObjects) ++kept;
}

void CollectStatics(int& kept) {
    StaticObject* const end = std::min(laststatobj, staticList + kMaxStatics);
    for (StaticObject* item = staticList; item < end; ++item) {
        VisibleObject& entry = visibleObjects[kept];
        entry.spriteNum = item->spriteNum;
        if (entry.spriteNum == -1 || !StaticSeen(*item)) continue;
        if ((item->staticFlags & kStaticAnimated) != 0) {
            entry.spriteNum = static_cast<std::int16_t>(entry.spriteNum + (frameCounter >> 2) % 4);
        }
        const bool withinReach = ProjectTile(item->tileX, item->tileY, &entry.screenX, &entry.height);
        if (withinReach && (item->staticFlags & kStaticPickup) != 0) {
            CollectPickup(item);
            if (item->spriteNum == -1) continue;
        }
        if (entry.height == 0) continue;
        entry.directional = (item->staticFlags & kStaticPanelMask) != 0 ? item : nullptr;
        entry.flags = static_cast<std::int16_t>(item->staticFlags & 0xFFFF);
        KeepEntry(kept);
    }
}

void CollectActors(int& kept) {
    for (ActorObject* actor = playerObject->nextActor; actor != nullptr; actor = actor->nextActor) {
        const ActorState* state = actor->currentState;
        if (state == nullptr || state->sprite == 0) continue;
        if (!ActorSeen(*actor)) {
            actor->actorFlags &= ~kActorVisible;
            continue;
        }
        actor->awake = 1;
        ProjectActor(actor);
        if (actor->projHeight == 0) continue;

        VisibleObject& entry = visibleObjects[kept];
        entry.spriteNum = state->sprite;
        entry.screenX = actor->screenX;
        entry.height = static_cast<std::int16_t>(actor->projHeight);
        // Rotation 2 is a pain frame: one view, whatever the angle.
        if (state->rotate != 0 && state->rotate != 2) {
            entry.spriteNum = static_cast<std::int16_t>(entry.spriteNum + RotationOffset(*actor));
        }
        entry.flags = static_cast<std::int16_t>(actor->actorFlags & 0xFFFF);
        entry.directional = nullptr;
        KeepEntry(kept);
        actor->actorFlags |= kActorVisible;
    }
}

}  // namespace

void DrawVisibleObjects() {
    frameCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(frameCounter) + 1);
    int kept = 0;
    CollectStatics(kept);
    CollectActors(kept);
    visibleObjectCount = kept;

    // Far to near: the smallest height first, and among equal heights the
    // one collected first (statics before actors, each in list order). A
    // stable insertion sort of the kept entries gives exactly that order.
    std::int16_t order[kVisibleObjectSlots];
    for (int i = 0; i < kept; ++i) {
        const std::int16_t height = visibleObjects[i].height;
        int j = i;
        for (; j > 0 && visibleObjects[order[j - 1]].height > height; --j) order[j] = order[j - 1];
        order[j] = static_cast<std::int16_t>(i);
    }
    for (int i = 0; i < kept; ++i) {
        const VisibleObject& entry = visibleObjects[order[i]];
        if (entry.directional != nullptr) {
            DrawDirectionalSprite(viewBuffer, viewPitch, entry.directional);
        } else {
            DrawScaledSprite(entry.screenX, entry.spriteNum, entry.height, entry.flags);
        }
    }
}

// Weapon and signs ------------------------------------------------------------------------

void DrawWeaponOverlay() {
    const int x = viewWidth / 2;
    const int fullHeight = viewHeight + 1;
    if (progress.victory != 0) {
        // The sign blinks with a period of about 0.9 s, once the player has
        // become the still figure of the final view.
        const bool lit = (std::uint64_t{ClockMilliseconds()} * 7 / 3200) % 2 != 0;
        if (playerObject->currentState == StateOf(emptyState) && lit) {
            DrawOverlaySprite(x, kVictorySignSprite, fullHeight);
        }
        return;
    }
    // The weapon and its frame come from progress, which a saved game may
    // have spoilt: anything outside the weapons' sprites shows no weapon.
    const int weapon = progress.weapon;
    const int frame = progress.weaponFrame;
    if (weapon >= 0 && weapon < 4 && frame >= 0 && frame < kWeaponFrames) {
        DrawOverlaySprite(x, weaponSpriteBase[weapon] + frame, fullHeight);
    }
    if (demoPlayback) DrawOverlaySprite(x, kDemoSignSprite, fullHeight);
}
