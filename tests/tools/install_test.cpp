// The installed game: `cmake --install` into a scratch prefix, then the
// launcher, which must run the game in the player's own directory (links to
// the installed data set, the configuration written there and nowhere
// under the prefix), and must let a data set the player put there win.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "support/program.h"

namespace fs = std::filesystem;

namespace {

// Every regular file under the prefix with its size and change time.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot(const std::string& root) {
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
    }
    return files;
}

// Starts the launcher, lets the game reach its first prompt, and ends it the
// way a window manager does (SIGTERM becomes a quit request): a clean exit.
int LaunchAndClose(const std::string& launcher, const std::string& dataHome, const std::string& waitFor) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl("/bin/sh", "sh", launcher.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(waitFor) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));  // past start-up, at the prompt
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new ScratchDir;
        const ProgramRun run = RunExecutable(BRACKMOOR_CMAKE_COMMAND,
                                             {"--install", BRACKMOOR_BINARY_DIR, "--prefix", prefix_->path()},
                                             prefix_->path(), {}, 120);
        ASSERT_EQ(run.status, 0) << run.output;
    }
    static void TearDownTestSuite() {
        delete prefix_;
        prefix_ = nullptr;
    }
    static std::string Launcher() { return prefix_->File("bin/brackmoor3d"); }
    static ScratchDir* prefix_;
};

ScratchDir* Installed::prefix_ = nullptr;

TEST_F(Installed, PutsEveryPartUnderThePrefix) {
    for (const char* part : {"bin/brackmoor3d", "libexec/brackmoor3d/brackmoor3d", "share/brackmoor3d/vswap.bk6",
                             "share/brackmoor3d/hintep6.bk6", "share/applications/brackmoor3d.desktop",
                             "share/icons/hicolor/scalable/apps/brackmoor3d.svg", "bin/bktool"}) {
        EXPECT_TRUE(prefix_->Exists(part)) << part;
    }
}

TEST_F(Installed, TheLauncherPlaysInThePlayersDirectoryAndWritesNothingUnderThePrefix) {
    ScratchDir home;
    const auto before = Snapshot(prefix_->path());
    const std::string games = home.File("brackmoor3d");
    EXPECT_EQ(LaunchAndClose(Launcher(), home.path(), games + "/vswap.bk6"), 0);

    EXPECT_TRUE(fs::is_symlink(games + "/vswap.bk6"));
    EXPECT_EQ(fs::read_symlink(games + "/vswap.bk6"), fs::path(prefix_->File("share/brackmoor3d/vswap.bk6")));
    EXPECT_TRUE(fs::is_regular_file(games + "/config.bk6"));
    EXPECT_EQ(fs::file_size(games + "/config.bk6"), 738u);
    EXPECT_EQ(Snapshot(prefix_->path()), before);
}

TEST_F(Installed, ADataSetThePlayerPutThereIsPlayedInstead) {
    ScratchDir home;
    const std::string games = home.File("brackmoor3d");
    fs::create_directories(games);
    // An earlier start left links; then the player dropped in a set of
    // their own under another extension.
    ASSERT_EQ(LaunchAndClose(Launcher(), home.path(), games + "/vswap.bk6"), 0);
    for (const auto& entry : fs::directory_iterator(prefix_->File("share/brackmoor3d"))) {
        fs::path name = entry.path().filename();
        name.replace_extension(".bk3");
        fs::copy_file(entry.path(), games + "/" + name.string());
    }
    EXPECT_EQ(LaunchAndClose(Launcher(), home.path(), games + "/vswap.bk3"), 0);
    EXPECT_FALSE(fs::exists(games + "/vswap.bk6"));
    EXPECT_TRUE(fs::is_regular_file(games + "/config.bk3"));
}

}  // namespace
