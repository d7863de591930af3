// Episode 5.
#include "mkdata/maps/episodes.h"
#include "mkdata/maps/themes.h"

namespace stock::episodes {

// Returns no plans, so BuildMaps puts nothing in slots 40 to 49.
std::vector<design::LevelPlan> Episode5() { return {}; }

}  // namespace stock::episodes
