// The stock data set for benchmarks: built once per process by this build's
// mkdata (or the one named by BRACKMOOR_MKDATA) into a scratch directory
// that goes when the process ends, and the game brought up on it.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#if __has_include("mkdata/demos/demos.h")
#include "mkdata/demos/demos.h"
#endif

extern char** environ;

namespace benchstock {

// Starts a program with its output thrown away, in `directory` when given;
// -1 when it cannot be started.
inline pid_t Spawn(const std::vector<std::string>& args, const std::string& directory) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t child = -1;
    if (posix_spawnp(&child, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

inline const std::string& StockDirectory() {
    static std::string directory;
    if (!directory.empty()) return directory;
    char pattern[] = "/tmp/brackmoor-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    directory = pattern;
    const char* named = std::getenv("BRACKMOOR_MKDATA");
    const pid_t child = Spawn({named != nullptr && named[0] != '\0' ? named : BRACKMOOR_MKDATA_PATH, directory}, "");
    int status = 0;
    if (child <= 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench: could not build the stock data set (set BRACKMOOR_MKDATA)\n");
        std::exit(1);
    }
    std::atexit([] { std::filesystem::remove_all(directory); });
    return directory;
}

#if __has_include("mkdata/demos/demos.h")
// The game brought up on the stock data set as far as play needs, once per
// process (see stock::DemoSession).
inline void OpenDemoSession() {
    static stock::DemoSession* session = nullptr;
    if (session == nullptr) session = new stock::DemoSession(StockDirectory());
}
#endif

}  // namespace benchstock
