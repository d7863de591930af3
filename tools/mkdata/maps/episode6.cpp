// Episode 6.
#include "mkdata/maps/episodes.h"
#include "mkdata/maps/themes.h"

namespace stock::episodes {

// Returns no plans, so BuildMaps puts nothing in slots 50 to 59.
std::vector<design::LevelPlan> Episode6() { return {}; }

}  // namespace stock::episodes
