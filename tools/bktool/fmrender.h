// FM effects and music played through the game's FM chip emulator into
// 16-bit mono samples, for people to listen to. The chip runs at the
// game's clock; effects step 140 times and music ticks 700 times a second,
// as in the game's music hook.
#pragma once

#include <cstdint>
#include <vector>

#include "writers/content.h"

namespace bktool {

constexpr int kRenderRate = 22050;

// Creates the emulator's one chip on first use.
std::vector<std::int16_t> RenderFMEffect(const bk::FMEffect& effect);
// One pass through the track's events (at most ten minutes) and a second of
// release after it.
std::vector<std::int16_t> RenderMusic(const bk::MusicTrack& track);

}  // namespace bktool
