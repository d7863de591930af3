// PNG encoding of the art previews, through libpng: 8-bit RGB, rows
// unfiltered and stored without compression, so that a preview is quick to
// write and its bytes follow from its pixels alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stock::art {

// rgb holds width * height * 3 bytes, row by row. Returns the PNG file bytes
// (empty if libpng refuses the image).
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb);
// Writes the bytes to a file; false when the file cannot be written.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace stock::art
