// Episode 2.
#include "mkdata/maps/episodes.h"
#include "mkdata/maps/themes.h"

namespace stock::episodes {

// Returns no plans, so BuildMaps puts nothing in slots 10 to 19.
std::vector<design::LevelPlan> Episode2() { return {}; }

}  // namespace stock::episodes
