// WAV copies of the digitized sounds (see preview.h).
#include "mkdata/audio/preview.h"

#include <string>

#include "mkdata/audio/synth.h"
#include "writers/bytes.h"

namespace stock {
namespace {

// A canonical 44-byte PCM header followed by the 8-bit unsigned samples.
bk::Bytes WavFile(const std::vector<std::uint8_t>& samples) {
    const auto size = static_cast<std::uint32_t>(samples.size());
    bk::Bytes out;
    bk::PutText(out, "RIFF");
    bk::PutU32(out, 36 + size + (size & 1));
    bk::PutText(out, "WAVEfmt ");
    bk::PutU32(out, 16);
    bk::PutU16(out, 1);  // PCM
    bk::PutU16(out, 1);  // mono
    bk::PutU32(out, synth::kSampleRate);
    bk::PutU32(out, synth::kSampleRate);  // bytes per second
    bk::PutU16(out, 1);                   // block align
    bk::PutU16(out, 8);                   // bits per sample
    bk::PutText(out, "data");
    bk::PutU32(out, size);
    out.insert(out.end(), samples.begin(), samples.end());
    if (size & 1) out.push_back(128);  // chunks are padded to an even length
    return out;
}

}  // namespace

void WriteAudioPreviews(const AudioSet& audio, const std::string& directory) {
    for (std::size_t i = 0; i < audio.digitized.size(); ++i) {
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        bk::WriteBytesFile(directory + "/digitized_" + number + ".wav", WavFile(audio.digitized[i].samples));
    }
}

}  // namespace stock
