// Fuzz target: the map header and map file. The input is maphead.bk6 (its
// first 242 bytes: the tag and the 60 level offsets) followed by
// gamemaps.bk6 (the rest). Every level's planes are expanded; then the first
// level present is built as the game loop builds it and played for 48
// frames of the world's step (the player walking, turning, using and
// firing; 1 to 10 tics a frame by the level's number), every twelfth frame
// drawn, so that whatever the planes hold reaches the world and the
// renderer. The page file and graphics are the stock ones.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "data/file_io.h"
#include "data/graphicsfile.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "fuzz/fuzz_support.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/video.h"
#include "render/view.h"
#include "ui/text.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/level.h"
#include "world/pushwall.h"
#include "world/world.h"

namespace {

constexpr std::size_t kMapHeadBytes = 2 + 4 * kNumMaps;
constexpr int kFrames = 48;
constexpr int kDrawEvery = 12;  // drawing is most of a frame's cost; every frame's view is alike

void PlayFrames() {
    for (int frame = 0; frame < kFrames && exitReason == 0; ++frame) {
        for (bool& down : buttonsDown) down = false;
        moveY = frame % 10 < 7 ? -100 : 60;  // mostly forward, now and then back
        moveX = frame % 16 < 4 ? 40 : 0;
        buttonsDown[buttonUse] = frame % 3 == 0;
        buttonsDown[buttonAttack] = frame % 5 == 1;
        buttonsDown[buttonRun] = frame % 7 < 3;
        noiseHeard = false;
        AdvanceDoors();
        AdvancePushWall();
        for (ActorObject* actor = playerObject; actor != nullptr; actor = actor->nextActor) StepActor(actor);
        if (frame % kDrawEvery == 0) DrawView();
        for (int i = 0; i < kControlButtons; ++i) buttonsPrev[i] = buttonsDown[i];
    }
}

void LoadAndPlay() {
    CA_OpenMapFiles();
    int first = -1;
    for (int level = 0; level < kNumMaps; ++level) {
        if (mapHeaders[level] == nullptr) continue;
        CA_LoadMapPlanes(level);
        if (first < 0) first = level;
    }
    if (first < 0) return;

    BeginNewGame(first % 4, first / 10);
    progress.floorIndex = static_cast<std::int16_t>(first % 10);
    startGameRequested = false;
    demoPlayback = true;  // a hint book shows its line for a moment, no key is waited for
    LoadLevelPlanes();
    BuildLevelFromPlanes();
    BuildShadeTables();
    exitReason = 0;
    frameTics = 1 + 3 * (first % 4);
    PlayFrames();
}

// The map half of CA_CloseDataFiles, and every graphics chunk the level
// loaded (a hint book's font); the stock graphics file stays open.
void Cleanup() {
    data_io::CloseFile(mapFileHandle);
    for (std::uint8_t*& header : mapHeaders) {
        std::free(header);
        header = nullptr;
    }
    for (int chunk = 2; chunk < kNumGraphicsChunks; ++chunk) CA_FreeGraphicsChunk(chunk);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::StartStockGame({1, 2});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t head = size < kMapHeadBytes ? size : kMapHeadBytes;
    fuzz::PutFile("maphead.bk6", data, head);
    fuzz::PutFile("gamemaps.bk6", data + head, size - head);
    fuzz::RunGuarded(LoadAndPlay, Cleanup);
    return 0;
}
