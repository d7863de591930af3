// Listening copies of the stock set's digitized sounds: one WAV file each
// (8-bit mono at 7042 Hz, exactly the samples the page file holds), so that
// people can hear the set without the game. The data-set builder calls it on
// request.
#pragma once

#include <string>

#include "mkdata/audio/audio.h"

namespace stock {

// Writes directory/digitized_NN.wav for every digitized sound NN; throws
// std::runtime_error when a file cannot be written.
void WriteAudioPreviews(const AudioSet& audio, const std::string& directory);

}  // namespace stock
