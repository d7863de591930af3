// Builds the 60 stock levels from their plans.
#include "mkdata/maps/maps.h"

#include "mkdata/maps/episodes.h"

namespace stock {

namespace episodes {

// Collects the six episodes' plans on the first call and returns that same table afterwards;
// BuildMaps turns its plans into levels.
const std::vector<std::vector<design::LevelPlan>>& AllEpisodes() {
    static const std::vector<std::vector<design::LevelPlan>> all = {
        Episode1(), Episode2(), Episode3(), Episode4(), Episode5(), Episode6(),
    };
    return all;
}

}  // namespace episodes

bk::MapSet BuildMaps() {
    bk::MapSet set;
    const auto& all = episodes::AllEpisodes();
    for (std::size_t e = 0; e < all.size() && e < 6; ++e) {
        // Episode index 2, floor 8 fills slot 28; stopping at ten floors keeps an episode out of
        // the next one's slots.
        for (std::size_t f = 0; f < all[e].size() && f < 10; ++f) set[e * 10 + f] = design::BuildPlannedLevel(all[e][f]);
    }
    return set;
}

}  // namespace stock
