// The bosses' thinks and actions from set positions: the ranged bosses
// keeping their distance and opening fire, the projectiles' flight, what
// stops them and what they do to the player, the rocket's blast and trail,
// the flame's stepped flight, the death pauses, the colossus's second form,
// the runner's run and jump, and the death replay over real frames.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/clock.h"
#include "data/audiofile.h"
#include "data/graphicsfile.h"
#include "data/mapfile.h"
#include "frame/playloop.h"
#include "render/pictures.h"
#include "render/raycast.h"
#include "render/video.h"
#include "render/view.h"
#include "sound/soundmanager.h"
#include "support/graphics_fixture.h"
#include "support/screen.h"
#include "ui/text.h"
#include "world/actors.h"
#include "world/actors_fixture.h"
#include "world/bosses.h"
#include "world/enemies.h"
#include "world/player.h"
#include "world/spawn.h"
#include "world/statusbar.h"

namespace {

using actortest::ActorTest;
using actortest::kLongHall;
using actortest::kRow;

// A room of 18 x 18 floor tiles, from (2, 2) to (19, 19).
std::vector<std::string> RoomRows() {
    // The strings carry no position of their own. BuildRoom shifts them by one cell, so index 0
    // becomes cell 1: the walls stand on cells 1 and 20, and the 18 floor characters between them
    // fill cells 2 to 19.
    std::vector<std::string> rows;
    rows.emplace_back(20, '#');
    for (int i = 0; i < 18; ++i) rows.push_back("#" + std::string(18, 'a') + "#");
    rows.emplace_back(20, '#');
    return rows;
}

// Sound effects become observable: a tone table in which every effect is
// loaded with the same priority, so `effectNumber` names the last one played.
class SoundWatch {
public:
    // The globals are saved in the initialiser list, before the body overwrites them. The pointer
    // table then gives each of its kFMEffectsStart entries the same small chunk, so whichever
    // effect is asked for is found loaded and compares equal in priority to the others.
    SoundWatch()
        : savedChunks_(audioChunks), savedCount_(audioStartCount), savedMode_(soundMode), savedTable_(effectTable),
          savedNumber_(effectNumber), savedPriority_(effectPriority) {
        pointers_.assign(kFMEffectsStart, chunk_);
        audioChunks = pointers_.data();
        audioStartCount = kFMEffectsStart + 1;
        soundMode = 1;
        effectTable = kToneEffectsStart;
        effectPriority = 0;
        // -1 is no effect's number, so a test can tell "nothing was played" from "effect 0 was
        // played". The value stays until the first sound, and after that it holds the number of
        // the latest one.
        effectNumber = -1;
    }
    // The globals are put back before the members are destroyed, so audioChunks does not point
    // into pointers_ once that vector is gone. One watch therefore belongs in the scope of one
    // test.
    ~SoundWatch() {
        audioChunks = savedChunks_;
        audioStartCount = savedCount_;
        soundMode = savedMode_;
        effectTable = savedTable_;
        effectNumber = savedNumber_;
        effectPriority = savedPriority_;
    }
    // Means something only while a SoundWatch is alive. It keeps just the latest number, so a test
    // waiting for a sound among others has to look after each frame and not once at the end.
    static int Last() { return effectNumber; }

private:
    std::uint8_t chunk_[6] = {1, 0, 0, 0, 0, 0};  // length 1, priority 0
    std::vector<std::uint8_t*> pointers_;
    std::uint8_t** savedChunks_;
    std::int32_t savedCount_, savedMode_, savedTable_, savedNumber_;
    std::uint16_t savedPriority_;
};

// Adds to the actor fixture what boss tests share: a large room, hand-made projectiles, a way to
// use up the actor pool, and protection for the state table. The spawn functions write death
// pauses into that table, which outlives a test, so what they change must be put back.
class BossesTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        // Saved in the order of kPauses, which TearDown relies on when it pairs savedPauses_[i]
        // with kPauses[i]. Adding a state to the list is enough to have it saved and restored.
        for (StateId pause : kPauses) savedPauses_.push_back(StateOf(pause)->tics);
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kPauses); ++i) StateOf(kPauses[i])->tics = savedPauses_[i];
        // Tests here switch digiMode to choose the length of a pause. Setting it to 0 again keeps
        // a later spawn from picking the long pause by accident.
        digiMode = 0;
        ActorTest::TearDown();
    }

    static void BuildRoom(int playerX, int playerY) {
        const std::vector<std::string> rows = RoomRows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            for (std::size_t x = 0; x < rows[i].size(); ++x) {
                // The first index of the drawing runs down (y) and the second across (x), while
                // SetWallCode takes x first. The added 1 leaves row and column 0 of the map
                // outside the drawing.
                SetWallCode(static_cast<int>(x) + 1, static_cast<int>(i) + 1, worldtest::WallCodeForGlyph(rows[i][x]));
            }
        }
        PutObject(playerX, playerY, 20);
        Build();
    }

    // A projectile of `kind` in `state` at (x, y) flying at `degrees`.
    static ActorObject* Projectile(ActorKind kind, StateId state, std::int32_t x, std::int32_t y, int degrees,
                                   std::int32_t speed = 0x2000) {
        // The new record goes to the tail of the actor list, where tests look for it through
        // objListTail. A free record must exist, so a test that calls FillPool makes its
        // projectiles first.
        ActorObject* actor = GetNewActor();
        actor->currentState = StateOf(state);
        // Starts with the state's full time from the table. The game's own launches start with one
        // tic instead, so a test that counts tics to the end of a state counts from a full state
        // here.
        actor->stateTicsLeft = StateOf(state)->tics;
        actor->actorKind = kind;
        actor->posX = x;
        actor->posY = y;
        // The whole tile is the upper 16 bits of a position: the centre of tile 10 is 0xA8000, and
        // 0xA8000 >> 16 is 10. Tile and position have to agree at the start, because the flight
        // tests compare them again after the move.
        actor->tileX = static_cast<std::uint16_t>(x >> 16);
        actor->tileY = static_cast<std::uint16_t>(y >> 16);
        actor->heading = noDirection;
        actor->angleDeg = static_cast<std::int16_t>(degrees);
        actor->moveSpeed = speed;
        actor->actorFlags = kActorNeverMarked;
        actor->awake = 1;
        return actor;
    }

    // Walks the list from the player and compares pointers alone. The wanted record itself is not
    // read, so the question may be asked about an actor that has already been removed.
    static bool InList(const ActorObject* wanted) {
        for (const ActorObject* actor = playerObject; actor != nullptr; actor = actor->nextActor) {
            if (actor == wanted) return true;
        }
        return false;
    }

    // Takes records until the free list is empty. Each gets emptyState, because a null
    // currentState is how a removed actor looks in these tests. Call it after placing the actors a
    // test needs, as nothing can be added afterwards.
    static void FillPool() {
        while (objFreeHead != nullptr) GetNewActor()->currentState = StateOf(emptyState);
    }

    // The states whose length the boss spawns and SetDeathPause write at run time. They belong to
    // the shared table, not to one actor, so a change made in one test would reach the next.
    static constexpr StateId kPauses[] = {grenadierDie2, rocketeerDie2, bombardierDie2, bareColossusDie2};
    std::vector<std::int16_t> savedPauses_;
};

// Ranged pursuit ----------------------------------------------------------------------

struct DistanceCase {
    const char* name;
    int tiles;  // the grenadier's tile east of the player's
    int step;   // the way it goes in x at its tile centre
};

class KeepingDistance : public BossesTest, public ::testing::WithParamInterface<DistanceCase> {};

// The turning point lies between three and four tiles. From two tiles the grenadier goes from tile
// 5 to tile 6, away from the player on tile 3; from four it goes from 7 to 6, toward the player.
TEST_P(KeepingDistance, AGrenadierStepsAwayInsideThreeTilesAndClosesInFromFour) {
    const DistanceCase& c = GetParam();
    BuildLevel(kLongHall, 3, kRow);
    PutPlayerOnTile(3, kRow);
    ActorObject* grenadier = Alerted(ActorKind::grenadier, grenadierPursue1, 3 + c.tiles, kRow, west);
    // Fixes the next random roll. At 255 it lies far above the firing limit, which would otherwise
    // send the grenadier into its shooting state and leave no step to measure.
    NextRandom(255);  // no shot

    T_RangedPursue(grenadier);
    // tileX names the tile being walked to, not the one stood on, so it changes as soon as the
    // step begins. Of the 65536 units of that step, 512 are covered in this call and 65024 remain.
    EXPECT_EQ(grenadier->tileX, 3 + c.tiles + c.step);
    EXPECT_EQ(grenadier->stepRemaining, kTileGlobal - 512);
    EXPECT_EQ(grenadier->currentState, StateOf(grenadierPursue1));
}

INSTANTIATE_TEST_SUITE_P(Distances, KeepingDistance,
                         ::testing::Values(DistanceCase{"TwoTilesAway", 2, +1}, DistanceCase{"ThreeTilesAway", 3, +1},
                                           DistanceCase{"FourTilesCloser", 4, -1},
                                           DistanceCase{"SixTilesCloser", 6, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FireCase {
    const char* name;
    ActorKind kind;
    StateId pursue;
    int roll;
    int frameTics;
    StateId expected;
    bool poolFull = false;
    bool wallBetween = false;
};

class OpeningFire : public BossesTest, public ::testing::WithParamInterface<FireCase> {};

// The limit for firing grows with the frame: 8 per tic for the ranged bosses and 2 per tic for the
// flamer, and the roll must lie below it. In a frame of 4 tics a grenadier fires on 31 (below 32)
// and not on 33; a flamer fires on 7 (below 8).
TEST_P(OpeningFire, ByTheRollTheFrameAndAFreeRecord) {
    const FireCase& c = GetParam();
    BuildLevel(kLongHall, 3, kRow);
    PutPlayerOnTile(3, kRow);
    ActorObject* boss = Alerted(c.kind, c.pursue, 10, kRow, west);
    // Set after the level is built and straight into tileMap. Tile 6 lies between the player on 3
    // and the boss on 10, so it cuts the line of sight without moving either of them.
    if (c.wallBetween) tileMap[6][kRow] = 1;
    // Comes after the boss is placed, since the boss needs a record too. With none left for the
    // projectile the boss must stay in pursuit even on a roll of 0, and not go through a shooting
    // animation that sends nothing.
    if (c.poolFull) FillPool();
    frameTics = c.frameTics;
    NextRandom(c.roll);

    if (c.kind == ActorKind::flamer) {
        T_FlamerPursue(boss);
    } else {
        T_RangedPursue(boss);
    }
    EXPECT_EQ(boss->currentState, StateOf(c.expected));
    // Sight is noted apart from the decision to fire. A boss that sees the player but has no free
    // record still counts as seeing, so the mark is 1 in the wall case alone.
    EXPECT_EQ(OutOfSight(*boss), c.wallBetween ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rolls, OpeningFire,
    ::testing::Values(
        FireCase{"GrenadierBelowEight", ActorKind::grenadier, grenadierPursue1, 7, 1, grenadierShoot1},
        FireCase{"GrenadierAtEight", ActorKind::grenadier, grenadierPursue1, 8, 1, grenadierPursue1},
        FireCase{"LongFrameWidensTheChance", ActorKind::grenadier, grenadierPursue1, 31, 4, grenadierShoot1},
        FireCase{"LongFrameLimit", ActorKind::grenadier, grenadierPursue1, 33, 4, grenadierPursue1},
        FireCase{"Rocketeer", ActorKind::rocketeer, rocketeerPursue2, 0, 1, rocketeerShoot1},
        FireCase{"Bombardier", ActorKind::bombardier, bombardierPursue3, 0, 1, bombardierShoot1},
        FireCase{"NoFreeRecordNoShot", ActorKind::rocketeer, rocketeerPursue1, 0, 1, rocketeerPursue1, true},
        FireCase{"NotThroughAWall", ActorKind::grenadier, grenadierPursue1, 0, 1, grenadierPursue1, false, true},
        FireCase{"FlamerBelowTwo", ActorKind::flamer, flamerPursue1, 0, 1, flamerShoot1},
        FireCase{"FlamerAtTwo", ActorKind::flamer, flamerPursue1, 2, 1, flamerPursue1},
        FireCase{"FlamerLongFrame", ActorKind::flamer, flamerPursue1, 7, 4, flamerShoot1},
        FireCase{"FlamerPoolFull", ActorKind::flamer, flamerPursue1, 0, 1, flamerPursue1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The drawing begins at cell 1, so the door is on x 5, the player on 2 and the flamer on 6, right
// beside the door. Pursuit without sight would take it straight into the door if it were able to
// open one.
TEST_F(BossesTest, AFlamerDodgesTowardThePlayerOutOfSightAndNeverOpensADoor) {
    // Player west of a door, flamer east of it.
    BuildLevel({"#########", "#aaa|bbb#", "#########"}, 2, 2);
    PutPlayerOnTile(2, 2);
    ActorObject* flamer = Alerted(ActorKind::flamer, flamerPursue1, 6, 2, noDirection);
    for (int frame = 0; frame < 200; ++frame) T_FlamerPursue(flamer);
    EXPECT_EQ(OutOfSight(*flamer), 1);
    // Because a walker's tileX changes at the start of a step, a value of 5 would show up as soon
    // as the flamer set out for the door's tile. Staying at 6 or more shows that it did not begin
    // such a step.
    EXPECT_GE(flamer->tileX, 6);
    EXPECT_EQ(doorList[0].doorAction, doorClosed);
}

// Launches --------------------------------------------------------------------------------

struct LaunchCase {
    // Angles run anticlockwise from east, and y grows to the south, so a negative playerDy lies to
    // the north. The speed is the distance covered in one tic.
    const char* name;
    void (*launch)(ActorObject*);
    ActorKind launcher;
    int playerDx, playerDy;  // tiles from the launcher
    ActorKind kind;
    StateId first;
    std::int32_t speed;
    int sound;
    int degrees;
};

class Launching : public BossesTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(Launching, SendsItsProjectileTowardThePlayerWithItsSound) {
    const LaunchCase& c = GetParam();
    BuildRoom(10, 10);
    PutPlayerOnTile(10 + c.playerDx, 10 + c.playerDy);
    // Each launcher stands in grenadierShoot2, whatever its kind. The launch function under test
    // comes from the case and is called directly, so the state's own action plays no part.
    ActorObject* launcher = Alerted(c.launcher, grenadierShoot2, 10, 10);
    // Off its centre: the projectile starts where it stands, and the angle is
    // truncated (north-east 45.5 degrees gives 45, north 91.0 gives 91).
    launcher->posX += 0x1234;
    SoundWatch sounds;

    c.launch(launcher);
    // A new actor is appended at the tail. The assertion stops the test when nothing was launched;
    // without it, the checks below would compare the launcher with itself and some of them would
    // pass.
    ActorObject* shot = objListTail;
    ASSERT_NE(shot, launcher);
    EXPECT_EQ(shot->actorKind, c.kind);
    EXPECT_EQ(shot->currentState, StateOf(c.first));
    // One tic, whatever time the first state has in the table. The state thus runs out on the
    // projectile's first tic, and its action comes at once and not after a full state.
    EXPECT_EQ(shot->stateTicsLeft, 1);
    EXPECT_EQ(shot->posX, launcher->posX);
    EXPECT_EQ(shot->posY, launcher->posY);
    EXPECT_EQ(shot->tileX, 10);
    EXPECT_EQ(shot->tileY, 10);
    EXPECT_EQ(shot->heading, noDirection);
    // South-east shows the truncation as well. The launcher's shift leaves 2.93 tiles in x against
    // 3 in y, which is about 45.7 degrees below east, or 314.3, and is stored as 314.
    EXPECT_EQ(shot->angleDeg, c.degrees);
    EXPECT_EQ(shot->moveSpeed, c.speed);
    EXPECT_EQ(shot->actorFlags, kActorNeverMarked);
    EXPECT_EQ(shot->awake, 1);
    EXPECT_EQ(SoundWatch::Last(), c.sound);
}

INSTANTIATE_TEST_SUITE_P(
    Launches, Launching,
    ::testing::Values(
        LaunchCase{"ShellWest", ThrowShell, ActorKind::grenadier, -5, 0, ActorKind::shell, shellFly1, 0x2000, 8, 180},
        LaunchCase{"RocketNorth", LaunchRocket, ActorKind::rocketeer, 0, -4, ActorKind::rocket, rocketFly, 0x2000,
                   85, 91},
        LaunchCase{"RocketSouthEast", LaunchRocket, ActorKind::bombardier, 3, 3, ActorKind::rocket, rocketFly,
                   0x2000, 85, 314},
        LaunchCase{"FlameNorthEast", LaunchFlame, ActorKind::flamer, 4, -4, ActorKind::flame, flameFly1, 0x1200, 69,
                   45}),
    [](const auto& info) { return std::string(info.param.name); });

// Running out of records is an ordinary event in a crowded level, so each function that creates an
// actor has to return without one. The three actors used here are made before the pool is filled.
TEST_F(BossesTest, AFullPoolCostsTheShotNotTheGame) {
    BuildRoom(4, 4);
    ActorObject* flamer = Alerted(ActorKind::flamer, flamerShoot3, 10, 10);
    ActorObject* grenadier = Alerted(ActorKind::grenadier, grenadierShoot2, 12, 10);
    ActorObject* rocket = Projectile(ActorKind::rocket, rocketFly, TileCentre(8), TileCentre(8), 0);
    FillPool();
    ActorObject* const last = objListTail;

    ThrowShell(grenadier);
    LaunchRocket(grenadier);
    EmitSmokePuff(rocket);
    // An unchanged tail means that nothing was appended. It is checked before LaunchFlame as well
    // as after, so a failure shows which group of calls added a record.
    EXPECT_EQ(objListTail, last);
    LaunchFlame(flamer);
    EXPECT_EQ(objListTail, last);
    // A flamer that gets no record is sent back to its pursuit. For the grenadier's two calls the
    // test asks only that nothing was added, and says nothing about its state.
    EXPECT_EQ(flamer->currentState, StateOf(flamerPursue1));
}

// Flight ----------------------------------------------------------------------------------

struct FlightCase {
    const char* name;
    int degrees;
    int frameTics;
    std::int32_t dx, dy;
};

class Flying : public BossesTest, public ::testing::WithParamInterface<FlightCase> {};

// At 0x2000 a tic, ten tics make 0x14000, a tile and a quarter. East and south cut that to
// 0x10000, while west and north keep it whole. Eight tics give exactly 0x10000, so the cut first
// shows at nine, where 0x12000 is shortened.
TEST_P(Flying, EastAndSouthAreHeldToATileAFrameWestAndNorthAreNot) {
    const FlightCase& c = GetParam();
    BuildRoom(3, 3);
    ActorObject* shell = Projectile(ActorKind::shell, shellFly1, TileCentre(10), TileCentre(10), c.degrees);
    frameTics = c.frameTics;

    T_Flight(shell);
    // A projectile that was stopped has no state left, and its position would say nothing about
    // the speed. The open room and the far player keep both kinds of stop out of this test.
    ASSERT_NE(shell->currentState, nullptr);
    EXPECT_EQ(shell->posX - TileCentre(10), c.dx);
    EXPECT_EQ(shell->posY - TileCentre(10), c.dy);
    EXPECT_EQ(shell->tileX, shell->posX >> 16);
    EXPECT_EQ(shell->tileY, shell->posY >> 16);
}

INSTANTIATE_TEST_SUITE_P(Headings, Flying,
                         ::testing::Values(FlightCase{"EastShortFrame", 0, 4, 0x8000, 0},
                                           FlightCase{"EastLongFrameHeld", 0, 10, 0x10000, 0},
                                           FlightCase{"SouthLongFrameHeld", 270, 10, 0, 0x10000},
                                           FlightCase{"WestLongFrameFree", 180, 10, -0x14000, 0},
                                           FlightCase{"NorthLongFrameFree", 90, 10, 0, -0x14000},
                                           FlightCase{"EastNineTicsHeld", 0, 9, 0x10000, 0},
                                           FlightCase{"EastEightTicsExactlyATile", 0, 8, 0x10000, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class InTheWay { liveActor, corpse, blockingStatic, door, doorNotInList, wall, strangeCode };

struct ObstacleCase {
    const char* name;
    InTheWay what;
    bool stops;
};

class Obstacles : public BossesTest, public ::testing::WithParamInterface<ObstacleCase> {};

// What stops a flight is read from the cell code in actorMap. Live actors and bodies have codes of
// their own and are let through; the rest of the codes tried here block, including those that
// belong to no door or table.
TEST_P(Obstacles, ActorsAndBodiesAreFlownThroughWhatBlocksStopsIt) {
    const ObstacleCase& c = GetParam();
    // The drawing needs a door so that DoorCell(0) names a real entry, while DoorCell(40) lies
    // beyond the list. The door is at (6, 2), one row above the shell's path, which runs along the
    // open row 3.
    BuildLevel({"###########", "#aaaa|aaaa#", "#aaaaaaaaa#", "###########"}, 9, 3);
    const int x = 7, y = 3;
    switch (c.what) {
    case InTheWay::liveActor: Enemy(ActorKind::rifleman, riflemanWatch, x, y); break;
    case InTheWay::corpse: SpawnCorpse(x, y); break;
    case InTheWay::blockingStatic: actorMap[x][y] = kBlockingStaticCell; break;
    case InTheWay::door: actorMap[x][y] = DoorCell(0); break;
    case InTheWay::doorNotInList: actorMap[x][y] = DoorCell(40); break;
    case InTheWay::wall: actorMap[x][y] = 1; break;
    case InTheWay::strangeCode: actorMap[x][y] = 0x1234; break;
    }
    // Four tics carry it from the centre of its tile to the edge of the next.
    ActorObject* shell = Projectile(ActorKind::shell, shellFly1, TileCentre(x - 1), TileCentre(y), 0);
    frameTics = 4;

    T_Flight(shell);
    // A null state means the shell was stopped and is to be removed. When it flies on, the tile
    // check makes sure it really entered the cell in question and did not merely stop short of it.
    EXPECT_EQ(shell->currentState == nullptr, c.stops);
    if (!c.stops) {
        EXPECT_EQ(shell->tileX, x);
    }
}

INSTANTIATE_TEST_SUITE_P(Things, Obstacles,
                         ::testing::Values(ObstacleCase{"LiveActor", InTheWay::liveActor, false},
                                           ObstacleCase{"Corpse", InTheWay::corpse, false},
                                           ObstacleCase{"BlockingStatic", InTheWay::blockingStatic, true},
                                           ObstacleCase{"Door", InTheWay::door, true},
                                           ObstacleCase{"DoorNotInTheList", InTheWay::doorNotInList, true},
                                           ObstacleCase{"Wall", InTheWay::wall, true},
                                           ObstacleCase{"CodeOutsideTheTables", InTheWay::strangeCode, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EdgeCase {
    const char* name;
    std::int32_t x, y;
    int degrees;
};

class MapEdges : public BossesTest, public ::testing::WithParamInterface<EdgeCase> {};

// From 0xF000 inside tile 63, one tic of 0x2000 leads to 0x1000 inside tile 64, which does not
// exist. From 0x1000 inside tile 0 it leads to -0x1000, which is tile -1. Both must end the flight
// before the cell is looked up.
TEST_P(MapEdges, AProjectileLeavingTheMapStopsThere) {
    const EdgeCase& c = GetParam();
    BuildRoom(3, 3);
    // The border's own cells emptied, as a map without a border wall has them.
    for (int i = 0; i < kMapSize; ++i) {
        // With wall codes left on the edge the shell could be stopped by a wall, and the test
        // would pass without the map's limits ever being checked.
        actorMap[i][0] = actorMap[i][kMapSize - 1] = actorMap[0][i] = actorMap[kMapSize - 1][i] = kEmptyCell;
    }
    ActorObject* shell = Projectile(ActorKind::shell, shellFly1, c.x, c.y, c.degrees);
    frameTics = 1;
    T_Flight(shell);
    EXPECT_EQ(shell->currentState, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, MapEdges,
    ::testing::Values(EdgeCase{"East", 63 * kTileGlobal + 0xF000, TileCentre(10), 0},
                      EdgeCase{"West", 0x1000, TileCentre(10), 180},
                      EdgeCase{"North", TileCentre(10), 0x1000, 90},
                      EdgeCase{"South", TileCentre(10), 63 * kTileGlobal + 0xF000, 270},
                      EdgeCase{"FarOutFromADamagedSave", 0x7FFF0000, -0x7FFF0000, 45},
                      EdgeCase{"AngleOutsideATurn", TileCentre(10), 0x1000, 90 + 3600}),
    [](const auto& info) { return std::string(info.param.name); });

struct HitCase {
    const char* name;
    ActorKind kind;
    StateId state;
    int roll;
    int damage;
};

class HittingThePlayer : public BossesTest, public ::testing::WithParamInterface<HitCase> {};

// The damage is an eighth of the roll, rounded down, on top of a base: 30 for a rocket, 20 for a
// shell, none for a flame. A roll of 255 adds 31, so a rocket does 61; a roll of 7 adds 0, so a
// flame can hit without hurting.
TEST_P(HittingThePlayer, HurtsItByKindAndVanishesWithoutABlast) {
    const HitCase& c = GetParam();
    BuildRoom(10, 10);
    progress.difficulty = 2;  // no reduction
    // Speed 0 keeps the shot where it is put. At 0xB000 off in both x and y the straight distance
    // is about 0xF8E6, yet it hits: the reach is compared on each axis separately, not along the
    // diagonal.
    ActorObject* shot = Projectile(c.kind, c.state, TileCentre(10) + 0xB000, TileCentre(10) - 0xB000, 0, 0);
    NextRandom(c.roll);

    T_Flight(shot);
    EXPECT_EQ(progress.health, 100 - c.damage);
    EXPECT_EQ(shot->currentState, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HittingThePlayer,
                         ::testing::Values(HitCase{"RocketLeast", ActorKind::rocket, rocketFly, 0, 30},
                                           HitCase{"RocketMost", ActorKind::rocket, rocketFly, 255, 61},
                                           HitCase{"ShellLeast", ActorKind::shell, shellFly2, 0, 20},
                                           HitCase{"ShellMost", ActorKind::shell, shellFly3, 255, 51},
                                           HitCase{"FlameMost", ActorKind::flame, flameFly1, 255, 31},
                                           HitCase{"FlameLeast", ActorKind::flame, flameFly2, 7, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The other side of the limit: 0xC000 off in x is out of reach even with no difference in y, so
// both axes have to be close for a hit.
TEST_F(BossesTest, JustOutOfReachThePlayerIsPassed) {
    BuildRoom(10, 10);
    ActorObject* shot = Projectile(ActorKind::rocket, rocketFly, TileCentre(10) + 0xC000, TileCentre(10), 0, 0);
    T_Flight(shot);
    EXPECT_EQ(progress.health, 100);
    EXPECT_EQ(shot->currentState, StateOf(rocketFly));
}

TEST_F(BossesTest, ARocketOnAWallBlastsWithItsSoundAndThenIsGone) {
    BuildLevel(kLongHall, 3, kRow);
    SoundWatch sounds;
    ActorObject* rocket = Projectile(ActorKind::rocket, rocketFly, TileCentre(26), TileCentre(kRow), 0);
    rocket->stateTicsLeft = 2;

    frameTics = 4;
    // T_Flight is called directly, so no state time passes here and the change to the blast is the
    // flight's own doing. Called through StepActor, the two tics left would have been mixed up
    // with the four of the frame.
    T_Flight(rocket);
    EXPECT_EQ(SoundWatch::Last(), 86);
    EXPECT_EQ(rocket->currentState, StateOf(blast1));
    EXPECT_EQ(rocket->stateTicsLeft, 2);  // the rocket's time goes on into the blast

    std::vector<StateId> seen = {blast1};
    frameTics = 1;
    for (int tic = 0; tic < 40 && InList(rocket); ++tic) {
        StepActor(rocket);
        // The step may have removed the rocket, so the list is asked again before its state is
        // looked up. A state is written down only when it differs from the last, which turns a run
        // of tics into the order of states.
        if (InList(rocket) && (seen.empty() || seen.back() != StateIdOf(rocket->currentState)))
            seen.push_back(StateIdOf(rocket->currentState));
    }
    EXPECT_FALSE(InList(rocket));
    EXPECT_EQ(seen, (std::vector<StateId>{blast1, blast2, blast3}));
}

// rocketFly lasts three tics and the rocket starts with all of them, so the first two steps leave
// it at the tail and the third adds the puff behind it.
TEST_F(BossesTest, ARocketLeavesAPuffOfSmokeEachTimeItsStateRunsOut) {
    BuildRoom(3, 3);
    ActorObject* rocket = Projectile(ActorKind::rocket, rocketFly, TileCentre(10), TileCentre(10), 90);
    frameTics = 1;
    StepActor(rocket);
    StepActor(rocket);
    EXPECT_EQ(objListTail, rocket);
    const std::int32_t actionY = rocket->posY;  // where the third tic's action runs
    StepActor(rocket);
    ActorObject* puff = objListTail;
    ASSERT_NE(puff, rocket);
    EXPECT_EQ(puff->currentState, StateOf(smoke1));
    EXPECT_EQ(puff->stateTicsLeft, 6);
    EXPECT_EQ(puff->actorKind, ActorKind::inert);
    EXPECT_EQ(puff->actorFlags, kActorNeverMarked);
    // The action runs before the rocket moves in that tic, so the puff stays where the rocket was
    // after its second step. Flying north changes y on each tic, which is what lets this check
    // tell the two places apart.
    EXPECT_EQ(puff->posY, actionY);
    EXPECT_EQ(puff->awake, 1);

    // 6 + 3 + 3 + 3 tics of smoke, then it is gone.
    for (int tic = 0; tic < 14; ++tic) StepActor(puff);
    EXPECT_TRUE(InList(puff));
    StepActor(puff);
    EXPECT_FALSE(InList(puff));
}

// For a flame the flight is the action at the end of a state, not something done each tic.
// flameFly1 lasts six tics: five steps leave it in place, and the sixth moves it by one tic's
// distance.
TEST_F(BossesTest, AFlameMovesOnlyWhenOneOfItsStatesRunsOut) {
    BuildRoom(3, 10);
    ActorObject* flame = Projectile(ActorKind::flame, flameFly1, TileCentre(15), TileCentre(10), 180, 0x1200);
    const std::int32_t start = flame->posX;
    frameTics = 1;
    for (int tic = 0; tic < 5; ++tic) StepActor(flame);
    EXPECT_EQ(flame->posX, start);
    StepActor(flame);
    EXPECT_EQ(flame->posX, start - 0x1200);
    EXPECT_EQ(flame->currentState, StateOf(flameFly2));

    // A long frame that ends the state moves it by that frame's length.
    frameTics = 4;
    StepActor(flame);
    EXPECT_EQ(flame->posX, start - 0x1200);
    StepActor(flame);
    // The move uses the length of the frame in which the state ends, not the time since the last
    // move. A frame of 4 tics gives 4 * 0x1200 = 0x4800, although more than four tics have gone
    // by.
    EXPECT_EQ(flame->posX, start - 0x1200 - 4 * 0x1200);
}

// Death pauses and the colossus --------------------------------------------------------------

struct PauseCase {
    const char* name;
    void (*spawn)(int, int);
    StateId pause;
    int digiMode;
    int tics;
};

class DeathPauses : public BossesTest, public ::testing::WithParamInterface<PauseCase> {};

// digiMode is read when the boss is spawned, and the result is kept in the state table. It is set
// back to 0 before the check to show that the length stays as the spawn left it.
TEST_P(DeathPauses, AreSetBySoundModeAtTheSpawn) {
    const PauseCase& c = GetParam();
    BuildRoom(3, 3);
    digiMode = c.digiMode;
    c.spawn(10, 10);
    digiMode = 0;
    EXPECT_EQ(StateOf(c.pause)->tics, c.tics);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DeathPauses,
    ::testing::Values(PauseCase{"RocketeerDigitized", SpawnRocketeer, rocketeerDie2, 1, 140},
                      PauseCase{"RocketeerPlain", SpawnRocketeer, rocketeerDie2, 0, 5},
                      PauseCase{"GrenadierDigitized", SpawnGrenadier, grenadierDie2, 2, 140},
                      PauseCase{"BombardierPlain", SpawnBombardier, bombardierDie2, 0, 5},
                      PauseCase{"ColossusSetsItsSecondForm", SpawnColossus, bareColossusDie2, 1, 140}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows the same pause through a real death. The first dying state takes one tic and the second
// takes the pause, so the fall goes on after 141 tics with digitized sound and after 6 without.
TEST_F(BossesTest, ADyingRocketeerPausesBeforeItsFallByTheSoundMode) {
    for (const auto& [mode, pause] : {std::pair{1, 140}, std::pair{0, 5}}) {
        BuildRoom(3, 3);
        digiMode = mode;
        SpawnRocketeer(10, 10);
        // Back to 0 at once, so the tics counted below can come only from what the spawn stored
        // and not from the mode at the time of death.
        digiMode = 0;
        ActorObject* rocketeer = objListTail;
        rocketeer->awake = 1;
        HurtActor(rocketeer, 5000);
        ASSERT_EQ(rocketeer->currentState, StateOf(rocketeerDie1));
        frameTics = 1;
        int tics = 0;
        while (rocketeer->currentState != StateOf(rocketeerDie3) && tics < 500) {
            StepActor(rocketeer);
            ++tics;
        }
        EXPECT_EQ(tics, 1 + pause) << "digiMode " << mode;
    }
}

TEST_F(BossesTest, TheColossusAndItsSecondFormAreTwoKillsAndOneInTheTotal) {
    BuildLevel(kLongHall, 3, kRow);
    PutPlayerOnTile(3, kRow);
    SpawnColossus(12, kRow);
    ActorObject* colossus = objListTail;
    EXPECT_EQ(progress.killTotal, 1);
    colossus->awake = 1;
    colossus->actorFlags |= kActorAttackMode;
    colossus->heading = west;
    // Puts it in the middle of a step and off its tile's centre. A second form made from scratch
    // would stand at a centre with no step left, so the checks below can tell that place, heading
    // and remaining step were handed on.
    colossus->stepRemaining = 0x4000;
    colossus->posX -= 0xC000;

    HurtActor(colossus, 5000);
    EXPECT_EQ(progress.kills, 1);
    frameTics = 1;
    // Runs until something new is at the tail, which is the second form. The limit of 30 tics
    // keeps a death that brings none from looping on, and the assertion then reports it.
    for (int tic = 0; tic < 30 && objListTail == colossus; ++tic) StepActor(colossus);
    ActorObject* bare = objListTail;
    ASSERT_NE(bare, colossus);
    EXPECT_EQ(colossus->currentState, StateOf(colossusDead));
    EXPECT_EQ(bare->actorKind, ActorKind::bareColossus);
    EXPECT_EQ(bare->moveSpeed, 2560);
    EXPECT_EQ(bare->hitPoints, 800);  // difficulty 2
    EXPECT_EQ(bare->posX, colossus->posX);
    EXPECT_EQ(bare->posY, colossus->posY);
    EXPECT_EQ(bare->heading, west);
    EXPECT_EQ(bare->stepRemaining, 0x4000);
    EXPECT_NE(bare->actorFlags & kActorShootable, 0u);
    EXPECT_NE(bare->actorFlags & kActorAttackMode, 0u);
    EXPECT_EQ(bare->actorFlags & kActorMarkIfEmpty, 0u);
    // The second form rises on the spot where the first one fell. It has to claim the cell as a
    // living actor does, so the code there names it and not the body.
    EXPECT_EQ(actorMap[bare->tileX][bare->tileY], ActorCellOf(bare));
    EXPECT_EQ(progress.killTotal, 1);

    HurtActor(bare, 5000);
    EXPECT_EQ(bare->currentState, StateOf(bareColossusDie1));
    EXPECT_EQ(progress.kills, 2);
    // The second form adds a kill when it dies but nothing to the total when it appears, so the
    // level ends with 2 kills of 1.
    EXPECT_EQ(progress.killTotal, 1);
}

// A closed door on x 4 separates the colossus on 5 from the player's side. The far one is tried
// first, because the -1 that means silence is lost once a sound has played. The cry, unlike the
// stomp, is heard through the door.
TEST_F(BossesTest, TheColossusStompsOnlyWithinEarshot) {
    BuildLevel({"#######", "#aa|bb#", "#######"}, 2, 2);
    PutPlayerOnTile(2, 2);
    SoundWatch sounds;
    ActorObject* near = Alerted(ActorKind::colossus, colossusPursue1, 3, 2);
    ActorObject* far = Alerted(ActorKind::colossus, colossusPursue1, 5, 2);
    StompSound(far);
    EXPECT_EQ(SoundWatch::Last(), -1);
    StompSound(near);
    EXPECT_EQ(SoundWatch::Last(), 70);
    BareColossusCry(far);
    EXPECT_EQ(SoundWatch::Last(), 61);
}

// The runner -----------------------------------------------------------------------------------

class Runner : public BossesTest {
protected:
    // A corridor north from (5, 14); the exit marker on (5, 11), the player
    // facing north just south of it.
    static void BuildCorridor(int wallAt = 0) {
        // The floor is the single column x 5, from y 2 to 14, closed at both ends. An extra wall
        // has to be set before Build, and wallAt 0 stands for none.
        DrawWalls({"###"}, 4, 1);
        for (int y = 2; y <= 14; ++y) DrawWalls({"#a#"}, 4, y);
        DrawWalls({"###"}, 4, 15);
        if (wallAt != 0) SetWallCode(5, wallAt, 1);
        PutObject(5, 11, kExitMarker);
        PutObject(5, 12, 19);
        Build();
    }
    // Walks onto the marker and returns the runner.
    static ActorObject* ReachTheMarker() {
        // Walks forward one tic at a time and stops in the frame that sets victory. The runner is
        // created in that same frame, so it is still the newest actor at the tail. These checks
        // are EXPECT because ASSERT cannot be used in a function that returns a value.
        for (int frame = 0; frame < 100 && progress.victory == 0; ++frame) Frame({{}, 0, -100}, 1);
        EXPECT_EQ(progress.victory, 1);
        ActorObject* runner = objListTail;
        EXPECT_EQ(runner->actorKind, ActorKind::runner);
        return runner;
    }
};

struct SpawnCase {
    const char* name;
    int playerY;
    int runnerY;
};

class RunnerSpawn : public BossesTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(RunnerSpawn, HoldsTheTileSouthOfThePlayerButStandsWhereThePlayerIs) {
    const SpawnCase& c = GetParam();
    BuildRoom(3, 3);
    // The player is moved off its tile's centre by a different amount in x and y. A runner placed
    // at a tile's centre, or with the two mixed up, would fail the comparison.
    PutPlayer(TileCentre(7) + 0x1234, TileCentre(c.playerY) - 0x2345);
    SpawnRunner();
    const ActorObject& runner = *objListTail;
    EXPECT_EQ(runner.actorKind, ActorKind::runner);
    EXPECT_EQ(runner.currentState, StateOf(runnerRun1));
    EXPECT_EQ(runner.posX, playerObject->posX);
    EXPECT_EQ(runner.posY, playerObject->posY);
    EXPECT_EQ(runner.tileX, 7);
    EXPECT_EQ(runner.tileY, c.runnerY);
    EXPECT_EQ(actorMap[7][c.runnerY], ActorCellOf(&runner));
    EXPECT_EQ(runner.heading, north);
    // The number of tile centres the runner still has to reach. It falls by one at each centre,
    // and at 0 the jump begins.
    EXPECT_EQ(runner.scratch1, 6);
}

// A marker on the map's last row (no border wall) keeps the runner on the
// player's own tile rather than off the grid.
INSTANTIATE_TEST_SUITE_P(Rows, RunnerSpawn,
                         ::testing::Values(SpawnCase{"InsideTheMap", 10, 11}, SpawnCase{"OnTheLastRow", 63, 63}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Runner, CoversSixTileCentresJumpsShoutsAndEndsTheEpisode) {
    BuildCorridor();
    SoundWatch sounds;
    ActorObject* runner = ReachTheMarker();
    // Spawned where the player stands holding the tile south of it, it went
    // to that tile's centre and on toward the next in the same frame; the
    // player's nearness holds it there for now.
    EXPECT_EQ(runner->posY, TileCentre(12));
    EXPECT_EQ(runner->tileY, 11);
    EXPECT_EQ(runner->scratch1, 5);

    int tics = 0;
    while (runner->currentState != StateOf(runnerJump1) && tics < 2000) {
        Frame({}, 1);
        ++tics;
    }
    ASSERT_EQ(runner->currentState, StateOf(runnerJump1));
    // Centres 12, 11, 10, 9, 8 and 7; it jumps from the last.
    EXPECT_EQ(runner->posX, TileCentre(5));
    EXPECT_EQ(runner->posY, TileCentre(7));
    EXPECT_EQ(runner->scratch1, 0);

    bool shouted = false;
    while (runner->currentState != StateOf(runnerJump4) && tics < 4000) {
        Frame({}, 1);
        // Looked at in each frame, since another effect may replace the number before the jump is
        // over.
        shouted = shouted || SoundWatch::Last() == 72;
        ++tics;
    }
    EXPECT_TRUE(shouted);
    // The runner is still carried north while it jumps, so it has to be past the centre from which
    // it took off.
    EXPECT_LT(runner->posY, TileCentre(7));
    int finish = 0;
    while (exitReason == 0 && finish < 400) {
        Frame({}, 1);
        ++finish;
    }
    EXPECT_EQ(exitReason, 6);
    // Frames are one tic long, so this is the time that passes from the start of runnerJump4 to
    // the end of the level: 300 tics exactly.
    EXPECT_EQ(finish, 300);
}

// With a wall on y 9 the runner reaches the centres of 12, 11 and 10 and can go no further, with
// three still to count. Waiting for the count to reach 0 would leave the level without an end.
TEST_F(Runner, AWalledOffRunnerJumpsWhereItStandsSoTheEpisodeStillEnds) {
    BuildCorridor(9);
    ActorObject* runner = ReachTheMarker();
    int tics = 0;
    while (exitReason == 0 && tics < 2000) {
        Frame({}, 1);
        ++tics;
    }
    EXPECT_EQ(exitReason, 6);
    EXPECT_EQ(runner->posY, TileCentre(10));
}

// The death replay over real frames ------------------------------------------------------------------

class DeathReplayTest : public BossesTest {
protected:
    void SetUp() override {
        BossesTest::SetUp();
        // Asked before the manual clock is switched on, so that TearDown knows whether the real
        // clock has to come back or a manual one was already in use.
        manualClock_ = ManualClockActive();
        OpenTestScreen(320, 200);
        ResetGraphics();
        InstallBlockFont(2, 8, 4);
        savedViewSize_ = viewSize;
        savedBorder_ = borderColour;
        savedFont_ = fontNumber;
        UseManualClock(0, 1);
    }
    void TearDown() override {
        viewSize = savedViewSize_;
        borderColour = savedBorder_;
        fontNumber = savedFont_;
        // The replay leaves this flag set for the next drawn frame. Cleared here, it does not
        // start a dissolve in a later test.
        dissolveNext = false;
        ResetGraphics();
        if (!manualClock_) UseRealClock();
        BossesTest::TearDown();
    }
    // A grenadier on (bossX, kRow) killed by the player on (playerX, kRow).
    ActorObject* KilledGrenadier(int playerX, int bossX) {
        BuildLevel(kLongHall, playerX, kRow);
        PutPlayerOnTile(playerX, kRow);
        // The boss is placed without its spawn function, which would have written the pause, so
        // the pause is set by hand before the kill.
        SetDeathPause(grenadierDie2);
        ActorObject* boss = Alerted(ActorKind::grenadier, grenadierPursue1, bossX, kRow);
        HurtActor(boss, 5000);
        // The kill records where the player stood. The replay works from that record, so the tests
        // depend on it being filled in here.
        EXPECT_EQ(progress.killerX, TileCentre(playerX));
        return boss;
    }
    // Frames until the boss's state is `state` or the level ends.
    static int RunUntil(ActorObject* boss, StateId state, int limit = 2000) {
        int frames = 0;
        // Ends on the state, on the end of the level or at the limit, so a caller that needs the
        // state has to check it afterwards. If the boss is already in the state, no frame is run
        // and the result is 0.
        while (boss->currentState != StateOf(state) && exitReason == 0 && frames < limit) {
            Frame({}, 1);
            ++frames;
        }
        return frames;
    }
    std::int32_t savedViewSize_ = 0;
    std::uint8_t savedBorder_ = 0;
    std::int32_t savedFont_ = 0;
    bool manualClock_ = false;
};

TEST_F(DeathReplayTest, TheFirstDeathShowsTheMessageAndReplaysTheSecondWinsTheLevel) {
    viewSize = 21;
    borderColour = 3;
    ActorObject* boss = KilledGrenadier(3, 8);
    const std::int32_t bossX = boss->posX;
    playerObject->posX += 0x3000;  // it moved on since the kill

    // The first fall has to be over before the wait for grenadierDie1, so that the grenadierDie1
    // seen next is the replay's. Until then victory is 0: the death alone does not win the level.
    RunUntil(boss, grenadierDead);
    ASSERT_EQ(boss->currentState, StateOf(grenadierDead));
    EXPECT_EQ(progress.victory, 0);
    RunUntil(boss, grenadierDie1);
    ASSERT_EQ(boss->currentState, StateOf(grenadierDie1));
    EXPECT_EQ(progress.victory, 1);
    EXPECT_EQ(exitReason, 0);
    EXPECT_TRUE(dissolveNext);

    // The message in font 1, colour 15 on the border colour, from (68, 45).
    EXPECT_EQ(PixelOf(drawBuffer, 69, 46), 15);
    EXPECT_EQ(PixelOf(drawBuffer, 20, 20), 3);
    // This point lies at the height of the status bar. At view size 21 the fill covers the whole
    // screen, with no bar left out of it.
    EXPECT_EQ(PixelOf(drawBuffer, 300, 190), 3);
    EXPECT_EQ(graphicsChunks[2], nullptr);  // the font is released

    // The player, frozen, watches from the place of the kill, backed off
    // from the boss to 1.25 tiles, facing it.
    const ActorObject& player = *playerObject;
    EXPECT_EQ(player.currentState, StateOf(emptyState));
    EXPECT_EQ(player.angleDeg, 0);
    // The boss died at the centre of tile 8, 0x88000. Taking off 0x14000 gives 0x74000, in tile 7,
    // far from the kill on tile 3. The drawing code's own copy of the position, playerFineX, must
    // follow and becomes 0x740.
    EXPECT_EQ(player.posX, bossX - 0x14000);
    EXPECT_EQ(player.posY, TileCentre(kRow));
    EXPECT_EQ(player.tileX, (bossX - 0x14000) >> 16);
    EXPECT_EQ(playerFineX, static_cast<std::uint16_t>((bossX - 0x14000) >> 8));

    // Every frame of the fall again, then the level is won.
    const std::int32_t playerX = player.posX;
    const int fall = RunUntil(boss, grenadierDead);
    EXPECT_EQ(boss->currentState, StateOf(grenadierDead));
    // The dying states add up to 45 tics, with the 5 as the death pause, and one tic of slack
    // leaves 44. A fall that skipped a state would come out shorter.
    EXPECT_GE(fall, 10 + 5 + 10 + 10 + 10 - 1);
    EXPECT_EQ(exitReason, 0);
    // Reaching grenadierDead is not yet the end. That state's time has to run out a second time,
    // now with victory set, and this is what ends the level.
    for (int frame = 0; frame < 25 && exitReason == 0; ++frame) Frame({}, 1);
    EXPECT_EQ(exitReason, 6);
    EXPECT_EQ(playerObject->posX, playerX);  // frozen throughout
}

TEST_F(DeathReplayTest, APointBlankKillAgainstAWallWatchesFromThePlayersOwnPlace) {
    viewSize = 21;
    borderColour = 3;
    // Nothing clear behind the player along the line: the back-off gives up
    // at the map's edge instead of reading past it.
    ActorObject* boss = KilledGrenadier(2, 3);
    RunUntil(boss, grenadierDead);
    RunUntil(boss, grenadierDie1);
    EXPECT_EQ(progress.victory, 1);
    // A tile and a quarter from the boss at 3.5 would be 2.25, a quarter of a tile from the wall's
    // face. As no clear place is found, the view stays at 2.5, where the kill was made.
    EXPECT_EQ(playerObject->posX, TileCentre(2));
    EXPECT_EQ(playerObject->posY, TileCentre(kRow));
}

TEST_F(DeathReplayTest, TheBarColourBorderUsesTheLargeLettersAndRedrawsTheStatusBar) {
    viewSize = 19;
    borderColour = kDefaultBorderColour;
    // The status bar's art: every latched picture plain, the bar in colour 9.
    InstallNumberedTiles();
    for (int picture = kFirstLatchedPicture; picture <= kLastLatchedPicture; ++picture) {
        // 8 x 8 is the size for pictures beyond the ranges below. The ranges are tested from the
        // lowest up, so each branch needs only its upper limit.
        int w = 8, h = 8;
        if (picture <= 106) w = 48, h = 24;   // weapons
        else if (picture <= 120) h = 16;      // keys and digits
        else if (picture <= 144) w = 24, h = 32;  // faces
        InstallPlainPicture(picture, w, h, static_cast<std::uint8_t>(picture));
    }
    InstallPlainPicture(98, 320, 40, 9);
    // The large letters of the message: 16 x 16, the narrow ones 8 x 16.
    for (int picture = 56; picture <= 95; ++picture) {
        const bool narrow = picture == 56 || picture == 94 || picture == 95;
        InstallPlainPicture(picture, narrow ? 8 : 16, 16, static_cast<std::uint8_t>(picture));
    }
    // The latched copies are made from the pictures loaded at this moment, so the art has to be
    // installed first.
    VH_BuildLatches();
    ActorObject* boss = KilledGrenadier(3, 8);
    // A marker colour over the whole buffer: where it is still found afterwards, nothing was
    // drawn.
    FillSurface(drawBuffer, 200);
    // Skips the first fall. With one tic left in its last state the boss reaches the replay in the
    // single frame below, so the buffer holds that frame's drawing and no earlier one.
    boss->currentState = StateOf(grenadierDead);
    boss->stateTicsLeft = 1;

    Frame({}, 1);
    EXPECT_EQ(progress.victory, 1);
    // The replay's fill reached everything above the bar, and the bar was
    // drawn again after it.
    int untouched = 0, bar = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            untouched += y < 160 && PixelOf(drawBuffer, x, y) == 200;
            bar += y >= 160 && PixelOf(drawBuffer, x, y) == 9;
        }
    }
    EXPECT_EQ(untouched, 0);
    // The bar covers 40 lines, or 12800 pixels. A quarter of them is enough here, because the
    // weapon, digits and face are drawn over it in other colours.
    EXPECT_GT(bar, 320 * 10);
    for (int chunk = 55; chunk <= 97; ++chunk) EXPECT_EQ(graphicsChunks[chunk], nullptr) << chunk;
}

TEST_F(DeathReplayTest, EveryReplayKindRestartsItsOwnFall) {
    viewSize = 21;
    borderColour = 3;
    const std::pair<ActorKind, StateId> kinds[] = {
        {ActorKind::rocketeer, rocketeerDie0},
        {ActorKind::bombardier, bombardierDie0},
        {ActorKind::bareColossus, bareColossusDie0},
    };
    for (const auto& [kind, die0] : kinds) {
        BuildLevel(kLongHall, 3, kRow);
        PutPlayerOnTile(3, kRow);
        // Each boss lies in the grenadier's dead state, whatever its kind. The replay must
        // therefore choose the fall by actorKind and not by the state it finds.
        ActorObject* boss = Alerted(kind, grenadierDead, 8, kRow);
        InstallBlockFont(2, 8, 4);  // the last replay released it
        progress.killerX = playerObject->posX;
        progress.killerY = playerObject->posY;
        // A replay sets victory, and a death with it set wins the level. Back at 0, each round
        // counts as a first death, which is why exitReason must still be 0 at the end.
        progress.victory = 0;
        DeathReplay(boss);
        EXPECT_EQ(boss->currentState, StateOf(die0)) << static_cast<int>(kind);
        EXPECT_EQ(exitReason, 0);
    }
}

}  // namespace
