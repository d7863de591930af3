// Episode 4.
#include "mkdata/maps/episodes.h"
#include "mkdata/maps/themes.h"

namespace stock::episodes {

// Returns no plans, so BuildMaps puts nothing in slots 30 to 39.
std::vector<design::LevelPlan> Episode4() { return {}; }

}  // namespace stock::episodes
