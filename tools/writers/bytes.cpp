// Little-endian byte building and file output for the writers.
#include "writers/bytes.h"

#include <fstream>
#include <stdexcept>

namespace bk {

// Builds byte vectors field by field, low byte first, and writes them out as whole files. The Put
// functions append, so the order of calls is the layout of the record. The Set functions patch
// fields that were appended earlier.
void PutU8(Bytes& out, std::uint8_t value) { out.push_back(value); }

void PutU16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU24(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
}

void PutU32(Bytes& out, std::uint32_t value) {
    // The low half goes first to keep the order across all four bytes: 0x12345678 becomes 78 56 34
    // 12.
    PutU16(out, static_cast<std::uint16_t>(value));
    PutU16(out, static_cast<std::uint16_t>(value >> 16));
}

void PutBytes(Bytes& out, const Bytes& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

void PutText(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

void SetU16(Bytes& out, std::size_t at, std::uint16_t value) {
    // The higher index is written first through at(), so a field reaching past the end throws
    // before either byte changes.
    out.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
    out[at] = static_cast<std::uint8_t>(value);
}

void SetU32(Bytes& out, std::size_t at, std::uint32_t value) {
    // Upper half first, for the same reason: a range error leaves the whole field as it was.
    SetU16(out, at + 2, static_cast<std::uint16_t>(value >> 16));
    SetU16(out, at, static_cast<std::uint16_t>(value));
}

std::string DataFilePath(const std::string& directory, const std::string& base,
                         const std::string& extension) {
    return directory + "/" + base + extension;
}

void WriteBytesFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one test covers it as well
    // as a failed write.
    if (!file) throw std::runtime_error("cannot write " + path);
}

void WriteBytesFile(const std::string& path, const std::string& bytes) {
    WriteBytesFile(path, Bytes(bytes.begin(), bytes.end()));
}

}  // namespace bk
