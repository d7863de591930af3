// The victory runner's spawn. See the header for why it lives here for now.
#include "world/playerlinks.h"

#include "world/spawn.h"
#include "world/world.h"

void SpawnVictoryRunner() {
    const ActorObject& player = *playerObject;
    // The tile south of the player; a marker on the map's last row (a map
    // without its border wall) keeps the runner on the player's own tile.
    const int tileY = player.tileY + 1 < kMapSize ? player.tileY + 1 : player.tileY;
    ActorObject* runner = SpawnActorAt(player.tileX, tileY, runnerRun1);
    runner->posX = player.posX;
    runner->posY = player.posY;
    runner->actorKind = ActorKind::runner;
    runner->scratch1 = 6;
    runner->heading = north;
}
