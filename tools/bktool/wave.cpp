// WAV files.
#include "bktool/wave.h"

#include <algorithm>

#include "bktool/files.h"
#include "data/file_io.h"

namespace bktool {

namespace {

bk::Bytes WavHeader(std::uint32_t dataBytes, int rate, int bitsPerSample) {
    const std::uint32_t bytesPerSample = static_cast<std::uint32_t>(bitsPerSample / 8);
    bk::Bytes out;
    bk::PutText(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 4 bytes of "WAVE", 24 of format chunk
    // and 8 of data chunk header make 36.
    bk::PutU32(out, 36 + dataBytes);
    bk::PutText(out, "WAVEfmt ");
    bk::PutU32(out, 16);
    bk::PutU16(out, 1);  // PCM
    bk::PutU16(out, 1);  // mono
    bk::PutU32(out, static_cast<std::uint32_t>(rate));
    bk::PutU32(out, static_cast<std::uint32_t>(rate) * bytesPerSample);
    // The size of one frame across all channels, which for mono is just one sample.
    bk::PutU16(out, static_cast<std::uint16_t>(bytesPerSample));
    bk::PutU16(out, static_cast<std::uint16_t>(bitsPerSample));
    bk::PutText(out, "data");
    bk::PutU32(out, dataBytes);
    return out;
}

}  // namespace

bk::Bytes EncodeWav8(const std::vector<std::uint8_t>& samples, int rate) {
    bk::Bytes out = WavHeader(static_cast<std::uint32_t>(samples.size()), rate, 8);
    out.insert(out.end(), samples.begin(), samples.end());
    // The header's data size was taken from the sample count, so DecodeWav8 does not return the
    // pad byte as a sample.
    if (samples.size() & 1) out.push_back(0);  // chunks are padded to even length
    return out;
}

// Two bytes a sample keep the data even, so no padding is needed. The cast keeps the bit pattern:
// -1 is stored as 0xffff.
bk::Bytes EncodeWav16(const std::vector<std::int16_t>& samples, int rate) {
    bk::Bytes out = WavHeader(static_cast<std::uint32_t>(2 * samples.size()), rate, 16);
    for (std::int16_t s : samples) bk::PutU16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::vector<std::uint8_t> DecodeWav8(const bk::Bytes& bytes, const std::string& name, int rate) {
    using data_io::U16At;
    using data_io::U32At;
    // Does no bounds check; the caller must first make sure that four bytes exist at `at`.
    auto tagAt = [&](std::size_t at, const char* tag) { return std::equal(tag, tag + 4, bytes.begin() + at); };
    if (bytes.size() < 12 || !tagAt(0, "RIFF") || !tagAt(8, "WAVE")) throw Fault(name, "not a WAV file");
    bool formatSeen = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = U32At(&bytes[at + 4]);
        const std::size_t body = at + 8;
        // Subtracting from the file size, rather than adding to `body`, cannot overflow, since the
        // loop condition keeps `body` within the file.
        if (size > bytes.size() - body) throw Fault(name, "a chunk runs past the end of the file");
        if (tagAt(at, "fmt ")) {
            // The fields read below end at byte 16 of the chunk; longer format chunks are accepted
            // and their extra bytes ignored.
            if (size < 16) throw Fault(name, "the format chunk is too short");
            const std::uint16_t encoding = U16At(&bytes[body]), channels = U16At(&bytes[body + 2]);
            const std::uint32_t samplesPerSecond = U32At(&bytes[body + 4]);
            const std::uint16_t bits = U16At(&bytes[body + 14]);
            if (encoding != 1 || channels != 1 || bits != 8 || samplesPerSecond != static_cast<std::uint32_t>(rate))
                throw Fault(name, "a digitized sound must be uncompressed 8-bit mono at " + std::to_string(rate) +
                                      " samples per second");
            formatSeen = true;
        } else if (tagAt(at, "data")) {
            // Insisting on this order means that samples are returned only once their format has
            // been checked.
            if (!formatSeen) throw Fault(name, "the samples come before their format");
            return std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(body + size));
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte: a 5-byte chunk
        // at 12 puts the next at 20 + 5 + 1 = 26.
        at = body + size + (size & 1);
    }
    throw Fault(name, "no samples (the data chunk is missing)");
}

}  // namespace bktool
