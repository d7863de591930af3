// The stock set's 50 digitized sounds (the page file's sound pages), in the
// order of the digitized indices the game's sound map uses: voices of every
// enemy kind, gunshots, doors, push-walls, switches and the like.
#pragma once

#include <vector>

#include "writers/content.h"

namespace stock {

constexpr int kDigitizedSoundCount = 50;

// Index i of the result is digitized sound i: 8-bit unsigned, 7042 Hz.
std::vector<bk::DigitizedSound> BuildDigitizedSounds();

}  // namespace stock
