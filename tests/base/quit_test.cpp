// Quit's two branches, its waits and exit status, the hooks it runs in each
// (the settings saved only on a normal exit once the pictures are loaded,
// the shutdown always, both before the message), the message cut, the
// out-of-memory report, and the real program ignoring its arguments.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/clock.h"
#include "base/quit.h"
#include "support/exit_watch.h"
#include "support/program.h"

namespace {

struct QuitCase {
    const char* name;
    bool picturesLoaded;
    const char* message;  // nullptr: Quit without a message
    int status;
    const char* expected;  // whole of what the child prints
};

const QuitCase kQuitCases[] = {
    {"MessageBeforePictures", false, "PM_GetPage: Tried to access illegal page: 7", 1,
     "^shut\nPM_GetPage: Tried to access illegal page: 7\nslept=800\n$"},
    {"MessageAfterPictures", true, "Can't open vswap.bk6!\n", 1,
     "^shut\nCan't open vswap.bk6!\n\nslept=1600\n$"},
    {"NoMessageBeforePictures", false, nullptr, 1, "^shut\nslept=0\n$"},
    {"NoMessageAfterPictures", true, nullptr, 0, "^saved\nshut\nslept=0\n$"},
    {"EmptyMessageIsNoMessage", true, "", 0, "^saved\nshut\nslept=0\n$"},
};

// Hooks that say when they run, in place of the game's.
void Say(const char* what) {
    std::printf("%s\n", what);
    std::fflush(stdout);
}
const QuitHooks kSayingHooks = {[] { Say("saved"); }, [] { Say("shut"); }};

class QuitTest : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitTest, PrintsWaitsAndExits) {
    const QuitCase& c = GetParam();
    EXPECT_EXIT(
        {
            WatchExit(c.picturesLoaded);
            SetQuitHooks(kSayingHooks);
            if (c.message == nullptr) Quit();
            Quit("%s", c.message);
        },
        ::testing::ExitedWithCode(c.status), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Branches, QuitTest, ::testing::ValuesIn(kQuitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuitMessage, IsCutAt255Characters) {
    const std::string longText(300, 'x');
    const std::string expected = "^" + std::string(255, 'x') + "\nslept=800\n$";
    EXPECT_EXIT(
        {
            WatchExit(false);
            Quit("%s", longText.c_str());
        },
        ::testing::ExitedWithCode(1), expected);
}

TEST(QuitMessage, FormatsItsArguments) {
    EXPECT_EXIT(
        {
            WatchExit(false);
            Quit("Illegal page offset for page %i: %u (filesize: %u)", 3, 99u, 40u);
        },
        ::testing::ExitedWithCode(1), "^Illegal page offset for page 3: 99 \\(filesize: 40\\)\n");
}

TEST(RequireMemory, ReportsTheUnitAndLine) {
    int something = 0;
    RequireMemory(&something, "pm", 12);  // present: nothing happens
    EXPECT_EXIT(
        {
            WatchExit(false);
            RequireMemory(nullptr, "ca", 321);
        },
        ::testing::ExitedWithCode(1), "^Out of memory at ca:321\nslept=800\n$");
}

TEST(Program, IgnoresItsArguments) {
    const ProgramRun plain = RunProgram({});
    ProgramOptions withArgs;
    withArgs.args = {"--help", "-f", "vswap.bk6", "extra words"};
    const ProgramRun given = RunProgram(withArgs);
    EXPECT_FALSE(plain.timedOut);
    EXPECT_EQ(given.output, plain.output);
    EXPECT_EQ(given.status, plain.status);
}

}  // namespace
