// The stock data set's levels and demos.
//
// Sixty levels, ten per episode (floors 0..7 ordinary, 8 the boss floor,
// 9 the secret floor), drawn as room sketches and placed by the level-design
// layer in maps/; the four attract-mode demos are scripted walks through
// stock floors, made in demos/. The builder (mkdata) writes both into the
// map file and the graphics file; tests read them back.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "writers/content.h"

namespace stock {

// All 60 levels, indexed by episode * 10 + floor. Deterministic.
bk::MapSet BuildMaps();

}  // namespace stock
