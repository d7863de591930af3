// Raw file access shared by the data-file readers: open by name, read an
// exact number of bytes at an offset, take a file's size, close. Every read
// either delivers all the bytes asked for or reports failure, so a reader
// never works on a half-filled buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace data_io {

// A read-only handle, or -1 when the file cannot be opened.
int OpenForReading(const char* name);
void CloseFile(int& handle);  // sets the handle to -1; does nothing for -1

// Size in bytes, or -1 when it cannot be taken.
std::int64_t FileSizeOf(int handle);

// True when exactly `count` bytes were read from `offset` on.
bool ReadAt(int handle, std::int64_t offset, void* dest, std::size_t count);

inline std::uint16_t U16At(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t U32At(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int16_t S16At(const std::uint8_t* p) { return static_cast<std::int16_t>(U16At(p)); }

}  // namespace data_io
