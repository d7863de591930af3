// Ranged pursuit, projectiles, the colossus's second form, the death replay
// and the runner.
//
// Sections: the per-kind tables; arithmetic and the grid; thinks; launches;
// the colossus; the death replay; the runner.
//
// Records come from saved games as well as from the spawners, so a position
// or heading read here may hold anything: grid cells are only read inside the
// map (outside counts as a wall), angles index the tables modulo 360, and
// sums of positions wrap through unsigned or are made in 64 bits.
#include "world/bosses.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "base/clock.h"
#include "base/random.h"
#include "data/graphicsfile.h"
#include "data/mapfile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/raycast.h"
#include "render/video.h"
#include "render/view.h"
#include "sound/soundmanager.h"
#include "ui/intermission.h"
#include "ui/text.h"
#include "world/actors.h"
#include "world/player.h"
#include "world/playerstatus.h"
#include "world/sight.h"
#include "world/spawn.h"
#include "world/statusbar.h"
#include "world/world.h"

namespace {

// The per-kind tables ---------------------------------------------------------

// The states a replay boss or a ranged boss goes to by kind.
struct BossStates {
    ActorKind kind;
    StateId shoot1;  // noState: this kind does not use T_RangedPursue
    StateId die0;    // where the replay restarts the death
};

constexpr BossStates kBossStates[] = {
    {ActorKind::grenadier,    grenadierShoot1,  grenadierDie0},
    {ActorKind::rocketeer,    rocketeerShoot1,  rocketeerDie0},
    {ActorKind::bombardier,   bombardierShoot1, bombardierDie0},
    {ActorKind::bareColossus, noState,          bareColossusDie0},
};

const BossStates* BossStatesOf(ActorKind kind) {
    for (const BossStates& row : kBossStates) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

// What each launch sends.
struct Launch {
    ActorKind kind;
    StateId first;
    std::int32_t speed;
    int sound;
};

constexpr Launch kShell = {ActorKind::shell, shellFly1, 0x2000, 8};
constexpr Launch kRocket = {ActorKind::rocket, rocketFly, 0x2000, 85};
constexpr Launch kFlame = {ActorKind::flame, flameFly1, 0x1200, 69};

constexpr int kRocketBlastSound = 86;
constexpr int kStompSound = 70;
constexpr int kBareColossusCry = 61;
constexpr int kRunnerShout = 72;

constexpr std::int32_t kBareColossusSpeed = 2560;
constexpr std::int32_t kRunnerRunSpeed = 2048;
constexpr std::int32_t kRunnerJumpSpeed = 680;
constexpr std::int16_t kRunnerTiles = 6;

constexpr std::int32_t kFlightLimit = 0x10000;   // east and south, per frame
constexpr std::int32_t kFlightBox = 0x2000;      // half the side of a projectile
constexpr std::int32_t kFlightReach = 0xC000;    // this near the player on both axes hits it
constexpr std::int32_t kPlayerBox = 0x5800;      // half the side of the player (its position test)

constexpr std::uint32_t kReplayPauseMs = 800;
constexpr std::int32_t kReplayMessageTics = 300;
constexpr int kReplayDissolveFrames = 70;
constexpr std::int32_t kReplayStartDistance = 0x14000;
constexpr std::int32_t kReplayDistanceStep = 0x1000;
// The replay's viewpoint is looked for no farther off than the map is wide;
// past that the player stays where it stood when the boss fell.
constexpr std::int32_t kReplayDistanceLimit = kMapSize * kTileGlobal;

constexpr int kBigFontFirst = 55, kBigFontLast = 97;
constexpr int kMessageFontChunk = 2;
constexpr int kFullScreenView = 21;
constexpr int kStatusBarHeight = 40;

// Arithmetic and the grid ---------------------------------------------------------

std::int32_t Add32(std::int32_t value, std::int64_t amount) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(amount));
}
std::int32_t Mul32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
std::int16_t Sub16(std::int16_t value, std::int32_t amount) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value) - static_cast<std::uint16_t>(amount));
}

// A heading in whole degrees as a table index.
int DegreeIndex(std::int32_t degrees) {
    const int d = static_cast<int>(degrees % 360);
    return d < 0 ? d + 360 : d;
}

// Whether the square of half-side `half` around (x, y) touches a blocking
// code: a wall, a door, a blocking static or a moving push-wall. Actors and
// bodies do not count; the map's edge does.
bool BoxTouchesBlock(std::int64_t x, std::int64_t y, std::int32_t half) {
    const std::int64_t x1 = (x - half) >> 16, x2 = (x + half) >> 16;
    const std::int64_t y1 = (y - half) >> 16, y2 = (y + half) >> 16;
    for (std::int64_t cx = x1; cx <= x2; ++cx) {
        for (std::int64_t cy = y1; cy <= y2; ++cy) {
            if (!TileInMap(static_cast<int>(cx), static_cast<int>(cy))) return true;
            if (CellIsBlockingCode(actorMap[cx][cy])) return true;
        }
    }
    return false;
}

// Whole degrees 0..359 of the direction (dx, dy) with north positive.
std::int16_t DegreesOf(double dy, double dx) {
    double angle = std::atan2(dy, dx);
    if (angle < 0) angle += 2 * M_PI;
    int degrees = static_cast<int>(angle * 180 / M_PI);
    // An angle a hair below a full turn can round up to 360.
    if (degrees >= 360) degrees -= 360;
    return static_cast<std::int16_t>(degrees);
}

}  // namespace

// Thinks ---------------------------------------------------------------------------

void T_RangedPursue(ActorObject* actor) {
    const ActorObject& player = *playerObject;
    const int dist = std::max(std::abs(actor->tileX - player.tileX), std::abs(actor->tileY - player.tileY));

    Chooser chooser;
    if (HasLineOfSight(actor)) {
        OutOfSight(*actor) = 0;
        // The free record is the projectile's: without one it does not fire.
        if (US_RandomByte() < frameTics * 8 && objFreeHead != nullptr) {
            const BossStates* states = BossStatesOf(actor->actorKind);
            if (states != nullptr && states->shoot1 != noState) {
                SetActorState(actor, states->shoot1);
                return;
            }
        }
        chooser = ChooseDodgeDir;
    } else {
        OutOfSight(*actor) = 1;
        chooser = ChooseChaseDir;
    }

    if (actor->heading == noDirection) {
        chooser(actor);
        if (actor->heading == noDirection) return;
    }
    // Too close: it backs away at every tile it reaches.
    PursuitStepLoop(actor, dist < 4 ? ChooseRetreatDir : chooser, DoorWait::yes);
}

void T_FlamerPursue(ActorObject* actor) {
    if (HasLineOfSight(actor)) {
        OutOfSight(*actor) = 0;
        if (US_RandomByte() < frameTics * 2 && objFreeHead != nullptr) {
            SetActorState(actor, flamerShoot1);
            return;
        }
    } else {
        OutOfSight(*actor) = 1;
    }

    if (actor->heading == noDirection) {
        ChooseDodgeDir(actor);
        if (actor->heading == noDirection) return;
    }
    PursuitStepLoop(actor, ChooseDodgeDir, DoorWait::no);
}

void T_Flight(ActorObject* actor) {
    const std::int32_t move = Mul32(frameTics, actor->moveSpeed);
    const int degrees = DegreeIndex(actor->angleDeg);
    std::int32_t dx = FixedMul(move, cosineByDegree[degrees]);
    std::int32_t dy = -FixedMul(move, sineByDegree[degrees]);
    // Only east and south are held to a tile a frame.
    if (dx > kFlightLimit) dx = kFlightLimit;
    if (dy > kFlightLimit) dy = kFlightLimit;
    actor->posX = Add32(actor->posX, dx);
    actor->posY = Add32(actor->posY, dy);

    if (BoxTouchesBlock(actor->posX, actor->posY, kFlightBox)) {
        if (actor->actorKind == ActorKind::rocket) {
            PlaySoundAt(kRocketBlastSound, actor->posX, actor->posY);
            // The blast takes over the rest of the rocket's state time.
            actor->currentState = StateOf(blast1);
        } else {
            actor->currentState = nullptr;  // gone
        }
        return;
    }

    const ActorObject& player = *playerObject;
    if (std::llabs(std::int64_t{actor->posX} - player.posX) < kFlightReach &&
        std::llabs(std::int64_t{actor->posY} - player.posY) < kFlightReach) {
        int damage = US_RandomByte() / 8;
        if (actor->actorKind == ActorKind::shell) damage += 20;
        if (actor->actorKind == ActorKind::rocket) damage += 30;
        HurtPlayer(damage, actor);
        actor->currentState = nullptr;  // spent, no blast
        return;
    }

    actor->tileX = static_cast<std::uint16_t>(actor->posX >> 16);
    actor->tileY = static_cast<std::uint16_t>(actor->posY >> 16);
}

// Launches -------------------------------------------------------------------------

namespace {

// The projectile from the launcher toward the player, or nothing when the
// pool is full (a crowded level: the shot is lost rather than the game).
void SendProjectile(const ActorObject* launcher, const Launch& launch) {
    if (objFreeHead == nullptr) return;
    const ActorObject& player = *playerObject;
    const std::int16_t degrees = DegreesOf(static_cast<double>(launcher->posY) - player.posY,
                                           static_cast<double>(player.posX) - launcher->posX);

    ActorObject* projectile = GetNewActor();
    projectile->currentState = StateOf(launch.first);
    projectile->stateTicsLeft = 1;
    projectile->tileX = launcher->tileX;
    projectile->tileY = launcher->tileY;
    projectile->posX = launcher->posX;
    projectile->posY = launcher->posY;
    projectile->actorKind = launch.kind;
    projectile->heading = noDirection;
    projectile->angleDeg = degrees;
    projectile->moveSpeed = launch.speed;
    projectile->actorFlags = kActorNeverMarked;
    projectile->awake = 1;
    PlaySoundAt(launch.sound, projectile->posX, projectile->posY);
}

}  // namespace

void ThrowShell(ActorObject* actor) { SendProjectile(actor, kShell); }

void LaunchRocket(ActorObject* actor) { SendProjectile(actor, kRocket); }

void LaunchFlame(ActorObject* actor) {
    if (objFreeHead == nullptr) {
        SetActorState(actor, flamerPursue1);
        return;
    }
    SendProjectile(actor, kFlame);
}

void EmitSmokePuff(ActorObject* actor) {
    // The trail is decoration: a full pool just leaves a gap in it.
    if (objFreeHead == nullptr) return;
    ActorObject* puff = GetNewActor();
    puff->currentState = StateOf(smoke1);
    puff->stateTicsLeft = 6;
    puff->tileX = actor->tileX;
    puff->tileY = actor->tileY;
    puff->posX = actor->posX;
    puff->posY = actor->posY;
    puff->actorKind = ActorKind::inert;
    puff->actorFlags = kActorNeverMarked;
    puff->awake = 1;
}

// The colossus -----------------------------------------------------------------------

void SpawnBareColossus(ActorObject* actor) {
    // A body off the map (a damaged saved game) has nowhere to leave it.
    if (!TileInMap(actor->tileX, actor->tileY)) return;
    ActorObject* bare = SpawnActorAt(actor->tileX, actor->tileY, bareColossusPursue1);
    bare->moveSpeed = kBareColossusSpeed;
    bare->posX = actor->posX;
    bare->posY = actor->posY;
    bare->stepRemaining = actor->stepRemaining;
    bare->heading = actor->heading;
    // An alerted colossus leaves an alerted second form.
    bare->actorFlags = (actor->actorFlags | kActorShootable) & ~kActorMarkIfEmpty;
    bare->actorKind = ActorKind::bareColossus;
    bare->hitPoints = StartingHitPoints(ActorKind::bareColossus);
    // Not counted: the colossus and its second form are one kill in the total.
}

void StompSound(ActorObject* actor) {
    if (areaReached[actor->area]) PlaySoundAt(kStompSound, actor->posX, actor->posY);
}

void BareColossusCry(ActorObject*) { SD_PlaySound(kBareColossusCry); }

// The death replay --------------------------------------------------------------------

namespace {

void WriteReplayMessage() {
    if (borderColour == kDefaultBorderColour) {
        for (int chunk = kBigFontFirst; chunk <= kBigFontLast; ++chunk) CA_LoadGraphicsChunk(chunk);
        DrawBigText(0, 7, kReplayMessage);
    } else {
        CA_LoadGraphicsChunk(kMessageFontChunk);
        fontNumber = 1;
        US_SetColors(15, borderColour);
        printX = 68;
        printY = 45;
        US_Print(kReplayMessage);
        CA_FreeGraphicsChunk(kMessageFontChunk);
    }
}

void FreeBigFont() {
    if (borderColour != kDefaultBorderColour) return;
    for (int chunk = kBigFontFirst; chunk <= kBigFontLast; ++chunk) CA_FreeGraphicsChunk(chunk);
}

// The player a little way back from the boss along the line it looks along,
// far enough that its box is clear of walls.
void BackOffFrom(const ActorObject* boss, ActorObject* player) {
    const int degrees = DegreeIndex(player->angleDeg);
    for (std::int32_t d = kReplayStartDistance; d <= kReplayDistanceLimit; d += kReplayDistanceStep) {
        const std::int64_t x = std::int64_t{boss->posX} - FixedMul(d, cosineByDegree[degrees]);
        const std::int64_t y = std::int64_t{boss->posY} + FixedMul(d, sineByDegree[degrees]);
        if (!BoxTouchesBlock(x, y, kPlayerBox)) {
            player->posX = static_cast<std::int32_t>(x);
            player->posY = static_cast<std::int32_t>(y);
            return;
        }
    }
    // No clear place on that line inside the map: the player watches from
    // where it stood when the boss fell.
}

}  // namespace

void DeathReplay(ActorObject* actor) {
    EndFlashes();
    SleepMilliseconds(kReplayPauseMs);
    if (progress.victory != 0) {
        exitReason = 6;  // the replay has been seen: the game is won
        return;
    }
    progress.victory = 1;

    // The screen above the status bar in the border colour, dissolved in,
    // and the message on it.
    const int height = viewSize == kFullScreenView
                           ? static_cast<int>(screenHeight)
                           : static_cast<int>(screenHeight) - kStatusBarHeight * static_cast<int>(scaleFactor);
    VL_BarScaledCoord(0, 0, static_cast<int>(screenWidth), height, borderColour);
    VH_Dissolve(drawBuffer, displaySurface, 0, 0, static_cast<int>(screenWidth), height, kReplayDissolveFrames,
                false);
    WriteReplayMessage();
    VL_PresentScreen();
    IN_WaitInput(kReplayMessageTics);
    FreeBigFont();

    // The player, frozen, looks at the boss from where it stood at the kill.
    ActorObject& player = *playerObject;
    player.currentState = StateOf(emptyState);
    player.stateTicsLeft = 0;
    player.posX = progress.killerX;
    player.posY = progress.killerY;
    player.angleDeg = DegreesOf(static_cast<double>(player.posY) - actor->posY,
                                static_cast<double>(actor->posX) - player.posX);
    BackOffFrom(actor, &player);
    playerFineX = static_cast<std::uint16_t>(player.posX >> 8);
    playerFineY = static_cast<std::uint16_t>(player.posY >> 8);
    player.tileX = static_cast<std::uint16_t>(player.posX >> 16);
    player.tileY = static_cast<std::uint16_t>(player.posY >> 16);

    if (viewSize != kFullScreenView) DrawGameScreen();
    dissolveNext = true;

    // StepActor goes on with the state after Die0: the fall plays again, and
    // when this state's time runs out once more the level ends.
    if (const BossStates* states = BossStatesOf(actor->actorKind)) SetActorState(actor, states->die0);
}

// The runner --------------------------------------------------------------------------

void SpawnRunner() {
    const ActorObject& player = *playerObject;
    // The tile south of the player; a marker on the map's last row (a map
    // without its border wall) keeps the runner on the player's own tile.
    const int tileY = player.tileY + 1 < kMapSize ? player.tileY + 1 : player.tileY;
    ActorObject* runner = SpawnActorAt(player.tileX, tileY, runnerRun1);
    runner->posX = player.posX;
    runner->posY = player.posY;
    runner->actorKind = ActorKind::runner;
    runner->scratch1 = kRunnerTiles;
    runner->heading = north;
}

void T_Runner(ActorObject* actor) {
    std::int32_t move = Mul32(frameTics, kRunnerRunSpeed);
    if (move == 0) return;

    while (actor->stepRemaining <= move) {
        actor->posX = TileCentre(actor->tileX);
        actor->posY = TileCentre(actor->tileY);
        move = Add32(move, -std::int64_t{actor->stepRemaining});

        ChoosePathDir(actor);
        actor->scratch1 = Sub16(actor->scratch1, 1);
        // A runner whose way is walled off jumps where it is, so the episode
        // still ends.
        if (actor->scratch1 <= 0 || actor->heading == noDirection) {
            SetActorState(actor, runnerJump1);
            return;
        }
        if (move == 0) return;
    }
    MoveObj(actor, move);
}

void RunnerStride(ActorObject* actor) { MoveObj(actor, Mul32(frameTics, kRunnerJumpSpeed)); }

void RunnerShout(ActorObject* actor) { PlaySoundAt(kRunnerShout, actor->posX, actor->posY); }

void RunnerFinish(ActorObject*) { exitReason = 6; }
