// The player's placement, thinks and movement.
//
// Sections: state; placement; thinks; movement (controls, the clip move, the
// position test); the victory spin.
#include "world/player.h"

#include <cstdlib>

#include "frame/playloop.h"
#include "platform/input.h"
#include "render/view.h"
#include "world/bosses.h"
#include "world/playeruse.h"
#include "world/pushwall.h"
#include "world/statusbar.h"
#include "world/weapons.h"
#include "world/world.h"

// State ------------------------------------------------------------------------------

std::int32_t playerStride = 0;
std::int16_t turnRemainder = 0;
std::uint16_t playerFineX = 0;
std::uint16_t playerFineY = 0;
std::int32_t faceTimer = 0;

namespace {

// Where the player stands after a frame: the fine position the enemies' line
// test starts from, and the tile.
void StoreStandingPlace(ActorObject& player) {
    playerFineX = static_cast<std::uint16_t>(player.posX >> 8);
    playerFineY = static_cast<std::uint16_t>(player.posY >> 8);
    player.tileX = static_cast<std::uint16_t>(player.posX >> 16);
    player.tileY = static_cast<std::uint16_t>(player.posY >> 16);
}

int WrapAngle(int angle) {
    angle %= 360;
    return angle < 0 ? angle + 360 : angle;
}

bool NewlyPressed(int button) { return buttonsDown[button] && !buttonsPrev[button]; }

}  // namespace

// Placement ---------------------------------------------------------------------------

void PlacePlayer(int x, int y, int facing) {
    ActorObject& player = *playerObject;
    player.tileX = static_cast<std::uint16_t>(x);
    player.tileY = static_cast<std::uint16_t>(y);
    player.actorKind = ActorKind::player;
    player.awake = 1;
    player.currentState = StateOf(playerWalking);
    player.posX = TileCentre(x);
    player.posY = TileCentre(y);
    player.angleDeg = static_cast<std::int16_t>(WrapAngle((1 - facing) * 90));
    player.actorFlags = kActorNeverMarked;
    MovePlayer(0, 0);
    MarkPlayerArea();
}

// Thinks ----------------------------------------------------------------------------------

void PlayerThink(ActorObject* player) {
    if (progress.victory != 0) {
        VictorySpin(player);
        return;
    }
    AnimateFace();

    if (levelPlainMode == 0 || progress.ammo != 0) ChooseWeaponFromControls();
    if (buttonsDown[buttonUse]) UseCommand();
    if (NewlyPressed(buttonAttack) && WeaponCanFire(progress.weapon)) {
        buttonsPrev[buttonAttack] = true;
        BeginAttack(player);
    }
    ApplyMovementControls(player);
    if (progress.victory == 0) StoreStandingPlace(*player);
}

void PlayerAttackThink(ActorObject* player) {
    AnimateFace();
    if (progress.victory != 0) {
        VictorySpin(player);
        return;
    }

    // A use or attack press that begins during the attack is dropped, so it
    // neither opens a door nor queues another shot.
    if (NewlyPressed(buttonUse)) buttonsDown[buttonUse] = false;
    if (NewlyPressed(buttonAttack)) buttonsDown[buttonAttack] = false;

    ApplyMovementControls(player);
    if (progress.victory == 0) StoreStandingPlace(*player);
    AdvanceAttack(player);
}

// Movement --------------------------------------------------------------------------------

void ApplyMovementControls(ActorObject* player) {
    playerStride = 0;
    const int angle = player->angleDeg;

    const std::int32_t step = frameTics * (buttonsDown[buttonRun] ? kRunStepSpeed : kStepSpeed);
    if (buttonsDown[buttonStepLeft]) MovePlayer(WrapAngle(angle + 90), step);
    if (buttonsDown[buttonStepRight]) MovePlayer(WrapAngle(angle - 90), step);

    if (buttonsDown[buttonStrafe]) {
        if (moveX > 0) {
            MovePlayer(WrapAngle(angle - 90), moveX * kStrafeSpeed);
        } else if (moveX < 0) {
            MovePlayer(WrapAngle(angle + 90), -moveX * kStrafeSpeed);
        }
    } else {
        // Turning is counted in twentieths of a degree; what does not make a
        // whole degree is kept (with its sign) for the next frame.
        const int sum = turnRemainder + moveX;
        const int units = sum / 20;
        turnRemainder = static_cast<std::int16_t>(sum - units * 20);
        player->angleDeg = static_cast<std::int16_t>(WrapAngle(player->angleDeg - units));
    }

    const int heading = player->angleDeg;
    if (moveY < 0) {
        MovePlayer(heading, -moveY * kForwardSpeed);
    } else if (moveY > 0) {
        MovePlayer(WrapAngle(heading + 180), moveY * kBackwardSpeed);
    }
}

void MovePlayer(int angle, std::int32_t speed) {
    ActorObject& player = *playerObject;
    angle = WrapAngle(angle);
    // The stride counts what was asked for, before the cap.
    playerStride = static_cast<std::int32_t>(static_cast<std::uint32_t>(playerStride) +
                                             static_cast<std::uint32_t>(speed));
    if (speed >= 0xB000) speed = kLargestMove;

    const std::int64_t dx = (static_cast<std::int64_t>(speed) * cosineByDegree[angle] + 32768) >> 16;
    const std::int64_t dy = -((static_cast<std::int64_t>(speed) * sineByDegree[angle] + 32768) >> 16);
    const auto newX = static_cast<std::int32_t>(player.posX + dx);
    const auto newY = static_cast<std::int32_t>(player.posY + dy);

    // Along a wall the blocked part of the move is dropped, x kept first.
    if (PlayerFits(newX, newY)) {
        player.posX = newX;
        player.posY = newY;
    } else if (PlayerFits(newX, player.posY)) {
        player.posX = newX;
    } else if (PlayerFits(player.posX, newY)) {
        player.posY = newY;
    }

    player.tileX = static_cast<std::uint16_t>(player.posX >> 16);
    player.tileY = static_cast<std::uint16_t>(player.posY >> 16);
    if (!TileInMap(player.tileX, player.tileY)) return;  // only a blank player record is off the map
    player.area = AreaOfCode(WallCode(player.tileX, player.tileY) & 0xFF);

    // The exit marker ends the episode once; later moves in the same frame
    // (a step and a walk together) must not start a second runner.
    if (ObjectCode(player.tileX, player.tileY) == kExitMarker && progress.victory == 0) {
        SpawnRunner();
        progress.victory = 1;
    }
}

namespace {

// The moving push-wall's block fills only part of the tile it is leaving:
// whether a box with these edges reaches into that part.
bool TouchesMovingBlock(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom) {
    const std::int32_t cornerX = movingWallX * kTileGlobal;
    const std::int32_t cornerY = movingWallY * kTileGlobal;
    const std::int32_t p = movingWallOffset;
    switch (movingWallDir) {
    case 0: return top <= cornerY + (63 - p) * 1024;     // north: the south part is free
    case 1: return right >= cornerX + p * 1024;          // east: the west part is free
    case 2: return bottom >= cornerY + p * 1024;         // south: the north part is free
    case 3: return left <= cornerX + (63 - p) * 1024;    // west: the east part is free
    default: return true;
    }
}

bool IsMovingBlockTile(int x, int y) {
    return x == movingWallX && y == movingWallY && tileMap[x][y] == 64;
}

}  // namespace

bool PlayerFits(std::int32_t x, std::int32_t y) {
    const std::int32_t left = x - kPlayerHalfSize;
    const std::int32_t right = x + kPlayerHalfSize;
    const std::int32_t top = y - kPlayerHalfSize;
    const std::int32_t bottom = y + kPlayerHalfSize;
    const int xl = left >> 16;
    const int xh = right >> 16;
    const int yl = top >> 16;
    const int yh = bottom >> 16;

    // The box never leaves the map: a map whose border is not walled still
    // keeps the player on it.
    if (!TileInMap(xl, yl) || !TileInMap(xh, yh)) return false;

    for (int tx = xl; tx <= xh; ++tx) {
        for (int ty = yl; ty <= yh; ++ty) {
            if (!CellIsBlockingCode(actorMap[tx][ty])) continue;
            if (IsMovingBlockTile(tx, ty) && !TouchesMovingBlock(left, right, top, bottom)) continue;
            return false;
        }
    }

    const ActorObject* player = playerObject;
    for (int tx = xl - 1; tx <= xh + 1; ++tx) {
        for (int ty = yl - 1; ty <= yh + 1; ++ty) {
            if (!TileInMap(tx, ty) || !CellHoldsActor(actorMap[tx][ty])) continue;
            const ActorObject* actor = CellActor(actorMap[tx][ty]);
            if (actor == player || (actor->actorFlags & kActorShootable) == 0) continue;
            if (std::llabs(std::int64_t{actor->posX} - x) <= kActorBlockDistance &&
                std::llabs(std::int64_t{actor->posY} - y) <= kActorBlockDistance) {
                return false;
            }
        }
    }
    return true;
}

// Victory spin ----------------------------------------------------------------------------

void VictorySpin(ActorObject* player) {
    constexpr int kFacing = 270;  // south, toward the runner
    if (player->angleDeg != kFacing) {
        const int turn = 3 * frameTics;
        if (player->angleDeg > kFacing) {
            player->angleDeg = static_cast<std::int16_t>(player->angleDeg - turn < kFacing ? kFacing
                                                                                          : player->angleDeg - turn);
        } else {
            player->angleDeg = static_cast<std::int16_t>(player->angleDeg + turn > kFacing ? kFacing
                                                                                          : player->angleDeg + turn);
        }
        return;
    }
    // Then back away north, five and a bit tiles beyond the tile's top edge.
    const std::int64_t stop = std::int64_t{player->tileY} * kTileGlobal - 0x53000;
    if (player->posY > stop) {
        const std::int64_t next = std::int64_t{player->posY} - std::int64_t{4096} * frameTics;
        player->posY = static_cast<std::int32_t>(next < stop ? stop : next);
    }
}
