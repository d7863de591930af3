/*
 * Gives tests throwaway directories and runs executables in them, collecting standard output and
 * an exit status. A directory stays listed while its object lives, so an exit handler can remove
 * those whose destructors did not run. RunProgram fills a directory and hands over to
 * RunExecutable, which forks, then alternates between draining the child's pipe and polling for
 * its exit until a deadline.
 */
#include "support/program.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// Directories still alive. A test that ends the process through the game's
// exit path (a death test's child) never runs the destructors, so the
// directories are removed at exit as well.
std::vector<std::string>& LiveDirectories() {
    // Allocated and never freed, so the list still exists when the exit handler or a late static
    // destructor uses it.
    static auto* live = new std::vector<std::string>;
    return *live;
}

// The process that made them: a child forked for a death test shares the
// parent's directories and must leave them to it.
pid_t& OwnerProcess() {
    static pid_t owner = getpid();
    return owner;
}

void RemoveLiveDirectories() {
    if (getpid() != OwnerProcess()) return;
    for (const std::string& path : LiveDirectories()) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    LiveDirectories().clear();
}

}  // namespace

ScratchDir::ScratchDir() {
    static const bool registered = [] {
        // Fixes the owner before the exit handler can run. If the first call came from that
        // handler in a forked child, the child would take itself for the owner and delete its
        // parent's directories.
        OwnerProcess();
        return std::atexit(RemoveLiveDirectories) == 0;
    }();
    static_cast<void>(registered);
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") +
                          "/brackmoor-test-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
    LiveDirectories().push_back(path_);
}

ScratchDir::~ScratchDir() {
    auto& live = LiveDirectories();
    live.erase(std::remove(live.begin(), live.end(), path_), live.end());
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ScratchDir::Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream text;
    // A missing file gives an empty string, just as an empty one does; Exists tells the two apart.
    text << in.rdbuf();
    return text.str();
}

bool ScratchDir::Exists(const std::string& name) const {
    struct stat info {};
    return stat(File(name).c_str(), &info) == 0;
}

void ScratchDir::CopyFrom(const std::string& directory) const {
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (!entry.is_regular_file()) continue;
        std::filesystem::copy_file(entry.path(), path_ + "/" + entry.path().filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

namespace {

// The emulator's command words for a program of this build (a cross-built
// test program runs the game and the builder through it), else none.
std::vector<std::string> EmulatorWords(const std::string& path) {
    std::vector<std::string> words;
#ifdef BRACKMOOR_TEST_EMULATOR
    if (path.rfind(BRACKMOOR_BINARY_DIR, 0) != 0) return words;
    std::stringstream list(BRACKMOOR_TEST_EMULATOR);
    // Split at tabs only, so a word may contain spaces.
    for (std::string word; std::getline(list, word, '\t');) words.push_back(word);
#else
    (void)path;
#endif
    return words;
}

}  // namespace

ProgramRun RunExecutable(const std::string& path, const std::vector<std::string>& args,
                         const std::string& workingDirectory,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         int timeoutSeconds) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (chdir(workingDirectory.c_str()) != 0) _exit(126);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        std::vector<std::string> words = EmulatorWords(path);
        words.push_back(path);
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers refer into `words`, which must not change from here to the exec.
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        // execvp: the emulator, when there is one, is found on the PATH.
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    // With a blocking read, a silent child would hold up the loop and the deadline would not be
    // checked.
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);

    ProgramRun run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int waitStatus = 0;
    bool exited = false;
    char buffer[4096];
    // Each round empties the pipe before polling, since a child that fills it blocks in its write
    // and cannot exit. Once waitpid reports the exit, another round collects what was written
    // after the previous drain.
    for (;;) {
        for (;;) {
            const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
            if (got > 0) {
                run.output.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            break;
        }
        if (exited) break;
        const pid_t done = waitpid(child, &waitStatus, WNOHANG);
        if (done == child) {
            exited = true;  // one more drain of the pipe
            continue;
        }
        // Checked only after waitpid finds the child still running, so one that has finished by
        // this poll keeps its real status. After the kill, the blocking waitpid reaps the child;
        // output read so far is kept.
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &waitStatus, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(pipeFds[0]);
    if (run.timedOut) {
        run.status = -1;
    } else if (WIFEXITED(waitStatus)) {
        run.status = WEXITSTATUS(waitStatus);
    } else if (WIFSIGNALED(waitStatus)) {
        // For example, SIGABRT (6) gives 134.
        run.status = 128 + WTERMSIG(waitStatus);
    }
    return run;
}

ProgramRun RunProgram(const ProgramOptions& options, const ScratchDir* dir) {
    ScratchDir own;
    const ScratchDir& where = dir != nullptr ? *dir : own;
    if (!options.copyDirectory.empty()) where.CopyFrom(options.copyDirectory);
    // Written after the copy, so a file given here replaces a copied one of the same name.
    for (const auto& [name, bytes] : options.files) where.Write(name, bytes);
    std::vector<std::pair<std::string, std::string>> env = {{"SDL_VIDEODRIVER", "dummy"},
                                                            {"SDL_AUDIODRIVER", "dummy"}};
    // RunExecutable sets the pairs in order, overwriting, so a caller's value for either SDL
    // variable wins over the dummy driver.
    env.insert(env.end(), options.env.begin(), options.env.end());
    ProgramRun run = RunExecutable(BRACKMOOR_PROGRAM_PATH, options.args, where.path(), env,
                                   options.timeoutSeconds);
#if BRACKMOOR_HANDHELD
    // The handheld build reports its speed-up module and volume first of
    // all (tested on their own); the tests read what follows.
    for (const char* prefix : {"MMU hack ", "Volume Change: "}) {
        // The order of the prefixes matters: the second is at the front only once the first line
        // is gone. Without a newline, npos + 1 wraps to 0 and nothing is erased.
        if (run.output.rfind(prefix, 0) == 0) run.output.erase(0, run.output.find('\n') + 1);
    }
#endif
    return run;
}
