// Test entry: headless SDL drivers unless the caller chose others, and
// thread-safe death tests (the game's exit path runs in a re-executed child).
#include <gtest/gtest.h>

#include <cstdlib>

#include "frame/shutdown.h"

// Under AddressSanitizer, leaks are not checked: the SDL 2 runtime behind the
// 1.2 API keeps allocations of its own until exit. The same options go to the
// programs the tests start (the game, mkdata) through the environment.
#if defined(__SANITIZE_ADDRESS__)
namespace {
constexpr const char* kSanitizerOptions = "detect_leaks=0:abort_on_error=0";
}
extern "C" const char* __asan_default_options() { return kSanitizerOptions; }
#endif

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#if defined(__SANITIZE_ADDRESS__)
    setenv("ASAN_OPTIONS", kSanitizerOptions, 0);
    setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1", 0);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    // As the program's start-up does: a Quit in a test (a death test's
    // child) shuts the subsystems down the way the game would.
    InstallQuitHooks();
#ifdef BRACKMOOR_TEST_EMULATOR
    // Under an emulator the program cannot run itself again (the host does
    // not know its format), so death tests fork without re-running it.
    GTEST_FLAG_SET(death_test_style, "fast");
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#endif
    return RUN_ALL_TESTS();
}
