// The demo recorder: the routes of the four demos, the session that brings
// the game up headless on a data set, and the frame loop that plays a route
// through the game while writing down what the demo player pressed.
//
// Sections: routes; session; the world's digest; recording.
#include "mkdata/demos/demos.h"

#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <utility>

#include "base/clock.h"
#include "data/datafiles.h"
#include "data/graphicsfile.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "frame/game.h"
#include "frame/gamesound.h"
#include "frame/playloop.h"
#include "mkdata/demos/autopilot.h"
#include "mkdata/demos/digest.h"
#include "platform/input.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/video.h"
#include "render/view.h"
#include "sound/soundmanager.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/level.h"
#include "world/player.h"
#include "world/pushwall.h"
#include "world/world.h"

namespace stock {

namespace {

// Routes -----------------------------------------------------------------------------------

using Op = RouteStep::Op;

struct DemoRoute {
    int floor;  // of the first episode
    std::vector<RouteStep> steps;
    int difficulty = kDemoDifficulty;
    int episode = 0;
};

const std::array<DemoRoute, kStockDemoCount>& Routes() {
    static const std::array<DemoRoute, kStockDemoCount> routes = {{
        // The gatehouse: the clip by the start, out into the portrait
        // gallery and its guards, east to the store and its ammunition,
        // then through to the officer's quarters.
        {0, {{Op::go, 31, 36}, {Op::go, 31, 33}, {Op::go, 50, 33}, {Op::go, 54, 33}, {Op::go, 54, 38},
             {Op::go, 54, 41}, {Op::go, 49, 41}, {Op::go, 44, 39}, {Op::wait, 20}}},
        // The barracks: across the drill hall past its hound into the
        // dormitory for the silver key, then back over the hall to the
        // quartermaster's store.
        {1, {{Op::go, 32, 47}, {Op::go, 22, 42}, {Op::go, 19, 42}, {Op::go, 10, 46}, {Op::go, 9, 47},
             {Op::go, 19, 42}, {Op::go, 40, 42}, {Op::go, 45, 42}, {Op::wait, 10}}},
        // The library: from the foyer into the reading room and its guards,
        // west into the stacks, and the loose shelf to the vault of rare
        // books behind them.
        {6, {{Op::go, 31, 42}, {Op::go, 31, 39}, {Op::go, 23, 27}, {Op::go, 21, 27}, {Op::go, 14, 23},
             {Op::push, 14, 22}, {Op::go, 14, 21}, {Op::go, 13, 18}, {Op::wait, 20}}},
        // The moonlit court: the loose stone by the gate and the closet
        // behind it, then through the gate under the stars to the well.
        {5, {{Op::go, 25, 46}, {Op::push, 24, 46}, {Op::go, 22, 46}, {Op::go, 21, 45}, {Op::go, 20, 47},
             {Op::go, 22, 46}, {Op::go, 31, 44}, {Op::go, 31, 41}, {Op::go, 31, 38}, {Op::wait, 40}}},
    }};
    return routes;
}

// 20 to 60 seconds at 4 tics a frame.
constexpr int kMinFrames = 350;
constexpr int kMaxFrames = 1050;
// A demo cut short by the player's death ends this long before it.
constexpr int kFramesBeforeDeath = 35;

}  // namespace

// Session ----------------------------------------------------------------------------------

DemoSession::DemoSession(const std::string& directory) {
    // Never a window: recording is a build step.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) < 0)
        throw std::runtime_error(std::string("demos: no video: ") + SDL_GetError());
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) == nullptr) throw std::runtime_error("demos: no working directory");
    previousDirectory_ = here;
    // The game's readers open their files by name in the working directory.
    if (chdir(directory.c_str()) != 0) throw std::runtime_error("demos: cannot enter " + directory);

    hadManualClock_ = ManualClockActive();
    UseManualClock(0);
    fullScreen = false;
    screenWidth = kDemoScreenWidth;
    screenHeight = kDemoScreenHeight;
    VL_SetVideoMode();
    paletteFaded = false;

    DetectDataSet();
    PM_LoadPageFile();
    CA_OpenDataFiles();
    CA_LoadGraphicsChunk(1);  // the message line's font
    soundMode = 0;
    musicMode = 0;
    digiMode = 0;
    BuildTrigTables();
    InitWallPageTables();
    NewViewSize(kDemoViewSize);
    IN_ResetKeys();
    messageTics = 0;
    demoPlayback = false;
}

DemoSession::~DemoSession() {
    demoPlayback = false;
    demoPtr = demoEnd = nullptr;
    CA_CloseDataFiles();
    PM_FreePageFile();
    if (!hadManualClock_) UseRealClock();
    if (chdir(previousDirectory_.c_str()) != 0) std::perror(previousDirectory_.c_str());
}

// The world's digest -------------------------------------------------------------------------

namespace {

DemoPose PlayerPose() {
    return {playerObject->posX, playerObject->posY, playerObject->angleDeg, progress.health};
}

}  // namespace

WorldDigest CurrentWorldDigest() {
    WorldDigest digest;
    digest.player = PlayerPose();
    digest.ammo = progress.ammo;
    digest.score = progress.score;
    digest.kills = progress.kills;
    digest.treasure = progress.treasureFound;
    digest.levelTics = progress.levelTics;
    Fnv64 hash;
    for (const ActorObject* actor = playerObject; actor != nullptr; actor = actor->nextActor) {
        hash.Add(static_cast<int>(actor->actorKind));
        hash.Add(actor->posX);
        hash.Add(actor->posY);
        hash.Add(actor->angleDeg);
        hash.Add(actor->heading);
        hash.Add(actor->hitPoints);
        hash.Add(actor->actorFlags);
        hash.Add(actor->stateTicsLeft);
        hash.Add(actor->currentState != nullptr ? static_cast<int>(StateIdOf(actor->currentState)) : -1);
    }
    for (const StaticObject* item = staticList; item < laststatobj; ++item) hash.Add(item->spriteNum);
    for (int d = 0; d < doorCount; ++d) {
        hash.Add(doorSlide[d]);
        hash.Add(doorList[d].doorAction);
    }
    // A wall at rest keeps the place of the last push, whatever the level.
    hash.Add(movingWallTimer);
    if (movingWallTimer != 0) {
        hash.Add(movingWallX);
        hash.Add(movingWallY);
        hash.Add(movingWallOffset);
    }
    for (int x = 0; x < kMapSize; ++x)
        for (int y = 0; y < kMapSize; ++y) hash.Add(tileMap[x][y]);
    hash.Add(progress.weapon);
    hash.Add(progress.keys);
    digest.hash = hash.value();
    return digest;
}

// Recording ----------------------------------------------------------------------------------

namespace {

std::vector<std::uint8_t> ChunkHeader(int floor, std::size_t frames) {
    const std::size_t length = 4 + kDemoRecordSize * frames;
    return {static_cast<std::uint8_t>(floor), static_cast<std::uint8_t>(length & 0xFF),
            static_cast<std::uint8_t>(length >> 8), 0};
}

// A tally of the pickups lying about, to see which a frame took.
std::vector<bool> PickupsLying() {
    std::vector<bool> lying;
    for (const StaticObject* item = staticList; item < laststatobj; ++item)
        lying.push_back(item->spriteNum != -1 && (item->staticFlags & kStaticPickup) != 0);
    return lying;
}

bool IsEnemy(ActorKind kind) {
    switch (kind) {
    case ActorKind::rifleman: case ActorKind::striker: case ActorKind::gunner: case ActorKind::hound:
    case ActorKind::marksman: return true;
    default: return false;
    }
}

int PickupsTaken(const std::vector<bool>& before) {
    int taken = 0;
    for (std::size_t i = 0; i < before.size() && staticList + i < laststatobj; ++i)
        taken += before[i] && staticList[i].spriteNum == -1;
    return taken;
}

// Plays the route for at most `frameLimit` frames. The frame loop is the play
// loop's, without the drawing that leaves the world alone (the picture on
// the display, the status bar) and the keys that a demo ignores.
RecordedDemo Play(const DemoRoute& route, int frameLimit, int frameMinimum) {
    // As the title starts a demo.
    BeginNewGame(1, route.episode);
    progress.difficulty = static_cast<std::int16_t>(route.difficulty);
    progress.floorIndex = static_cast<std::int16_t>(route.floor);
    startGameRequested = false;
    demoPlayback = true;
    BuildLevel();

    BeginLevelLoop();

    RecordedDemo demo;
    // Room for every record up front, the demo reader keeps a pointer into
    // it; one record more, so that its end is never reached while recording.
    std::vector<std::uint8_t> records(kDemoRecordSize * (static_cast<std::size_t>(frameLimit) + 1));
    Autopilot pilot(route.steps);
    std::set<const ActorObject*> met;
    int frames = 0;
    while (frames < frameLimit && (frames < frameMinimum || !pilot.Finished())) {
        const DemoRecord record = pilot.NextRecord();
        std::uint8_t* at = records.data() + kDemoRecordSize * frames;
        at[0] = record.buttons;
        at[1] = static_cast<std::uint8_t>(record.moveX);
        at[2] = static_cast<std::uint8_t>(record.moveY);
        demoPtr = at;
        demoEnd = records.data() + records.size();
        const std::vector<bool> lying = PickupsLying();
        const int killsBefore = progress.kills;
        const int ammoBefore = progress.ammo;

        // As the play loop runs a frame, with the view drawn (drawing marks
        // what the player has seen, which wakes actors) but not shown.
        ReadDemoControls();
        StepWorld();
        DrawView();
        progress.levelTics = static_cast<std::int32_t>(static_cast<std::uint32_t>(progress.levelTics) + frameTics);
        UpdateSoundPositions();

        ++frames;
        demo.poses.push_back(PlayerPose());
        demo.pickups += PickupsTaken(lying);
        demo.kills += progress.kills - killsBefore;
        // An enemy is met once it comes for the player; one killed before
        // it could was met too.
        for (const ActorObject* actor = playerObject->nextActor; actor != nullptr; actor = actor->nextActor) {
            if (IsEnemy(actor->actorKind) &&
                ((actor->actorFlags & kActorAttackMode) != 0 || (actor->actorFlags & kActorShootable) == 0))
                met.insert(actor);
        }
        if (demo.enemiesBeforeAmmo < 0 && progress.ammo > ammoBefore)
            demo.enemiesBeforeAmmo = static_cast<int>(met.size());
        if (exitReason != 0) break;
    }
    demo.end = CurrentWorldDigest();
    demo.doorsOpened = pilot.doorsOpened();
    demo.shotsFired = pilot.shotsFired();
    demo.wallsPushed = pilot.wallsPushed();
    demo.stepsLeft = static_cast<int>(pilot.StepsLeft());
    demo.stepsDropped = pilot.stepsDropped();
    demo.exitReason = exitReason;

    demo.chunk = ChunkHeader(route.floor, static_cast<std::size_t>(frames));
    demo.chunk.insert(demo.chunk.end(), records.begin(), records.begin() + kDemoRecordSize * frames);
    demoPlayback = false;
    demoPtr = demoEnd = nullptr;
    return demo;
}

}  // namespace

RecordedDemo RecordRoute(int floor, const std::vector<RouteStep>& steps, int frameLimit, int difficulty,
                         int episode) {
    return Play({floor, steps, difficulty, episode}, frameLimit, 0);
}

RecordedDemo MakeDemo(const std::string& name, int floor, const std::vector<RouteStep>& steps) {
    const DemoRoute route{floor, steps};
    RecordedDemo recorded = Play(route, kMaxFrames, kMinFrames);
    const int frames = static_cast<int>(recorded.poses.size());
    if (recorded.exitReason == 2) {
        // The route is deadly somewhere: the demo ends a little before the
        // player gets there, if it has been long enough by then. The frames
        // up to the cut play out the same, whatever would follow them.
        const int cut = std::max(kMinFrames, frames - kFramesBeforeDeath);
        if (cut >= frames) throw std::runtime_error(name + ": the player dies after " + std::to_string(frames) + " frames");
        recorded = Play(route, cut, kMinFrames);
    } else if (recorded.exitReason != 0) {
        throw std::runtime_error(name + ": the route leaves the level (exit reason " +
                                 std::to_string(recorded.exitReason) + ")");
    }
    return recorded;
}

RecordedDemo RecordDemo(int demo) {
    const DemoRoute& route = Routes().at(static_cast<std::size_t>(demo));
    return MakeDemo("demo " + std::to_string(demo), route.floor, route.steps);
}

std::array<RecordedDemo, kStockDemoCount> RecordStockDemos(const std::string& directory) {
    DemoSession session(directory);
    std::array<RecordedDemo, kStockDemoCount> demos;
    for (int d = 0; d < kStockDemoCount; ++d) demos[d] = RecordDemo(d);
    return demos;
}

}  // namespace stock
