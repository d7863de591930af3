// WAV files: 8-bit unsigned mono for digitized sounds (written and read),
// 16-bit signed mono for what the FM chip renders (written only).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "writers/bytes.h"

namespace bktool {

bk::Bytes EncodeWav8(const std::vector<std::uint8_t>& samples, int rate);
bk::Bytes EncodeWav16(const std::vector<std::int16_t>& samples, int rate);

// The samples of an uncompressed 8-bit mono WAV file at `rate` samples per
// second; anything else is a fault naming `name`. Chunks other than "fmt "
// and "data" are skipped.
std::vector<std::uint8_t> DecodeWav8(const bk::Bytes& bytes, const std::string& name, int rate);

}  // namespace bktool
