// Little-endian byte building and file output shared by the writers.
//
// Usage:
//   bk::Bytes out;
//   bk::PutU16(out, 64);
//   bk::PutU32(out, offset);
//   bk::WriteBytesFile(bk::DataFilePath(dir, "vswap.", "bk6"), out);
//
// Writers report content the format cannot hold, and files that cannot be
// written, by throwing: they are tools, not the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bk {

using Bytes = std::vector<std::uint8_t>;

void PutU8(Bytes& out, std::uint8_t value);
void PutU16(Bytes& out, std::uint16_t value);
void PutU24(Bytes& out, std::uint32_t value);  // low 24 bits
void PutU32(Bytes& out, std::uint32_t value);
void PutBytes(Bytes& out, const Bytes& bytes);
void PutText(Bytes& out, const std::string& text);  // the characters, no terminator

// Overwrite a field already in `out` (for offsets known only later).
void SetU16(Bytes& out, std::size_t at, std::uint16_t value);
void SetU32(Bytes& out, std::size_t at, std::uint32_t value);

// directory + "/" + base + extension, e.g. ("d", "vswap.", "bk6") -> "d/vswap.bk6".
std::string DataFilePath(const std::string& directory, const std::string& base,
                         const std::string& extension);

// Writes the bytes as the whole file; throws std::runtime_error on failure.
void WriteBytesFile(const std::string& path, const Bytes& bytes);
void WriteBytesFile(const std::string& path, const std::string& bytes);

}  // namespace bk
