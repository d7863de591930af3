// The world's share of a frame: doors, the push-wall and every actor stepped
// once, on a busy floor (a pillared hall and a row of rooms behind doors,
// with soldiers and hounds standing and on patrol), at one tic per frame as
// in normal play. Read beside render_bench's DrawView and RenderFrame: the
// two together are what a frame costs before the fixed 8 ms pause.
//
// The enemies are set loose the way a fight goes: a shot in the first frame
// alerts everyone in the joined areas, who then chase, dodge, open doors and
// fire at the player. The floor is built afresh every 30 s of game time
// (outside the timing) so that every measured frame has a busy floor.
// Reported: microseconds per frame, actors stepped per second, and how many
// actors were alerted when the run ended.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "data/mapfile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "render/view.h"
#include "sound/soundmanager.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/player.h"
#include "world/pushwall.h"
#include "world/world.h"

namespace {

std::uint16_t planes[3][kMapSize * kMapSize];

void SetWall(int x, int y, std::uint16_t code) { planes[0][y * kMapSize + x] = code; }
void SetObject(int x, int y, std::uint16_t code) { planes[1][y * kMapSize + x] = code; }

// Object codes of the enemies placed: standing and patrolling riflemen,
// strikers, gunners and marksmen, and patrolling hounds, each + facing 0..3.
constexpr std::uint16_t kEnemyCodes[] = {108, 112, 116, 120, 126, 130, 138, 216, 220};

// A hall of area 0 over most of the map, pillars every sixth tile, and north
// of it a row of rooms (area 1) behind a wall with a door every eighth tile.
// `enemies` are scattered over the free floor in a fixed pseudo-random order.
void DrawBusyFloor(int enemies) {
    for (auto& plane : planes) {
        for (std::uint16_t& code : plane) code = 0;
    }
    for (int y = 0; y < kMapSize; ++y) {
        for (int x = 0; x < kMapSize; ++x) {
            const bool edge = x == 0 || y == 0 || x == kMapSize - 1 || y == kMapSize - 1;
            const bool pillar = x % 6 == 0 && y % 6 == 0 && y > 12;
            const bool roomWall = y == 10;
            if (edge || pillar || roomWall) {
                SetWall(x, y, 1);
            } else {
                SetWall(x, y, y < 10 ? kFirstAreaCode + 1 : kFirstAreaCode);
            }
        }
    }
    for (int x = 5; x < kMapSize - 1; x += 8) SetWall(x, 10, 91);  // horizontal doors
    SetWall(0, 0, 0);  // no level features in the corners
    SetWall(63, 0, 0);
    SetWall(0, 63, 0);
    SetWall(63, 63, 0);
    SetObject(32, 40, 19);  // the player, facing north

    std::uint32_t seed = 12345;
    int placed = 0;
    while (placed < enemies) {
        seed = seed * 1103515245u + 12345u;
        const int x = 1 + static_cast<int>((seed >> 8) % 62);
        const int y = 1 + static_cast<int>((seed >> 16) % 62);
        const std::uint16_t wall = planes[0][y * kMapSize + x];
        if (!IsFloorAreaCode(wall) || planes[1][y * kMapSize + x] != 0) continue;
        if (std::abs(x - 32) <= 2 && std::abs(y - 40) <= 2) continue;  // room around the player
        const std::uint16_t code = kEnemyCodes[placed % std::size(kEnemyCodes)];
        SetObject(x, y, static_cast<std::uint16_t>(code + (seed >> 24) % 4));
        ++placed;
    }
}

void BuildBusyFloor(int enemies) {
    for (int p = 0; p < 3; ++p) mapPlanes[p] = planes[p];
    DrawBusyFloor(enemies);
    progress = GameProgress{};
    progress.difficulty = 2;
    progress.health = 100;
    progress.ammo = 8;
    progress.bestWeapon = progress.weapon = progress.chosenWeapon = 1;
    restoredFromSave = false;
    demoPlayback = false;
    soundMode = 0;
    digiMode = 0;
    BuildLevelFromPlanes();
    playerFineX = static_cast<std::uint16_t>(playerObject->posX >> 8);
    playerFineY = static_cast<std::uint16_t>(playerObject->posY >> 8);
}

// One frame of the world, as the play loop runs it (controls aside).
void SimulationFrame(bool shot) {
    noiseHeard = shot;
    AdvanceDoors();
    AdvancePushWall();
    for (ActorObject* actor = playerObject; actor != nullptr; actor = actor->nextActor) StepActor(actor);
}

void BM_SimulationFrame(benchmark::State& state) {
    static bool tablesBuilt = false;
    if (!tablesBuilt) {
        BuildTrigTables();
        tablesBuilt = true;
    }
    const int enemies = static_cast<int>(state.range(0));
    constexpr int kFramesPerFloor = 30 * 70;
    frameTics = 1;
    BuildBusyFloor(enemies);
    int frame = 0;
    std::int64_t actorsStepped = 0;
    for (auto _ : state) {
        if (frame == kFramesPerFloor) {
            state.PauseTiming();
            BuildBusyFloor(enemies);
            frame = 0;
            state.ResumeTiming();
        }
        SimulationFrame(frame == 0);
        actorsStepped += actorCount;
        ++frame;
        benchmark::ClobberMemory();
    }
    state.counters["actors_per_s"] = benchmark::Counter(static_cast<double>(actorsStepped), benchmark::Counter::kIsRate);
    state.counters["actors"] = static_cast<double>(actorCount);
    // How many are in the fight at the end, to show the floor is busy.
    int alerted = 0;
    for (const ActorObject* actor = playerObject->nextActor; actor != nullptr; actor = actor->nextActor) {
        alerted += (actor->actorFlags & kActorAttackMode) != 0;
    }
    state.counters["alerted"] = alerted;
}
BENCHMARK(BM_SimulationFrame)->Arg(40)->Arg(150)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
