// The handheld's services (see handheld.h).
#include "platform/handheld.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/soundcard.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/input.h"
#include "render/raycast.h"
#include "render/video.h"
#include "world/world.h"

#ifndef BRACKMOOR_HANDHELD
#define BRACKMOOR_HANDHELD 0
#endif

bool handheldServices = BRACKMOOR_HANDHELD != 0;
std::int32_t mixerVolume = 30;
std::int32_t screenshotCount = 0;
bool buttonHeld[kHandheldButtonCount] = {};

// Seam -----------------------------------------------------------------------------

namespace {

constexpr const char* kUnloadModule = "/sbin/rmmod mmuhack";
constexpr const char* kLoadModule = "/sbin/insmod mmuhack.o";
constexpr const char* kSpeedUpDevice = "/dev/mmuhack";
constexpr const char* kMixerDevice = "/dev/mixer";

extern "C" char** environ;

// The command lines are fixed, so they are split on spaces and run directly:
// no shell reads them, and nothing from outside reaches them.
void RunFixedCommand(const char* command) {
    std::string line = command;
    std::vector<char*> argv;
    for (char* word = std::strtok(line.data(), " "); word != nullptr; word = std::strtok(nullptr, " ")) {
        argv.push_back(word);
    }
    if (argv.empty()) return;
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return;
    int status = 0;
    while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
    }
}

bool TouchSpeedUpDevice() {
    const int device = open(kSpeedUpDevice, O_RDWR | O_CLOEXEC);
    if (device == -1) return false;
    close(device);
    return true;
}

bool WriteMixerLevel(int level) {
    const int device = open(kMixerDevice, O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (device == -1) return false;
    ioctl(device, SOUND_MIXER_WRITE_PCM, &level);
    close(device);
    return true;
}

}  // namespace

const HandheldSystem kRealHandheldSystem = {RunFixedCommand, TouchSpeedUpDevice, WriteMixerLevel};
HandheldSystem handheldSystem = kRealHandheldSystem;

// Services -------------------------------------------------------------------------

void PlatformStart() {
    if (!handheldServices) return;
    // A module left loaded by an earlier run goes first; the module file
    // lies beside the game. Opening its device is what makes it act.
    handheldSystem.runCommand(kUnloadModule);
    handheldSystem.runCommand(kLoadModule);
    std::printf(handheldSystem.touchSpeedUpDevice() ? "MMU hack loaded\n" : "MMU hack failed\n");
    std::fflush(stdout);
    ChangeVolume(0);
}

void PlatformStop() {
    if (!handheldServices) return;
    handheldSystem.runCommand(kUnloadModule);
}

void ChangeVolume(int direction) {
    const std::int32_t before = mixerVolume;
    const std::int32_t step = before <= 10 ? 1 : 2;
    std::int32_t volume = before;
    if (direction == 2) volume += step;
    if (direction == 1) volume -= step;
    if (volume < 0) volume = 0;
    if (volume > 100) volume = 100;
    mixerVolume = volume;
    std::printf("Volume Change: %i\n", static_cast<int>(volume));
    std::fflush(stdout);
    if (handheldServices) handheldSystem.writeMixerLevel(volume + 256 * volume);
}

void SaveScreenshot() {
    if (displaySurface == nullptr) return;
    // The picture goes to a private temporary file first; linking it under
    // its name then fails rather than replacing a file that exists, and a
    // half-written picture never carries a screenshot's name.
    char temporary[] = "Screenshot.XXXXXX";
    const int handle = mkstemp(temporary);
    if (handle == -1) {
        std::printf("Screenshot not saved: %s\n", std::strerror(errno));
        std::fflush(stdout);
        return;
    }
    close(handle);
    if (SDL_SaveBMP(displaySurface, temporary) != 0) {
        std::printf("Screenshot not saved: %s\n", SDL_GetError());
        std::fflush(stdout);
        unlink(temporary);
        return;
    }
    // A cap on the names tried keeps a directory full of screenshots from
    // turning one button press into a long search.
    constexpr int kNamesTried = 10000;
    char name[32];
    bool saved = false;
    int error = 0;
    for (int tries = 0; tries < kNamesTried && !saved; ++tries) {
        std::snprintf(name, sizeof name, "Screenshot_%i.bmp", static_cast<int>(screenshotCount));
        if (screenshotCount < INT32_MAX) ++screenshotCount;
        if (link(temporary, name) == 0) {
            saved = true;
        } else if (errno == EEXIST) {
            continue;
        } else if (errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP) {
            // A file system without hard links (a memory card's, say): the
            // name is checked first, which leaves only a narrow race.
            struct stat status;
            if (lstat(name, &status) == 0) continue;
            if (rename(temporary, name) == 0) return;
            error = errno;
            break;
        } else {
            error = errno;
            break;
        }
    }
    unlink(temporary);
    if (!saved) {
        std::printf("Screenshot not saved: %s\n",
                    error != 0 ? std::strerror(error) : "every screenshot name is taken");
        std::fflush(stdout);
    }
}

// Buttons --------------------------------------------------------------------------

namespace {

void Press(int key) {
    keyDown[key] = true;
    lastKeyCode = key;
}

void Release(int key) { keyDown[key] = false; }

bool Held(int button) { return buttonHeld[button]; }

bool AnyHeld(int a, int b, int c) { return Held(a) || Held(b) || Held(c); }

bool LeftGroup() { return AnyHeld(padUpLeft, padLeft, padDownLeft); }
bool RightGroup() { return AnyHeld(padDownRight, padRight, padUpRight); }
bool UpGroup() { return AnyHeld(padUpRight, padUp, padUpLeft); }
bool DownGroup() { return AnyHeld(padDownLeft, padDown, padDownRight); }

bool Recorded(int button) { return (button >= 0 && button <= buttonX) || button == stickPress; }

}  // namespace

void HandheldButtonDown(int button) {
    if (Recorded(button)) buttonHeld[button] = true;
    switch (button) {
        case buttonA: lastChar = 'a'; break;
        case buttonB: lastChar = 'b'; break;
        case buttonY: lastChar = 'y'; break;
        case buttonX: lastChar = 'x'; break;
        case volumeUp: ChangeVolume(2); break;
        case volumeDown: ChangeVolume(1); break;
        default: break;
    }

    // The whole set of held buttons is read again on every press, so a held
    // combination acts again whenever another button goes down.
    const bool left = Held(shoulderLeft);
    const bool right = Held(shoulderRight);
    if (left && right) {
        Press(SDLK_TAB);
        Press(SDLK_m);
        Release(SDLK_LALT);
        Release(SDLK_LEFT);
        Release(SDLK_RIGHT);
    } else if (right) {
        Press(SDLK_LALT);
        Press(SDLK_LEFT);
    } else if (left) {
        Press(SDLK_LALT);
        Press(SDLK_RIGHT);
    }
    if (LeftGroup()) {
        Release(SDLK_LALT);
        Release(SDLK_RIGHT);
        Press(SDLK_LEFT);
    }
    if (RightGroup()) {
        Release(SDLK_LALT);
        Release(SDLK_LEFT);
        Press(SDLK_RIGHT);
    }
    if (UpGroup()) Press(SDLK_UP);
    if (DownGroup()) Press(SDLK_DOWN);

    const bool start = Held(buttonStart);
    const bool select = Held(buttonSelect);
    if (start && select) {
        Press(SDLK_PAUSE);
    } else if (select && Held(stickPress)) {
        frameRateShown = !frameRateShown;
    } else if (start && Held(stickPress)) {
        SaveScreenshot();
    } else if (select) {
        Press(SDLK_ESCAPE);
    } else if (start) {
        Press(SDLK_RETURN);
    }

    if (Held(buttonX)) Press(SDLK_LCTRL);
    if (Held(buttonY)) {
        Press(SDLK_y);
        // Y steps through the weapons: from the best one back to the first.
        if (progress.chosenWeapon == progress.bestWeapon) {
            Press(SDLK_1);
        } else if (progress.chosenWeapon >= 0 && progress.chosenWeapon <= 2) {
            Press(SDLK_2 + progress.chosenWeapon);
        }
    }
    if (Held(buttonA)) Press(SDLK_SPACE);
    if (Held(buttonB)) {
        Press(SDLK_n);
        Press(SDLK_LSHIFT);
    }
}

void HandheldButtonUp(int button) {
    if (Recorded(button)) buttonHeld[button] = false;

    const bool left = Held(shoulderLeft);
    const bool right = Held(shoulderRight);
    if (!(left && right)) {
        Release(SDLK_TAB);
        Release(SDLK_m);
        Release(SDLK_LALT);
    }
    // A shoulder still held takes its strafe back once no pad direction of
    // the other side overrides it.
    if (!LeftGroup()) {
        if (!right) {
            Release(SDLK_LALT);
            Release(SDLK_LEFT);
        }
        if (left) {
            Press(SDLK_LALT);
            Press(SDLK_RIGHT);
        }
    }
    if (!RightGroup()) {
        if (!left) {
            Release(SDLK_LALT);
            Release(SDLK_RIGHT);
        }
        if (right) {
            Press(SDLK_LALT);
            Press(SDLK_LEFT);
        }
    }
    if (!UpGroup()) Release(SDLK_UP);
    if (!DownGroup()) Release(SDLK_DOWN);

    const bool start = Held(buttonStart);
    const bool select = Held(buttonSelect);
    if (!start && !select) Release(SDLK_PAUSE);
    if (!select) Release(SDLK_ESCAPE);
    if (!start) Release(SDLK_RETURN);
    if (!Held(buttonX)) Release(SDLK_LCTRL);
    if (!Held(buttonY)) {
        Release(SDLK_y);
        for (int key = SDLK_1; key <= SDLK_4; ++key) Release(key);
    }
    if (!Held(buttonA)) Release(SDLK_SPACE);
    if (!Held(buttonB)) {
        Release(SDLK_n);
        Release(SDLK_LSHIFT);
    }
}
