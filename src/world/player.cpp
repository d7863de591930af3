// Player placement. Called by level set-up for the player-start codes.
#include "world/player.h"

#include "world/world.h"

void PlacePlayer(int x, int y, int facing) {
    ActorObject& player = *playerObject;
    player.tileX = static_cast<std::uint16_t>(x);
    player.tileY = static_cast<std::uint16_t>(y);
    player.actorKind = ActorKind::player;
    player.awake = 1;
    player.currentState = StateOf(playerWalking);
    player.posX = TileCentre(x);
    player.posY = TileCentre(y);
    int angle = (1 - facing) * 90;
    if (angle < 0) angle += 360;
    player.angleDeg = static_cast<std::int16_t>(angle);
    player.actorFlags = kActorNeverMarked;

    // Settle the player where it stands, as a move of length 0 does: its tile
    // from its position and its area from the low byte of the floor code.
    player.tileX = static_cast<std::uint16_t>(player.posX >> 16);
    player.tileY = static_cast<std::uint16_t>(player.posY >> 16);
    player.area = static_cast<std::uint8_t>((WallCode(x, y) & 0xFF) - kFirstAreaCode);
    MarkPlayerArea();
}
