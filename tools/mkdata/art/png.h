// A small PNG encoder for the art previews: 8-bit RGB, one IDAT chunk whose
// zlib stream uses stored (uncompressed) blocks. No external library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stock::art {

// rgb holds width * height * 3 bytes, row by row. Returns the PNG file bytes.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb);
// Writes the bytes to a file; false when the file cannot be written.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace stock::art
