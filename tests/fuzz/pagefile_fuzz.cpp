// Fuzz target: the page file. The input is vswap.bk6. Loads it, reads every
// page through PM_GetPage and PM_GetPageSize, builds the digitized-sound
// list and reads every sound it names, maps and converts the digitized
// sounds as start-up does (SD_MapDigitizedSounds, SD_PrepageSound and the
// resampler, at the mixer's rate or twice it by the input's length), then
// draws what the renderer draws from pages without further checks: every
// sprite page scaled in the view and over it, and a room whose walls use
// every wall code and both door kinds, seen from four sides. The mixer runs
// on the dummy driver with its thread paused.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "data/mapfile.h"
#include "data/pagefile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "fuzz/fuzz_support.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/sprites.h"
#include "render/video.h"
#include "render/view.h"
#include "sound/soundmanager.h"
#include "world/world.h"

namespace {

std::uint16_t planes[3][kMapSize * kMapSize];
volatile std::uint32_t sink;
bool mixerOpen = false;
std::int32_t mixerRate = 0;
std::int32_t rateForInput = 0;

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

    if (mixerOpen) {
        // As start-up: the list built by the sound manager, then the map.
        outputRate = rateForInput;
        SD_MapDigitizedSounds();
        for (int index = 0; index < kSoundEffects; ++index) {
            if (soundBuffers[index] == nullptr) continue;
            const std::uint32_t bytes = 44 + 2 * ((soundBuffers[index][40] | (soundBuffers[index][41] << 8) |
                                                   (soundBuffers[index][42] << 16) |
                                                   (static_cast<std::uint32_t>(soundBuffers[index][43]) << 24)) /
                                                  2);
            sink = sink + fuzz::Touch(soundBuffers[index], bytes);
        }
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
    if (mixerOpen) {
        // Frees the converted sounds and the list; the mixer stays open.
        SD_Terminate();
        soundStarted = true;
        outputRate = mixerRate;
    }
    PM_FreeDigiList();
    PM_FreePageFile();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::StartVideo();
    // The sound manager started once on the stock page file, its mixer kept
    // for every input.
    fuzz::PutStockFile("vswap.bk6");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        PM_LoadPageFile();
        SD_Initialize();
        SDL_PauseAudio(1);
        mixerOpen = soundStarted;
        mixerRate = outputRate;
        Cleanup();
        // The mixer's thread must be gone before the process tears itself
        // down, or it runs on into code and data already unmapped.
        std::atexit([] {
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        });
    }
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
    rateForInput = size % 2 == 0 ? mixerRate : 2 * mixerRate;
    fuzz::RunGuarded(LoadAndDraw, Cleanup);
    return 0;
}
