// Listening copies of the stock set's sound, as WAV files, so that people
// can hear the set without the game:
//   digitized_NN.wav  the digitized sounds, exactly the samples the page file
//                     holds (8-bit mono at 7042 Hz);
//   fm_NN.wav         the FM effects and
//   music_NN.wav      one loop of each track (and two seconds of its return),
//                     both played through the game's FM chip the way the
//                     sound manager plays them (16-bit mono).
// The data-set builder calls it on request.
#pragma once

#include <string>

#include "mkdata/audio/audio.h"

namespace stock {

// The FM renderings use FM chip 0 at its rate, creating it at the game's
// default 11025 Hz when there is none, and reset it afterwards. Throws
// std::runtime_error when a file cannot be written.
void WriteAudioPreviews(const AudioSet& audio, const std::string& directory);

}  // namespace stock
