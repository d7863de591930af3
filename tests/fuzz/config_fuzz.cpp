// Fuzz target: the configuration file and the detection of the data set.
// The input's length modulo 8 picks which of vswap.bk6, vswap.bk3 and
// vswap.bk1 exist (bits 0, 1, 2; none ends the program); the data set is
// detected and the input written as its configuration. Loads it, then does with the values what start-up and play do: sets the view size,
// prints the high-score rows through the text layer, reads the controls with
// every key and joystick button down, and writes the file at a normal exit.
// What was read must read back the same: a second load of the written file
// that differs from the first is a finding of its own.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/clock.h"
#include "data/pagefile.h"
#include "frame/config.h"
#include "fuzz/fuzz_support.h"
#include "platform/input.h"
#include "render/view.h"
#include "sound/soundmanager.h"
#include "ui/highscores.h"
#include "ui/menu.h"
#include "ui/text.h"

namespace {

struct Settings {
    HighScoreEntry scores[kHighScoreCount];
    std::int32_t modes[3];
    bool joystick;
    std::int32_t moves[4], keys[kControlButtons], mouse[4], joy[32];
    std::int32_t view, sensitivity;
};

// Field by field: the records have padding.
bool operator==(const Settings& a, const Settings& b) {
    for (int i = 0; i < kHighScoreCount; ++i) {
        if (std::strcmp(a.scores[i].name, b.scores[i].name) != 0 || a.scores[i].score != b.scores[i].score ||
            a.scores[i].completed != b.scores[i].completed || a.scores[i].episode != b.scores[i].episode)
            return false;
    }
    return std::memcmp(a.modes, b.modes, sizeof a.modes) == 0 && a.joystick == b.joystick &&
           std::memcmp(a.moves, b.moves, sizeof a.moves) == 0 && std::memcmp(a.keys, b.keys, sizeof a.keys) == 0 &&
           std::memcmp(a.mouse, b.mouse, sizeof a.mouse) == 0 && std::memcmp(a.joy, b.joy, sizeof a.joy) == 0 &&
           a.view == b.view && a.sensitivity == b.sensitivity;
}

Settings Current() {
    Settings s;
    std::memcpy(s.scores, highScores, sizeof s.scores);
    s.modes[0] = soundMode, s.modes[1] = musicMode, s.modes[2] = digiMode;
    s.joystick = useJoystick;
    std::memcpy(s.moves, moveKeys, sizeof s.moves);
    std::memcpy(s.keys, keyBindings, sizeof s.keys);
    std::memcpy(s.mouse, mouseBindings, sizeof s.mouse);
    std::memcpy(s.joy, joyBindings, sizeof s.joy);
    s.view = viewSize, s.sensitivity = mouseSensitivity;
    return s;
}

void PrintHighScores() {
    fontNumber = 0;
    windowX = 0, windowY = 0, windowW = 320, windowH = 200;
    printX = 0, printY = 0;
    for (const HighScoreEntry& entry : highScores) {
        printX = 8;
        US_Print(entry.name);
        printX = 200;
        US_PrintUnsigned(entry.completed);
        printX = 240;
        US_PrintSigned(entry.score);
        US_Print("\n");
    }
}

const std::uint8_t* input = nullptr;
std::size_t inputSize = 0;

void LoadAndUse() {
    DetectDataSet();
    fuzz::PutFile(configFileName, input, inputSize);
    LoadSettings();
    const Settings first = Current();
    NewViewSize(viewSize);
    PrintHighScores();

    for (bool& down : keyDown) down = true;
    AdvanceManualClock(100);
    ReadControls();
    for (bool& down : keyDown) down = false;

    SaveSettings();
    LoadSettings();
    if (!(Current() == first)) {
        std::fprintf(stderr, "config_fuzz: the settings written do not read back the same\n");
        std::abort();
    }
}

void Cleanup() {
    for (const char* name : {"config.bk6", "config.bk3", "config.bk1"}) fuzz::RemoveFile(name);
    std::strcpy(dataExtension, "bk6");
    std::strcpy(graphicsExtension, "bk6");
    std::strcpy(audioExtension, "bk6");
    std::strcpy(configFileName, "config.bk6");
    IN_DefaultBindings();
    ResetHighScores();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::StartStockText(1);
    // A joystick with every button down and both axes at their ends.
    IN_UseTestJoystick([] { return TestJoystickState{0x7FFFF, -32768, 32767}; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* pageFiles[] = {"vswap.bk6", "vswap.bk3", "vswap.bk1"};
    for (int bit = 0; bit < 3; ++bit) {
        if ((size >> bit) & 1)
            fuzz::PutFile(pageFiles[bit], data, 0);
        else
            fuzz::RemoveFile(pageFiles[bit]);
    }
    input = data;
    inputSize = size;
    fuzz::RunGuarded(LoadAndUse, Cleanup);
    return 0;
}
