// Level set-up from the data files: loads the current episode's floor from
// the map file, builds the world from it and loads the level's sounds.
//
// Called by the game loop at every level start, by demo playback and by the
// saved-game reader. The building itself is BuildLevelFromPlanes
// (world/world.h), which works on whatever planes are loaded.
#pragma once

// Expands map episode * 10 + floorIndex into mapPlanes; afterwards currentMap
// holds the floor within the episode. Ends the program for a floor the map
// file does not have.
void LoadLevelPlanes();

void BuildLevel();
