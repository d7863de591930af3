// The demo walker's account of its routes, for tests that replay the demos
// through the game and compare. BuildDemos (mkdata/maps/maps.h) makes the
// chunks themselves.
#pragma once

#include <cstdint>
#include <vector>

#include "writers/content.h"

namespace stock {

// Where the walker had the player after one frame: position (16.16) and
// facing in degrees.
struct DemoPose {
    std::int32_t x = 0, y = 0;
    int angle = 0;
};

// The poses after each frame of demo n (0..3), in frame order.
std::vector<DemoPose> DemoPoses(const bk::MapSet& maps, int demo);

}  // namespace stock
