// The line test and the watch's sight.
//
// The line is walked in 1/256 tile from the actor's position to the player's
// fine position: once across every column between the two, once across every
// row, looking at the cell where the line crosses each.
#include "world/sight.h"

#include <cstdint>
#include <cstdlib>

#include "world/player.h"
#include "world/world.h"

namespace {

// A cell of the line test: walls block; a door blocks while its slide is not
// past the crossing point, taken as the full coordinate in 1/256 tile (tile
// number included), so a door far down the map must open a long way before
// it can be seen through. Cells off the map block.
bool CellBlocksSight(int x, int y, std::int32_t crossing) {
    if (!TileInMap(x, y)) return true;
    const std::uint8_t cell = tileMap[x][y];
    if (cell == 0) return false;
    if ((cell & 0x80) == 0) return true;
    const int door = cell & 0x7F;
    if (door >= kMaxDoors) return true;
    return static_cast<std::uint32_t>(crossing) > doorSlide[door];
}

// Slope of the line in 1/256 tile per tile, limited to what 16 bits hold.
std::int32_t SightSlope(std::int32_t along, std::int32_t across) {
    const std::int32_t span = std::abs(along);
    // The tiles differ, so the span is normally at least one; a player whose
    // fine position disagrees with its tile (a restored game) could still
    // make it 0, and then the line is taken as flat.
    if (span == 0) return 0;
    std::int64_t slope = std::int64_t{across} * 256 / span;
    if (slope > 0x7FFF) slope = 0x7FFF;
    if (slope < -0x7FFF) slope = -0x7FFF;
    return static_cast<std::int32_t>(slope);
}

std::int64_t Distance(std::int32_t a, std::int32_t b) { return std::int64_t{a} - b; }

}  // namespace

bool HasLineOfSight(const ActorObject* actor) {
    const ActorObject& player = *playerObject;
    // The actor's tile comes from its position: during a step tileX, tileY
    // already name the tile it is entering.
    const std::int32_t x1 = actor->posX >> 8;
    const std::int32_t y1 = actor->posY >> 8;
    const int xt1 = actor->posX >> 16;
    const int yt1 = actor->posY >> 16;
    const std::int32_t x2 = playerFineX;
    const std::int32_t y2 = playerFineY;
    const int xt2 = player.tileX;
    const int yt2 = player.tileY;

    // Across the columns, the player's own included.
    if (xt1 != xt2) {
        const int xInc = xt2 > xt1 ? 1 : -1;
        const std::int32_t lead = xInc > 0 ? 256 - (x1 & 255) : x1 & 255;
        const std::int32_t yInc = SightSlope(x2 - x1, y2 - y1);
        std::int32_t yAt = y1 + ((yInc * lead) >> 8);
        for (int x = xt1 + xInc;; x += xInc) {
            const int y = yAt >> 8;
            yAt += yInc;
            // The door is met halfway through its tile.
            if (CellBlocksSight(x, y, yAt - yInc / 2)) return false;
            if (x == xt2) break;
        }
    }

    // Across the rows, the same with the axes exchanged.
    if (yt1 != yt2) {
        const int yInc = yt2 > yt1 ? 1 : -1;
        const std::int32_t lead = yInc > 0 ? 256 - (y1 & 255) : y1 & 255;
        const std::int32_t xInc = SightSlope(y2 - y1, x2 - x1);
        std::int32_t xAt = x1 + ((xInc * lead) >> 8);
        for (int y = yt1 + yInc;; y += yInc) {
            const int x = xAt >> 8;
            xAt += xInc;
            if (CellBlocksSight(x, y, xAt - xInc / 2)) return false;
            if (y == yt2) break;
        }
    }
    return true;
}

bool CanSeePlayer(const ActorObject* actor) {
    const std::int64_t dx = Distance(playerObject->posX, actor->posX);
    const std::int64_t dy = Distance(playerObject->posY, actor->posY);

    // Close by, the player is noticed through walls and behind the back.
    constexpr std::int64_t kNoticeRange = 0x18000;
    if (dx > -kNoticeRange && dx < kNoticeRange && dy > -kNoticeRange && dy < kNoticeRange) return true;

    // Only what lies on the side the actor faces (north is smaller y). A
    // heading outside the eight, which only a damaged saved game could hold,
    // looks every way like noDirection.
    switch (actor->heading) {
    case east: if (dx < 0) return false; break;
    case west: if (dx > 0) return false; break;
    case north: if (dy > 0) return false; break;
    case south: if (dy < 0) return false; break;
    case northEast: if (dx < dy) return false; break;
    case northWest: if (-dx < dy) return false; break;
    case southWest: if (dy < dx) return false; break;
    case southEast: if (dy < -dx) return false; break;
    default: break;
    }
    return HasLineOfSight(actor);
}
