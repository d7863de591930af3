// Push-wall movement. The block crosses a tile every 128 tics (its offset
// counts 0..63 over that time); it holds the tile it is entering in both grids
// as code 64 in tileMap and its own code in actorMap, so nothing walks into
// it and the ray caster knows to draw it part-way.
#include "world/pushwall.h"

#include "frame/playloop.h"
#include "sound/soundmanager.h"
#include "world/world.h"

std::uint16_t movingWallTimer = 0;
std::uint16_t movingWallOffset = 0;
std::uint16_t movingWallX = 0;
std::uint16_t movingWallY = 0;
std::uint8_t movingWallDir = 0;
std::uint8_t movingWallCode = 0;

namespace {

constexpr int kNoWaySound = 6;
constexpr int kPushWallSound = 46;
constexpr std::uint8_t kMovingBlockTile = 64;
constexpr std::int32_t kPlayerHalfSize = 0x5800;
constexpr int kTicsPerTile = 128;

// Off the map counts as blocked, so a block at the edge stays put.
bool CellFree(int x, int y) { return TileInMap(x, y) && actorMap[x][y] == kEmptyCell; }

bool PlayerBoxCovers(int x, int y) {
    const ActorObject& player = *playerObject;
    return x >= (player.posX - kPlayerHalfSize) >> 16 && x <= (player.posX + kPlayerHalfSize) >> 16 &&
           y >= (player.posY - kPlayerHalfSize) >> 16 && y <= (player.posY + kPlayerHalfSize) >> 16;
}

std::uint16_t PlayerAreaCode() { return static_cast<std::uint16_t>(playerObject->area + kFirstAreaCode); }

}  // namespace

void ResetPushWall() {
    movingWallTimer = 0;
    movingWallOffset = 0;
}

void StartPushWall(int x, int y, int dir) {
    if (movingWallTimer != 0 || !TileInMap(x, y) || dir < 0 || dir > 3 || tileMap[x][y] == 0) return;
    const int nextX = x + kPushStepX[dir];
    const int nextY = y + kPushStepY[dir];
    if (!CellFree(nextX, nextY)) {
        SD_PlaySound(kNoWaySound);
        ShowViewMessage("Wrong way, Wally.");
        return;
    }

    const std::uint8_t code = tileMap[x][y];
    progress.secretsFound += 1;
    movingWallDir = static_cast<std::uint8_t>(dir);
    movingWallCode = code;
    tileMap[x][y] = kMovingBlockTile;
    tileMap[nextX][nextY] = kMovingBlockTile;
    movingWallTimer = 1;
    movingWallOffset = 0;
    movingWallX = static_cast<std::uint16_t>(x);
    movingWallY = static_cast<std::uint16_t>(y);
    actorMap[nextX][nextY] = code;  // the tile it leaves keeps its code until it is clear
    SetObjectCode(x, y, 0);
    // The opened tile joins the player's area.
    SetWallCode(x, y, WallCode(playerObject->tileX, playerObject->tileY));
    SD_PlaySound(kPushWallSound);
    ShowViewMessage("You found a Pushwall!");
}

void AdvancePushWall() {
    if (movingWallTimer == 0) return;
    const int old = movingWallTimer;
    movingWallTimer = static_cast<std::uint16_t>(movingWallTimer + frameTics);

    if (old / kTicsPerTile != movingWallTimer / kTicsPerTile) {
        // The block has left its tile.
        actorMap[movingWallX][movingWallY] = kEmptyCell;
        tileMap[movingWallX][movingWallY] = 0;
        SetWallCode(movingWallX, movingWallY, PlayerAreaCode());

        const int dx = kPushStepX[movingWallDir];
        const int dy = kPushStepY[movingWallDir];
        const int limit = levelPlainMode != 0 ? 2 * kTicsPerTile : 3 * kTicsPerTile;
        if (movingWallTimer >= limit) {
            tileMap[movingWallX + dx][movingWallY + dy] = movingWallCode;
            movingWallTimer = 0;
        } else {
            movingWallX = static_cast<std::uint16_t>(movingWallX + dx);
            movingWallY = static_cast<std::uint16_t>(movingWallY + dy);
            const int afterX = movingWallX + dx;
            const int afterY = movingWallY + dy;
            if (!CellFree(afterX, afterY) || PlayerBoxCovers(afterX, afterY)) {
                tileMap[movingWallX][movingWallY] = movingWallCode;
                movingWallTimer = 0;
            } else {
                tileMap[afterX][afterY] = kMovingBlockTile;
                actorMap[afterX][afterY] = movingWallCode;
            }
        }
    }
    movingWallOffset = static_cast<std::uint16_t>((movingWallTimer / 2) % 64);
}
