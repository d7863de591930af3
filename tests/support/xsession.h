// Driving the real program the way a player does: on a virtual X display
// (Xvfb) of its own, started as a child process with a chosen environment,
// watched through screen captures (xwd) and played through synthetic key
// presses (xdotool). End-to-end tests build on this; they wait in real time,
// since the program runs on its own clock in its own process.
//
// Contents
//   Tools ........... FindTool, MissingXTools
//   Processes ....... Environment, Launch, ChildProcess
//   Screen .......... ParseXwd
//   Display ......... VirtualDisplay
//   Session ......... XSession: Start, ProgramEnvironment, Capture, WaitForScreen,
//                     Tap, TapUntilGone, Hold, KeyDown, KeyUp
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/png.h"

// Tools ---------------------------------------------------------------------------------------

// The full path of an executable on PATH, or "" when there is none.
std::string FindTool(const std::string& name);
// The names (space-separated) of Xvfb, xdotool and xwd that are missing;
// "" when all three are there.
std::string MissingXTools();

// Processes -----------------------------------------------------------------------------------

using Environment = std::vector<std::pair<std::string, std::string>>;

struct Launch {
    std::string path;
    std::vector<std::string> args;
    std::string directory;  // the working directory
    Environment env;        // added to the test's own environment
    std::string output;     // standard output goes to this file; "" keeps the test's
    std::string errors;     // standard error likewise
};

// A child process that is killed (and reaped) when the object goes, unless
// it has exited by then.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { Kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False when the process could not be created; a program that cannot be
    // run exits at once with status 127 (126: no such working directory).
    bool Start(const Launch& launch);
    // The exit status (128 + signal number when killed by a signal), waiting
    // at most `seconds`; -1 while it still runs. Once it has exited, later
    // calls give the same status.
    int WaitForExit(double seconds);
    bool Running() const { return pid_ > 0 && status_ == -1; }
    // Asks with SIGTERM, waiting up to `graceSeconds`, then kills outright
    // (the status is then 128 + SIGKILL). Returns the exit status.
    int Stop(double graceSeconds);
    // Kills the process outright if it still runs.
    void Kill();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// Screen ---------------------------------------------------------------------------------------

// Reads an X window dump of a 24-bit TrueColor screen (32 bits a pixel)
// into RGB; false for anything else or a dump cut short.
bool ParseXwd(const std::string& data, RgbImage* image);

// Display -------------------------------------------------------------------------------------

// An Xvfb server on the first free display number from 140 on, with one
// 24-bit screen (320 x 240 unless asked otherwise). It is stopped with SIGTERM so that it removes its
// lock file and socket; one that has to be killed has them removed here.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // `logDirectory` receives the server's log (xvfb.log). False when no
    // display could be started.
    bool Start(const std::string& xvfb, const std::string& logDirectory, int width = 320, int height = 240);
    const std::string& name() const { return name_; }  // ":<number>"

private:
    ChildProcess server_;
    int number_ = -1;
    std::string name_;
};

// Session -------------------------------------------------------------------------------------

class XSession {
public:
    // Finds the tools and starts the display; false when a tool is missing
    // or the display does not start. `workDirectory` holds the logs.
    bool Start(const std::string& workDirectory, int width = 320, int height = 240);
    const std::string& display() const { return display_.name(); }

    // The environment for a program to show on this display through SDL.
    Environment ProgramEnvironment() const;
    // The game in `directory` on this display, silent (SDL's dummy sound
    // driver), its standard output going to `output`.
    Launch GameLaunch(const std::string& directory, const std::string& output) const;

    // The whole screen now; false when xwd fails.
    bool Capture(RgbImage* image) const;
    // Captures until `done` accepts the screen; the last capture stays in
    // *image. False after `seconds`.
    bool WaitForScreen(const std::function<bool(const RgbImage&)>& done, RgbImage* image,
                       double seconds) const;

    // Keys are X key names ("space", "Return", "Up", "Control_L").
    // A tap presses and releases at once: enough for a program waiting for a
    // key event, too short for controls read from held keys once a frame.
    bool Tap(const std::string& key) const;
    // Taps the key until the screen no longer shows what `shown` accepts,
    // up to `attempts` times, waiting `seconds` after each: a tap that comes
    // just before the program starts waiting is rightly taken as an old
    // press and dropped.
    bool TapUntilGone(const std::string& key, const std::function<bool(const RgbImage&)>& shown,
                      int attempts = 3, double seconds = 5) const;
    // Holds the key down for `milliseconds`, then releases it.
    bool Hold(const std::string& key, int milliseconds) const;
    bool KeyDown(const std::string& key) const;
    bool KeyUp(const std::string& key) const;

private:
    bool Xdotool(const std::vector<std::string>& args) const;

    std::string workDirectory_;
    std::string xdotool_, xwd_;
    VirtualDisplay display_;
};
