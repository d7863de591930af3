// Episode 3.
#include "mkdata/maps/episodes.h"
#include "mkdata/maps/themes.h"

namespace stock::episodes {

// Returns no plans, so BuildMaps puts nothing in slots 20 to 29.
std::vector<design::LevelPlan> Episode3() { return {}; }

}  // namespace stock::episodes
