// A route of the demo player: the waypoints and actions it works through in
// order. Demo routes, the floors' walkthroughs and the boss hunts are written
// in these steps; the autopilot (mkdata/demos/autopilot.h) walks them.
#pragma once

#include <cstdint>

namespace stock {

struct RouteStep {
    enum class Op : std::uint8_t {
        go,    // walk to the centre of tile (a, b)
        run,   // the same, running
        face,  // turn to a degrees
        wait,  // stand a frames (fighting whatever comes)
        push,  // push the secret wall (or the switch) at tile (a, b), standing beside it
        open,  // open the door at tile (a, b) without going through
    };
    Op op;
    int a = 0, b = 0;
};

}  // namespace stock
