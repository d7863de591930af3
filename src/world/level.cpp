// The load side of level set-up, kept apart from the building so that the
// world can be built and tested from planes filled in memory.
#include "world/level.h"

#include "base/quit.h"
#include "data/audiofile.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "sound/soundmanager.h"
#include "world/world.h"

void LoadLevelPlanes() {
    // Episode and floor may come from a saved game, so the map number is
    // checked before the map reader is asked for it.
    const int map = progress.episode * 10 + progress.floorIndex;
    if (progress.episode < 0 || progress.floorIndex < 0 || progress.floorIndex > 9 || map >= kNumMaps ||
        mapHeaders[map] == nullptr) {
        Quit("BuildLevel: gamemaps.%s has no level %i", dataExtension, map);
    }
    CA_LoadMapPlanes(map);
    currentMap -= 10 * progress.episode;
}

void BuildLevel() {
    LoadLevelPlanes();
    BuildLevelFromPlanes();
    CA_LoadSoundsForMode(soundMode);
}
