// The parallax sky.
//
// Each view column shows one texel column of one of the sixteen pages,
// chosen by the column's angle around the full turn; the page is looked up
// only when the angle moves on to the next one. The rows of a column take
// the texel rows of a table made once per view height, so that no pixel
// pays a division. Skies are not shaded.
#include "render/parallax.h"

#include <vector>

#include "base/quit.h"
#include "data/pagefile.h"
#include "render/raycast.h"
#include "render/video.h"
#include "render/view.h"
#include "world/world.h"

int GetParallaxStartTexture() {
    // The code comes from the map's corner tile. The whole panorama, not
    // only its first page, must be wall pages: the pages after the walls
    // are doors, sprite shapes and sounds, which are not 128 x 128 texels.
    const int start = levelSkyCode;
    if (start + kParallaxPages > PMSpriteStart) {
        Quit("GetParallaxStartTexture: Illegal parallax sky page %i on map %i (episode %i, floor %i)", start,
             progress.episode * 10 + progress.floorIndex, progress.episode + 1, progress.floorIndex + 1);
    }
    return start;
}

namespace {

// Texel row (r * 128) / half for every row r of the upper half of the view.
// Grown with the view, never per frame.
std::vector<std::uint8_t> skyRowTexel;
std::int32_t skyRowHalf = -1;

void MakeRowTable(std::int32_t half) {
    if (half == skyRowHalf) return;
    skyRowTexel.resize(static_cast<std::size_t>(half));
    for (std::int32_t r = 0; r < half; ++r) skyRowTexel[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>((r * 128) / half);
    skyRowHalf = half;
}

}  // namespace

void DrawParallaxSky(std::uint8_t* buffer, std::int32_t pitch) {
    const int startTex = GetParallaxStartTexture();
    const std::int32_t half = viewHeight / 2;
    if (half <= 0) return;
    MakeRowTable(half);
    const std::uint8_t* const rowTexel = skyRowTexel.data();

    // Page startTex + 15 covers the first sixteenth of the turn (looking
    // east and a little to the north of it).
    int lastSector = -1;
    const std::uint8_t* page = nullptr;
    for (std::int32_t x = 0; x < viewWidth; ++x) {
        int angle = eyeAngle * 10 + columnAngle[x];
        angle %= kFineAngles;
        if (angle < 0) angle += kFineAngles;
        const int a = (angle * 2048) / kFineAngles;
        const int sector = a >> 7;
        if (sector != lastSector) {
            page = WallTexels(startTex + kParallaxPages - 1 - sector);
            lastSector = sector;
        }
        const std::uint8_t* const column = page + (127 - (a & 127)) * 128;
        const std::int32_t rows = half - (columnHeight[x] >> 3);
        std::uint8_t* dest = buffer + x;
#pragma GCC unroll 4
        for (std::int32_t r = 0; r < rows; ++r) dest[static_cast<std::ptrdiff_t>(r) * pitch] = column[rowTexel[r]];
    }
}
