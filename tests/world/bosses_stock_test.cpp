// Every stock boss floor can be won. A scripted player - the demo recorder's
// autopilot, given a new goal as the fight moves - plays each boss floor
// through the play loop's own routines (a control record per frame through
// the demo reader, StepWorld, DrawView) with the kit a player brings to the
// end of an episode. It hunts down the bosses, then either watches the
// death replay or walks onto the exit marker and watches the runner, and
// the level must end as won by that way. The floor where a captain guards an
// ordinary level is fought through too.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/graphicsfile.h"
#include "data/mapfile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "mkdata/demos/autopilot.h"
#include "mkdata/demos/demos.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/raycast.h"
#include "render/view.h"
#include "support/program.h"
#include "support/stock_data.h"
#include "world/level.h"
#include "world/sight.h"
#include "world/weapons.h"
#include "world/world.h"

namespace {

using stock::DemoRecord;

enum class Ending { replay, runner, bossesKilled };

struct BossFloor {
    const char* name;
    int episode;
    int floor;
    ActorKind boss;  // the kind whose death ends the floor
    Ending ending;
};

constexpr BossFloor kBossFloors[] = {
    {"Warlord", 0, 8, ActorKind::warlord, Ending::runner},
    {"Colossus", 1, 8, ActorKind::bareColossus, Ending::replay},
    {"GrenadierAndFlamers", 2, 8, ActorKind::grenadier, Ending::replay},
    {"Overseer", 3, 8, ActorKind::overseer, Ending::runner},
    {"Rocketeer", 4, 8, ActorKind::rocketeer, Ending::replay},
    {"Bombardier", 5, 8, ActorKind::bombardier, Ending::replay},
    {"CaptainOnAnOrdinaryFloor", 3, 4, ActorKind::captain, Ending::bossesKilled},
};

constexpr int kFrameLimit = 12000;  // 4 tics each: about twelve minutes of play
constexpr int kDifficulty = 0;  // a player who stands and shoots; a person takes cover and medkits
constexpr int kHintBook = 21;  // item kind

bool IsBossKind(ActorKind kind) {
    switch (kind) {
    case ActorKind::warlord: case ActorKind::grenadier: case ActorKind::flamer: case ActorKind::colossus:
    case ActorKind::bareColossus: case ActorKind::overseer: case ActorKind::rocketeer:
    case ActorKind::bombardier: case ActorKind::captain:
        return true;
    default:
        return false;
    }
}

// The nearest boss still standing (shootable), or null.
ActorObject* NearestLiveBoss() {
    ActorObject* best = nullptr;
    std::int64_t bestDistance = 0;
    for (ActorObject* actor = playerObject->nextActor; actor != nullptr; actor = actor->nextActor) {
        if (!IsBossKind(actor->actorKind) || (actor->actorFlags & kActorShootable) == 0) continue;
        const std::int64_t d = std::max(std::llabs(std::int64_t{actor->posX} - playerObject->posX),
                                        std::llabs(std::int64_t{actor->posY} - playerObject->posY));
        if (best == nullptr || d < bestDistance) best = actor, bestDistance = d;
    }
    return best;
}

bool AnyOfKind(ActorKind kind) {
    for (ActorObject* actor = playerObject->nextActor; actor != nullptr; actor = actor->nextActor) {
        if (actor->actorKind == kind) return true;
    }
    return false;
}

struct Tile {
    int x = -1, y = -1;
};

Tile ExitMarker() {
    for (int x = 0; x < kMapSize; ++x)
        for (int y = 0; y < kMapSize; ++y)
            if (ObjectCode(x, y) == kExitMarker) return {x, y};
    return {};
}

// The floor tile beside the marker to step onto it from, and the facing that
// does it.
struct Approach {
    Tile from;
    int facing = 0;
};

Approach ApproachTo(Tile marker) {
    const struct {
        int dx, dy, facing;
    } sides[] = {{0, 1, 90}, {-1, 0, 0}, {1, 0, 180}, {0, -1, 270}};
    for (const auto& side : sides) {
        const int x = marker.x + side.dx, y = marker.y + side.dy;
        if (TileInMap(x, y) && tileMap[x][y] == 0 && !CellIsBlockingCode(actorMap[x][y])) return {{x, y}, side.facing};
    }
    return {};
}

// What happened while the floor was played.
struct Outcome {
    int frames = 0;
    int exitReason = 0;
    bool bossDied = false;
    bool runnerRan = false;
    bool replayShown = false;  // the victory flag was set while no runner existed
    int health = 0;
    std::string note;
};

// Paths over the tile grid from the player's tile, four ways, through floor
// and the doors it has keys for; a door's tile is passed only along its
// passage. Actors and bodies do not count: the hunter shoots what stands in
// its way.
class TileRoutes {
public:
    TileRoutes() {
        came_.fill(-1);
        const int start = Index(playerObject->tileX, playerObject->tileY);
        std::vector<int> queue = {start};
        came_[start] = start;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int x = queue[head] % kMapSize, y = queue[head] / kMapSize;
            static constexpr int kDx[4] = {1, 0, -1, 0}, kDy[4] = {0, -1, 0, 1};
            for (int d = 0; d < 4; ++d) {
                const int nx = x + kDx[d], ny = y + kDy[d];
                if (!TileInMap(nx, ny) || came_[Index(nx, ny)] != -1 || !Passable(nx, ny)) continue;
                if (!AlongPassage(x, y, nx, ny)) continue;
                came_[Index(nx, ny)] = Index(x, y);
                queue.push_back(Index(nx, ny));
            }
        }
    }
    bool Reaches(int x, int y) const { return TileInMap(x, y) && came_[Index(x, y)] != -1; }
    // The first tile on the way to (x, y), or (x, y) itself when it is the
    // player's own or unreachable.
    Tile FirstStep(int x, int y) const {
        if (!Reaches(x, y)) return {x, y};
        int at = Index(x, y);
        const int start = Index(playerObject->tileX, playerObject->tileY);
        while (came_[at] != start && at != start) at = came_[at];
        return {at % kMapSize, at / kMapSize};
    }

private:
    static int Index(int x, int y) { return y * kMapSize + x; }
    static bool Passable(int x, int y) {
        const std::uint8_t t = tileMap[x][y];
        if ((t & 0x80) != 0) {
            const int lock = doorList[t & 0x7F].lockKind;
            return lock < 1 || lock > 4 || (progress.keys & (1u << (lock - 1))) != 0;
        }
        return t == 0 && !CellIsBlockingCode(actorMap[x][y]);
    }
    static bool AlongPassage(int fromX, int fromY, int toX, int toY) {
        for (const Tile& tile : {Tile{fromX, fromY}, Tile{toX, toY}}) {
            const std::uint8_t t = tileMap[tile.x][tile.y];
            if ((t & 0x80) == 0) continue;
            if ((doorList[t & 0x7F].vertical != 0) != (fromY == toY)) return false;
        }
        return true;
    }
    std::array<int, kMapSize * kMapSize> came_;
};

// The nearest key lying where the player can walk to.
Tile ReachableKey(const TileRoutes& routes) {
    Tile best;
    int bestDistance = 0;
    for (const StaticObject* item = staticList; item < laststatobj; ++item) {
        if (item->spriteNum == -1 || item->itemKind < 5 || item->itemKind > 8) continue;
        if (!routes.Reaches(item->tileX, item->tileY)) continue;
        const int d = std::abs(item->tileX - playerObject->tileX) + std::abs(item->tileY - playerObject->tileY);
        if (best.x < 0 || d < bestDistance) best = {item->tileX, item->tileY}, bestDistance = d;
    }
    return best;
}

// The scripted player: shoots whatever comes for it or stands in sight, walks
// to the nearest boss it can reach (fetching a key first when a locked door
// is in the way), then ends the floor the way it ends: it watches the replay,
// or picks up the key a boss dropped, walks onto the exit marker and watches
// the runner.
class BossHunter {
public:
    explicit BossHunter(const BossFloor& floor) : floor_(floor), marker_(ExitMarker()) {}

    DemoRecord Next() {
        DemoRecord record;
        if (progress.victory != 0) return record;  // the end plays itself
        if (ActorObject* target = Target()) {
            record = Shoot(target);
        } else if (Tile goal = Goal(); goal.x >= 0) {
            record = WalkTo(goal);
        } else if (floor_.ending == Ending::runner && marker_.x >= 0) {
            record = OntoTheMarker();
        }
        lastButtons_ = record.buttons;
        return record;
    }

private:
    static constexpr std::int64_t kShootingRange = 7 * kTileGlobal;

    static std::int64_t Distance(std::int32_t x, std::int32_t y) {
        return std::max(std::llabs(std::int64_t{x} - playerObject->posX), std::llabs(std::int64_t{y} - playerObject->posY));
    }

    // The nearest live enemy in a clear line within range that is seen or
    // coming.
    static ActorObject* Target() {
        ActorObject* best = nullptr;
        std::int64_t bestDistance = 0;
        for (ActorObject* actor = playerObject->nextActor; actor != nullptr; actor = actor->nextActor) {
            if ((actor->actorFlags & kActorShootable) == 0) continue;
            if ((actor->actorFlags & (kActorVisible | kActorAttackMode)) == 0) continue;
            const std::int64_t d = Distance(actor->posX, actor->posY);
            if (d > kShootingRange || !HasLineOfSight(actor)) continue;
            if (best == nullptr || d < bestDistance) best = actor, bestDistance = d;
        }
        return best;
    }

    static int BearingTo(std::int32_t x, std::int32_t y) {
        double a = std::atan2(static_cast<double>(playerObject->posY) - y, static_cast<double>(x) - playerObject->posX) *
                   180 / M_PI;
        if (a < 0) a += 360;
        return static_cast<int>(a + 0.5) % 360;
    }
    static int ErrorTo(int bearing) { return ((bearing - playerObject->angleDeg) % 360 + 540) % 360 - 180; }

    static void TurnBy(int error, DemoRecord* record) {
        // moveX of m turns m * 4 / 20 degrees in a frame of 4 tics.
        record->moveX = static_cast<std::int8_t>(std::clamp(-error * 5, -70, 70));
    }

    // Turns on it and keeps the trigger down; the gatling gun fires for as
    // long as it is held, and a new burst needs the trigger let go once.
    DemoRecord Shoot(const ActorObject* target) const {
        DemoRecord record;
        const int error = ErrorTo(BearingTo(target->posX, target->posY));
        TurnBy(error, &record);
        const bool walking = playerObject->currentState == StateOf(playerWalking);
        const bool released = (lastButtons_ & stock::kDemoAttack) == 0;
        if (std::abs(error) <= 3 && (!walking || released)) record.buttons |= stock::kDemoAttack;
        return record;
    }

    // The nearest boss it can walk to, else a key, else (runner floors, all
    // bosses down) the last body and then the marker's side; (-1, -1) when
    // there is nowhere left to go.
    Tile Goal() {
        const TileRoutes routes;
        const ActorObject* best = nullptr;
        int bestDistance = 0;
        bool anyBoss = false;
        for (const ActorObject* actor = playerObject->nextActor; actor != nullptr; actor = actor->nextActor) {
            if (!IsBossKind(actor->actorKind) || (actor->actorFlags & kActorShootable) == 0) continue;
            anyBoss = true;
            if (!routes.Reaches(actor->tileX, actor->tileY)) continue;
            const int d = std::abs(actor->tileX - playerObject->tileX) + std::abs(actor->tileY - playerObject->tileY);
            if (best == nullptr || d < bestDistance) best = actor, bestDistance = d;
        }
        if (best != nullptr) return {best->tileX, best->tileY};
        // Keys first, a boss's dropped one too: the way on may be locked.
        if (const Tile key = ReachableKey(routes); key.x >= 0) return key;
        if (anyBoss || floor_.ending != Ending::runner) return {};
        approach_ = ApproachTo(marker_);
        if (playerObject->tileX == approach_.from.x && playerObject->tileY == approach_.from.y &&
            Distance(TileCentre(approach_.from.x), TileCentre(approach_.from.y)) < 0x3000) {
            return {};
        }
        return approach_.from;
    }

    // Toward the centre of the next tile on the way; a closed door there is
    // faced square and opened.
    DemoRecord WalkTo(Tile goal) const {
        DemoRecord record;
        const TileRoutes routes;
        Tile next = routes.FirstStep(goal.x, goal.y);
        if (next.x == playerObject->tileX && next.y == playerObject->tileY) next = goal;
        const std::uint8_t t = tileMap[next.x][next.y];
        const int bearing = BearingTo(TileCentre(next.x), TileCentre(next.y));
        // Off the centre line of its tile, it first comes back onto it, so
        // that it turns corners and enters doors square.
        const bool alongX = next.y == playerObject->tileY;
        const std::int64_t offLine = alongX ? std::llabs(std::int64_t{playerObject->posY} - TileCentre(playerObject->tileY))
                                            : std::llabs(std::int64_t{playerObject->posX} - TileCentre(playerObject->tileX));
        if (offLine > 0x2800) {
            const int error = ErrorTo(BearingTo(TileCentre(playerObject->tileX), TileCentre(playerObject->tileY)));
            TurnBy(error, &record);
            if (std::abs(error) < 20) record.moveY = -20;
            return record;
        }
        const int error = ErrorTo(bearing);
        TurnBy(error, &record);
        if ((t & 0x80) != 0 && doorList[t & 0x7F].doorAction != doorOpen) {
            const int action = doorList[t & 0x7F].doorAction;
            if (std::abs(error) <= 10 && (action == doorClosed || action == doorClosing) &&
                (lastButtons_ & stock::kDemoUse) == 0) {
                record.buttons |= stock::kDemoUse;
            }
            return record;
        }
        if (std::abs(error) < 20) record.moveY = -35;
        return record;
    }

    DemoRecord OntoTheMarker() const {
        DemoRecord record;
        const int error = ErrorTo(approach_.facing);
        if (error != 0) {
            TurnBy(error, &record);
        } else {
            record.moveY = -35;
        }
        return record;
    }

    BossFloor floor_;
    Tile marker_;
    Approach approach_;
    std::uint8_t lastButtons_ = 0;
};

class StockBossFloors : public StockDataSuite {
protected:
    void SetUp() override {
        ASSERT_NE(data_, nullptr);
        session_ = std::make_unique<stock::DemoSession>(data_->path());
        // What start-up has ready besides: the status bar and the latched
        // pictures (the replay redraws the play screen), the flash palettes.
        CA_LoadGraphicsChunk(98);
        VH_BuildLatches();
        InitFlashPalettes();
    }
    void TearDown() override {
        demoPlayback = false;
        demoPtr = demoEnd = nullptr;
        session_.reset();
    }

    // The floor from its start with an end-of-episode kit, played by the
    // hunter until the level ends or the frame limit.
    static Outcome Play(const BossFloor& floor) {
        BeginNewGame(kDifficulty, floor.episode);
        progress.floorIndex = static_cast<std::int16_t>(floor.floor);
        progress.bestWeapon = progress.weapon = progress.chosenWeapon = gatlingGun;
        progress.ammo = 99;
        progress.beltAmmo = 200;
        startGameRequested = false;
        demoPlayback = true;
        BuildLevel();
        // The hint books count as read: the autopilot keeps off them (their
        // pages hold a recording up), and on these floors they lie in
        // doorways.
        for (StaticObject* item = staticList; item < laststatobj; ++item) {
            if (item->itemKind == kHintBook) item->spriteNum = -1;
        }
        BeginLevelLoop();

        Outcome outcome;
        BossHunter hunter(floor);
        std::uint8_t record[2 * kDemoRecordSize] = {};  // one spare: its end is never reached
        while (outcome.frames < kFrameLimit && exitReason == 0) {
            const DemoRecord next = hunter.Next();
            record[0] = next.buttons;
            record[1] = static_cast<std::uint8_t>(next.moveX);
            record[2] = static_cast<std::uint8_t>(next.moveY);
            demoPtr = record;
            demoEnd = record + sizeof record;
            const bool runnerBefore = AnyOfKind(ActorKind::runner);
            const std::uint8_t victoryBefore = progress.victory;

            // As the play loop runs a frame.
            ReadDemoControls();
            StepWorld();
            DrawView();
            progress.levelTics += frameTics;
            ++outcome.frames;
            outcome.runnerRan = outcome.runnerRan || AnyOfKind(ActorKind::runner);
            if (victoryBefore == 0 && progress.victory != 0 && !runnerBefore && !AnyOfKind(ActorKind::runner))
                outcome.replayShown = true;
            for (ActorObject* actor = playerObject->nextActor; actor != nullptr; actor = actor->nextActor) {
                if (actor->actorKind == floor.boss && (actor->actorFlags & kActorShootable) == 0) outcome.bossDied = true;
            }
            if (floor.ending == Ending::bossesKilled && outcome.bossDied && NearestLiveBoss() == nullptr) break;
        }
        outcome.exitReason = exitReason;
        outcome.health = progress.health;
        return outcome;
    }

    static void Check(const BossFloor& floor) {
        const Outcome outcome = Play(floor);
        SCOPED_TRACE(std::string(floor.name) + ": " + std::to_string(outcome.frames) + " frames, health " +
                     std::to_string(outcome.health));
        EXPECT_TRUE(outcome.bossDied);
        switch (floor.ending) {
        case Ending::replay:
            EXPECT_EQ(outcome.exitReason, 6);
            EXPECT_TRUE(outcome.replayShown);
            EXPECT_FALSE(outcome.runnerRan);
            break;
        case Ending::runner:
            EXPECT_EQ(outcome.exitReason, 6);
            EXPECT_TRUE(outcome.runnerRan);
            EXPECT_FALSE(outcome.replayShown);
            break;
        case Ending::bossesKilled:
            EXPECT_EQ(outcome.exitReason, 0);
            EXPECT_EQ(NearestLiveBoss(), nullptr);
            break;
        }
    }

    std::unique_ptr<stock::DemoSession> session_;
};

// One test a floor, so that each shows on its own; the suite shares one
// process and one data set.
TEST_F(StockBossFloors, Warlord) { Check(kBossFloors[0]); }
TEST_F(StockBossFloors, Colossus) { Check(kBossFloors[1]); }
TEST_F(StockBossFloors, GrenadierAndFlamers) { Check(kBossFloors[2]); }
TEST_F(StockBossFloors, Overseer) { Check(kBossFloors[3]); }
TEST_F(StockBossFloors, Rocketeer) { Check(kBossFloors[4]); }
TEST_F(StockBossFloors, Bombardier) { Check(kBossFloors[5]); }
TEST_F(StockBossFloors, CaptainOnAnOrdinaryFloor) { Check(kBossFloors[6]); }

}  // namespace
