// Quit and RequireMemory.
//
// Owns the flag that tells whether the picture table is loaded (set by the
// graphics reader), which decides between the early-exit and the normal-exit
// branch of Quit, and the hooks the start-up installs. Depends on the clock
// seam for its waits.
#include "base/quit.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/clock.h"

bool pictureTableLoaded = false;

namespace {

QuitHooks hooks;

void RunShutdown() {
    if (hooks.shutdownAll != nullptr) hooks.shutdownAll();
}

// The message on standard output, left there a moment for the player to read.
void ShowMessage(const char* text, std::uint32_t milliseconds) {
    std::printf("%s\n", text);
    std::fflush(stdout);
    SleepMilliseconds(milliseconds);
}

constexpr int kMessageLimit = 255;  // longer messages are cut

// A subsystem's shutdown may itself fail and call Quit; the second call must
// not run the shutdown again, it only ends the process.
bool quitting = false;

[[noreturn]] void QuitWithText(const char* text) {
    if (quitting) std::exit(1);
    quitting = true;

    const bool hasMessage = text[0] != '\0';
    if (!pictureTableLoaded) {
        RunShutdown();
        if (hasMessage) ShowMessage(text, 800);
        std::exit(1);
    }

    if (!hasMessage && hooks.saveSettings != nullptr) hooks.saveSettings();
    RunShutdown();
    if (hasMessage) {
        ShowMessage(text, 1600);
        std::exit(1);
    }
    std::exit(0);
}

}  // namespace

void Quit() { QuitWithText(""); }

void Quit(const char* format, ...) {
    char text[kMessageLimit + 1] = "";
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
    QuitWithText(text);
}

void RequireMemory(const void* pointer, const char* unitName, int line) {
    if (pointer == nullptr) Quit("Out of memory at %s:%i", unitName, line);
}

void SetQuitHooks(const QuitHooks& installed) { hooks = installed; }
