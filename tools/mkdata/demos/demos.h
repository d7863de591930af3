// The four attract-mode demos (graphics chunks 151..154), recorded by
// playing the game itself.
//
// A demo is set up as the title's demo playback sets it up (a new game at
// difficulty 3 on the demo's floor of the first episode, the random numbers
// started at the beginning of their table) and then run frame by frame in
// the play loop's order - controls, doors, the push-wall, every actor from
// the player on, the view with its side effects (what the player sees wakes
// up and can be aimed at, what it comes close to is picked up). The controls
// of each frame come from the demo player (mkdata/demos/autopilot.h) and go
// into the game through the demo reader, exactly as playback reads them, so
// playback repeats the recording frame for frame.
//
// Recording needs the whole data set loaded as the game loads it: mkdata
// writes the data set, opens it with a DemoSession, records, and writes the
// graphics again with the demos in.
//
// Contents
//   Session ....... DemoSession, the screen and view size demos are made for
//   Recording ..... DemoPose, WorldDigest, RecordedDemo, RecordDemo,
//                   RecordStockDemos, CurrentWorldDigest
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "mkdata/demos/autopilot.h"

namespace stock {

// Session --------------------------------------------------------------------------
// The game's start-up values a demo is recorded with, which playback on a
// machine with the configured defaults repeats.
constexpr int kDemoScreenWidth = 320;
constexpr int kDemoScreenHeight = 240;
constexpr int kDemoViewSize = 19;
constexpr int kStockDemoCount = 4;

// The game brought up on the data set in `directory`, as far as play needs:
// the dummy video driver with the play screen and view size above, the page
// file, the map, graphics and audio files, the small font, the view tables,
// sound off and the manual clock (no frame waits for real). The working
// directory is the data set's while the session lasts; the files are closed
// and the directory and clock given back at its end (the screen, view size
// and sound modes stay as it set them).
class DemoSession {
public:
    explicit DemoSession(const std::string& directory);
    ~DemoSession();
    DemoSession(const DemoSession&) = delete;
    DemoSession& operator=(const DemoSession&) = delete;

private:
    std::string previousDirectory_;
    bool hadManualClock_ = false;
};

// Recording -------------------------------------------------------------------------
// Where the player stood after a frame.
struct DemoPose {
    std::int32_t x = 0, y = 0;
    int angle = 0;
    int health = 0;
    bool operator==(const DemoPose&) const = default;
};

// The state of the world that replay must reach: the player, the counters and
// a hash of every actor, static and door.
struct WorldDigest {
    DemoPose player;
    int ammo = 0, score = 0, kills = 0, treasure = 0, levelTics = 0;
    std::uint64_t hash = 0;
    bool operator==(const WorldDigest&) const = default;
};
WorldDigest CurrentWorldDigest();

struct RecordedDemo {
    std::vector<std::uint8_t> chunk;  // floor, 16-bit length, a pad byte, 3 bytes a frame
    std::vector<DemoPose> poses;      // after each frame
    WorldDigest end;                  // after the last frame
    // What it showed.
    int kills = 0, pickups = 0, doorsOpened = 0, shotsFired = 0, wallsPushed = 0;
    int stepsLeft = 0;                // route steps the demo ended before
    int stepsDropped = 0;             // given up for want of headway
    int exitReason = 0;               // why the level ended, 0 if it goes on
    // Enemies that had come for the player (or fallen to it) by the frame of
    // the first ammunition picked up; -1 when none was.
    int enemiesBeforeAmmo = -1;
};

// A route of the demo player on a floor (of the first episode unless another
// is given), set up and played as a demo (at the demos' difficulty 3 unless
// another is given), until the route is done, the frames run out or the
// level ends.
constexpr int kDemoDifficulty = 3;
RecordedDemo RecordRoute(int floor, const std::vector<RouteStep>& steps, int frameLimit,
                         int difficulty = kDemoDifficulty, int episode = 0);
// The same made into a demo: 20 to 60 seconds (idling at the end of a short
// route, cut off at 60), ending alive - a route the player dies on ends 2 s
// before the death. Ends mkdata's build (an exception naming the demo) when
// the player dies before 20 seconds or the route leaves the level.
RecordedDemo MakeDemo(const std::string& name, int floor, const std::vector<RouteStep>& steps);
// Stock demo n (0..3) on the data set a DemoSession has open.
RecordedDemo RecordDemo(int demo);
// All four, in a session of their own on the data set in `directory`.
std::array<RecordedDemo, kStockDemoCount> RecordStockDemos(const std::string& directory);

}  // namespace stock
