// Helpers for tests that run things outside the test process: a scratch
// directory that cleans up after itself, and a runner for the built game
// executable in such a directory.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // Copies every regular file of another directory into this one.
    void CopyFrom(const std::string& directory) const;

private:
    std::string path_;
};

struct ProgramRun {
    std::string output;  // everything written to standard output
    int status = -1;     // exit status, or 128 + signal number, or -1 on timeout
    bool timedOut = false;
};

struct ProgramOptions {
    std::map<std::string, std::string> files;  // name -> bytes, written first
    std::string copyDirectory;                  // when set, its files are copied in
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;  // added to the environment
    int timeoutSeconds = 60;
};

// Runs the built brackmoor3d in a fresh scratch directory (or in `dir` when
// given) and returns its standard output and exit status. Standard error is
// passed through to the test's own.
ProgramRun RunProgram(const ProgramOptions& options, const ScratchDir* dir = nullptr);

// Runs any executable with arguments in a working directory; same results.
ProgramRun RunExecutable(const std::string& path, const std::vector<std::string>& args,
                         const std::string& workingDirectory,
                         const std::vector<std::pair<std::string, std::string>>& env = {},
                         int timeoutSeconds = 60);
