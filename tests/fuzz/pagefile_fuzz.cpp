// Fuzz target: the page file. The input is vswap.bk6. Loads it, reads every
// page through PM_GetPage and PM_GetPageSize, builds the digitized-sound
// list and reads every sound it names, then draws what the renderer draws
// from pages without further checks: every sprite page scaled in the view
// and over it, and a room whose walls use every wall code and both door
// kinds, seen from four sides.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "data/ca.h"
#include "data/pm.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "fuzz/fuzz_support.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/sprites.h"
#include "render/view.h"
#include "render/vl.h"
#include "world/world.h"

namespace {

std::uint16_t planes[3][kMapSize * kMapSize];
volatile std::uint32_t sink;

// A 12 x 12 room in the middle of the map: its walls cycle through the wall
// codes the file has pages for (and two doors), the player in its middle.
void DrawRoom() {
    const int wallCodes = PMSpriteStart >= 10 ? std::min((PMSpriteStart - 8) / 2, 63) : 1;
    for (auto& plane : planes)
        for (std::uint16_t& code : plane) code = 0;
    int wallCode = 1;
    for (int y = 26; y <= 37; ++y) {
        for (int x = 26; x <= 37; ++x) {
            const bool edge = x == 26 || x == 37 || y == 26 || y == 37;
            planes[0][y * kMapSize + x] = edge ? static_cast<std::uint16_t>(wallCode) : kFirstAreaCode;
            if (edge) wallCode = wallCode % wallCodes + 1;
        }
    }
    planes[0][26 * kMapSize + 31] = 91;   // a door in the north wall
    planes[0][31 * kMapSize + 37] = 100;  // and a locked one in the east wall
    planes[1][31 * kMapSize + 31] = 19;   // the player, facing north
}

void LoadAndDraw() {
    PM_LoadPageFile();
    for (std::int32_t page = 0; page < pageCount; ++page)
        sink = sink + fuzz::Touch(PM_GetPage(page), PM_GetPageSize(page));

    PM_BuildDigiList();
    for (std::uint32_t sound = 0; sound < digiCount; ++sound) {
        const std::uint8_t* first = PM_GetPage(static_cast<std::int32_t>(DigiList[sound].startPage) + PMSoundStart);
        sink = sink + fuzz::Touch(first, DigiList[sound].length);
    }

    InitWallPageTables();
    std::uint8_t* pixels = VL_LockPixels(drawBuffer);
    viewPitch = drawBuffer->pitch;
    viewBuffer = pixels + static_cast<std::ptrdiff_t>(viewTop) * viewPitch + viewLeft;
    for (int x = 0; x < viewWidth; ++x) columnHeight[x] = 0;
    const int sprites = PMSoundStart - PMSpriteStart;
    for (int sprite = 0; sprite < sprites; ++sprite) {
        if (PM_GetPageSize(PMSpriteStart + sprite) == 0) continue;
        for (int height : {8, 225, 3000}) DrawScaledSprite(viewWidth / 2, sprite, height, 0);
        DrawOverlaySprite(viewWidth / 2, sprite, viewHeight);
    }
    VL_UnlockPixels(drawBuffer);

    DrawRoom();
    for (int p = 0; p < 3; ++p) mapPlanes[p] = planes[p];
    BuildLevelFromPlanes();
    BuildShadeTables();
    progress.weapon = -1;
    for (int angle : {0, 90, 180, 270}) {
        playerObject->angleDeg = static_cast<std::int16_t>(angle);
        DrawView();
    }
}

void Cleanup() {
    PM_FreeDigiList();
    PM_FreePageFile();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::StartVideo();
    NewViewSize(kFullScreenViewSize);
    progress = GameProgress{};
    progress.difficulty = 2;
    progress.health = 100;
    demoPlayback = false;
    frameTics = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::PutFile("vswap.bk6", data, size);
    fuzz::RunGuarded(LoadAndDraw, Cleanup);
    return 0;
}
