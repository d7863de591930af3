// The level checker: tells whether a map can be played through.
//
// It reads the three planes the way the level set-up does and reports, as
// plain sentences naming the tile, everything that would make a level
// broken or unfair: codes the game does not know, doors without frames,
// a missing or doubled player start, more than 64 doors or 999 statics, an
// exit that cannot be reached from the start, a locked door whose key lies
// only behind it, a push-wall that cannot move, a patrol that walks into a
// wall, pickups and enemies nobody can reach, and a floor without enemies,
// treasure, food, ammunition, keys or a secret.
//
// Reachability is a flood fill from the player start through floor tiles
// and doors, collecting keys (from the floor, from tables, from the bosses
// that drop one) and opening the doors they fit, then pushing push-walls
// one at a time from where the player stands. The exits must be reachable
// without any push-wall; the secret exit may need them.
//
// The stock data test runs it on all 60 maps; the data-set builder can too.
#pragma once

#include <string>
#include <vector>

#include "writers/content.h"

namespace stock {

// What a floor must offer, by its place in the episode.
struct LevelRules {
    bool normalExit = true;   // an exit switch reachable from the start
    bool secretExit = false;  // a secret exit switch (the floor before the secret floor's return)
    bool bossFloor = false;   // a boss; the episode ends by its death replay or the exit marker
    bool provisions = true;   // enemies for every difficulty, treasure, food, ammunition, keys, a secret
};

// Floors 0..7 and 9 end at an exit switch, floor 8 is the boss floor, and
// the floor before the episode's return floor holds the secret exit.
LevelRules RulesForFloor(int episode, int floor);

// Every fault found, one sentence each; empty for a sound level.
std::vector<std::string> CheckLevel(const bk::MapLevel& level, const LevelRules& rules);

}  // namespace stock
