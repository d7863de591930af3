// Episode 1: the keep. Grey stone halls, a prison below, the warlord's
// tower at the top; the warlord drops the key to the gate where the episode
// ends.
#include "mkdata/maps/episodes.h"
#include "mkdata/maps/themes.h"

namespace stock::episodes {

using namespace design;
using namespace themes;
using codes::kEast;
using codes::kNorth;
using codes::kSouth;
using codes::kWest;

std::vector<LevelPlan> Episode1() {
    std::vector<LevelPlan> floors;

    // Floor 1: the gatehouse. The officer's quarters hold the gold key and,
    // behind a loose stone, the way to a forgotten lift.
    floors.push_back({
        "Gatehouse", &kKeep, kNorth, {},
        {
            "########################################",
            "#################$...$##################",
            "#################.1.1.##################",
            "#######EEEE######f...$##################",
            "####.##E..Z########P####################",
            "####......E##$...........C####EEEEE#####",
            "####.##EEEE##.........r...####E...E#####",
            "####P########......*......####E...X#####",
            "##y........##...TT...TT...####E...E#####",
            "##.......k.##5............####EELEE#####",
            "##.R.......##.............##y........y##",
            "##...TT....##...TT...TT...##.r........##",
            "##......r..##......*......##....*.....##",
            "##.?...f...##.r.......R...##....C...5.##",
            "##.........##.............##..........##",
            "######+############+############[#######",
            "##.>......h.........................<.##",
            "##.........*..............*...........##",
            "######+############+############+#######",
            "##u........##$............##OO......OO##",
            "##......r..##.............##O........O##",
            "##u........##..o.......o..##..r.......##",
            "##....T.f..##.............##.......F..##",
            "##u........##......*......##..........##",
            "##..R....5.##.............##.....A....##",
            "##........a##..o.......o..##Oa......aO##",
            "#############......@......##############",
            "#############p...........p##############",
            "########################################",
        },
        {},
    });

    return floors;
}

}  // namespace stock::episodes
