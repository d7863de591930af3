// The stock set's 87 sound effects for the FM chip and the tone device.
//
// An FM effect is an instrument on channel 0 and one note byte per 1/140 s
// step (the low 8 bits of the frequency number, in one block for the whole
// effect; 0 is a rest). The effects are written in a small step notation,
// tokens separated by spaces, durations in steps:
//   C5*4         the note C5 for four steps
//   .*3          a rest of three steps (the key goes off)
//   C5>G6*20     a glide from C5 to G6 over twenty steps
//   A3~A5*16     noise: a random pitch between A3 and A5 on every step
//   (G5*2 .*1)x3 the group three times
// The tone device's rendition carries the same steps as speaker timer values.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "writers/content.h"

namespace stock {

constexpr int kEffectCount = 87;

// One frequency in millihertz per step of the notation (0 = rest); noise
// draws from a generator seeded with seed. A malformed text is a fault of
// the effect tables and stops the builder with a message.
std::vector<std::int64_t> ParseEffectSteps(std::string_view text, std::uint32_t seed);

// The FM renditions, effect 0..86.
std::array<bk::FMEffect, kEffectCount> BuildFmEffects();

// The tone-device renditions: the same priority and steps, one byte per step:
// 0 silence, else the speaker timer's divisor / 60 (1193182 / (60 x byte) Hz).
std::array<bk::ToneEffect, kEffectCount> BuildToneEffects(const std::array<bk::FMEffect, kEffectCount>& fm);

}  // namespace stock
