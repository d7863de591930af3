// The stock data set's sound: digitized effects, tone-device and FM effects,
// and the music tracks, all generated in code.
//
// BuildAudio is the one entry point; the data-set builder hands its records
// to the writers (the page file takes the digitized sounds, the audio file
// the effects and the music).
#pragma once

#include <array>
#include <vector>

#include "writers/content.h"

namespace stock {

struct AudioSet {
    std::array<bk::ToneEffect, 87> tone;
    std::array<bk::FMEffect, 87> fm;
    std::vector<bk::MusicTrack> music;          // track n is audio chunk 261 + n; at least 27
    std::vector<bk::DigitizedSound> digitized;  // digitized index 0..49 (the sound map's indices)
};

// Builds the whole set, the same bytes on every run.
AudioSet BuildAudio();

}  // namespace stock
