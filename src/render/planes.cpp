// Floors and ceilings of the 3D view.
//
// Owns the ceiling colour table. RenderFrame calls DrawFlatFloorCeiling
// before the walls, so every pixel the walls leave uncovered is floor or
// ceiling.
#include "render/planes.h"

#include <cstring>

#include "render/raycast.h"
#include "render/shade.h"
#include "render/view.h"
#include "world/world.h"

const std::uint8_t ceilingColours[kLevelsWithCeilings] = {
    // floors 0..9
    10,  10,  10,  10,  10,  10,  10,  10,  10,  191,  // episode 0
    78,  78,  78,  10,  141, 78,  10,  45,  10,  141,  // episode 1
    10,  10,  10,  10,  10,  45,  221, 10,  10,  152,  // episode 2
    10,  157, 45,  221, 221, 157, 45,  77,  10,  221,  // episode 3
    125, 10,  45,  45,  221, 215, 10,  10,  10,  45,   // episode 4
    10,  10,  10,  10,  221, 221, 125, 221, 221, 221,  // episode 5
};

std::uint8_t CeilingColour() {
    // Episode and floor may come from a saved game; a level the table does
    // not know gets the first one's colour.
    const int level = progress.episode * 10 + progress.floorIndex;
    if (progress.episode < 0 || progress.floorIndex < 0 || progress.floorIndex > 9 ||
        level >= kLevelsWithCeilings) {
        return ceilingColours[0];
    }
    return ceilingColours[level];
}

void DrawFlatFloorCeiling() {
    // Both planes are darkest at the centre line, where they meet far away.
    const std::int32_t half = viewHeight / 2;
    const std::uint8_t ceiling = CeilingColour();
    std::uint8_t* row = viewBuffer;
    for (std::int32_t r = 0; r < half; ++r, row += viewPitch) {
        std::memset(row, shadeTables[ShadeForHeight(8 * (half - r))][ceiling], viewWidth);
    }
    for (std::int32_t r = half; r < viewHeight; ++r, row += viewPitch) {
        std::memset(row, shadeTables[ShadeForHeight(8 * (r - half))][kFloorColour], viewWidth);
    }
}
