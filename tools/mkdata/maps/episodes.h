// The level plans of the six episodes, ten floors each (floor 8 the boss
// floor, floor 9 the secret floor), one source file per episode.
#pragma once

#include <vector>

#include "mkdata/maps/design.h"

namespace stock::episodes {

std::vector<design::LevelPlan> Episode1();  // the keep
std::vector<design::LevelPlan> Episode2();
std::vector<design::LevelPlan> Episode3();
std::vector<design::LevelPlan> Episode4();
std::vector<design::LevelPlan> Episode5();
std::vector<design::LevelPlan> Episode6();

// All six, indexed [episode][floor].
const std::vector<std::vector<design::LevelPlan>>& AllEpisodes();

}  // namespace stock::episodes
