// Fuzz target: the saved-game reader. The input is a whole slot file (the
// 32-byte name, then the game). It is loaded as the load screen loads it,
// over a level of the stock data set; a game that loads is then played for
// 16 frames of the world's step (the player walking, turning, using and
// firing), the first frame drawn, so that whatever the file put in the
// records reaches the world and the renderer.
//
// Seeds: with BRACKMOOR_SAVE_SEEDS set to a directory, the target writes its
// seed corpus there instead of fuzzing - games saved from stock floors in
// play (doors opened, enemies awake, a secret block moving) - and ends.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/audiofile.h"
#include "data/graphicsfile.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "frame/savegame.h"
#include "fuzz/fuzz_support.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/video.h"
#include "render/view.h"
#include "sound/soundmanager.h"
#include "ui/text.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/level.h"
#include "world/pushwall.h"
#include "world/world.h"

namespace {

const std::uint8_t* input = nullptr;
std::size_t inputSize = 0;

void PlayFrames(int frames, bool draw) {
    for (int frame = 0; frame < frames && exitReason == 0; ++frame) {
        for (bool& down : buttonsDown) down = false;
        moveY = frame % 10 < 7 ? -100 : 60;
        moveX = frame % 16 < 4 ? 40 : 0;
        buttonsDown[buttonUse] = frame % 3 == 0;
        buttonsDown[buttonAttack] = frame % 5 == 1;
        buttonsDown[buttonRun] = frame % 7 < 3;
        StepWorld();
        if (draw && frame == 0) DrawView();
        for (int i = 0; i < kControlButtons; ++i) buttonsPrev[i] = buttonsDown[i];
    }
}

void Quiet(const char*) {}

bool verbose = false;  // BRACKMOOR_FUZZ_VERBOSE: say why an input is refused

// Nothing of it lives on into play, where the world may end the program.
bool Load() {
    restoredFromSave = true;
    std::string fault = "it is shorter than its name.";
    const bool loaded = inputSize >= kSlotNameBytes &&
                        LoadGameData(input + kSlotNameBytes, inputSize - kSlotNameBytes, 0, 0, &fault);
    restoredFromSave = false;
    if (verbose) std::printf("%s\n", loaded ? "loaded" : fault.c_str());
    return loaded;
}

void LoadAndPlay() {
    if (!Load()) return;
    if (verbose) {
        for (const ActorObject* a = playerObject; a != nullptr; a = a->nextActor) {
            std::printf("actor %d kind %d state %d flags %u step %d heading %d tile %u,%u pos %d,%d speed %d\n",
                        static_cast<int>(a - objlist), static_cast<int>(a->actorKind), StateIdOf(a->currentState),
                        a->actorFlags, a->stepRemaining, a->heading, a->tileX, a->tileY, a->posX, a->posY,
                        a->moveSpeed);
        }
    }
    BuildShadeTables();
    exitReason = 0;
    frameTics = 3;
    PlayFrames(16, true);
}

// Every graphics chunk a level loaded (a hint book's font) and the effects
// the load's level set-up read, so that nothing an input made outlives it;
// the stock files stay open.
void Cleanup() {
    restoredFromSave = false;
    for (int chunk = 3; chunk < kNumGraphicsChunks; ++chunk) CA_FreeGraphicsChunk(chunk);
    for (int chunk = kToneEffectsStart; chunk < kFMEffectsStart + kNumEffects; ++chunk) CA_FreeAudioChunk(chunk);
}

// Seeds ---------------------------------------------------------------------------------------

void WriteSeed(const std::string& directory, const std::string& name) {
    std::vector<std::uint8_t> bytes(kSlotNameBytes, 0);
    name.copy(reinterpret_cast<char*>(bytes.data()), kSlotNameBytes - 1);
    SaveGameData(bytes, 0, 0);
    const std::string path = directory + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::perror(path.c_str());
        _exit(1);
    }
    std::fclose(file);
}

// Starts the first secret block whose way is free.
bool PushFirstWall() {
    for (int y = 1; y < kMapSize - 1; ++y) {
        for (int x = 1; x < kMapSize - 1; ++x) {
            if (ObjectCode(x, y) != kPushWallMarker || tileMap[x][y] == 0) continue;
            for (int dir = 0; dir < 4; ++dir) {
                const int nx = x + kPushStepX[dir], ny = y + kPushStepY[dir];
                if (!TileInMap(nx, ny) || actorMap[nx][ny] != kEmptyCell) continue;
                StartPushWall(x, y, dir);
                return movingWallTimer != 0;
            }
        }
    }
    return false;
}

void WriteSeeds(const std::string& directory) {
    struct Floor {
        int episode, floor, frames;
        const char* name;
    };
    for (const Floor f : {Floor{0, 0, 40, "gatehouse"}, Floor{0, 1, 80, "barracks"}, Floor{0, 6, 30, "library"},
                          Floor{1, 0, 60, "second-episode"}}) {
        BeginNewGame(2, f.episode);
        progress.floorIndex = static_cast<std::int16_t>(f.floor);
        startGameRequested = false;
        restoredFromSave = false;
        BuildLevel();
        for (ActorObject* a = playerObject->nextActor; a != nullptr; a = a->nextActor) a->awake = 1;
        exitReason = 0;
        frameTics = 2;
        PlayFrames(f.frames, false);
        const bool pushed = PushFirstWall();
        PlayFrames(8, false);
        savedMusicOffset = 1234 * f.frames;
        WriteSeed(directory, std::string(f.name) + (pushed ? "-pushing" : ""));
    }
    _exit(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::StartStockGame({1, 2});
    soundMode = musicMode = digiMode = 0;
    demoPlayback = true;  // the random table starts at the same place every load
    saveGameNotice = Quiet;
    verbose = std::getenv("BRACKMOOR_FUZZ_VERBOSE") != nullptr;
    if (const char* seeds = std::getenv("BRACKMOOR_SAVE_SEEDS")) WriteSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input = data;
    inputSize = size;
    fuzz::RunGuarded(LoadAndPlay, Cleanup);
    return 0;
}
