// Raw file access shared by everything that reads or writes a file: open by
// name, read an exact number of bytes at an offset, take a file's size,
// close, and replace a file whole.
//
// Every file is untrusted. Opening never blocks (a named pipe in a file's
// place cannot stall the game) and accepts only regular files; every read
// either delivers all the bytes asked for or reports failure, so a reader
// never works on a half-filled buffer; a file is written beside the old one
// and renamed over it only once it is whole and flushed, so a failed or
// interrupted write never loses what was there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace data_io {

// A read-only handle, or -1 when the file cannot be opened or is not a
// regular file. `why`, when given, receives the reason on failure: the
// system's error text, or "is a directory" / "not a regular file". errno
// then tells the fault too (EISDIR or EINVAL for those two), so a caller can
// tell a missing file (ENOENT) from one it must report.
int OpenForReading(const char* name, std::string* why = nullptr);
void CloseFile(int& handle);  // sets the handle to -1; does nothing for -1

// Size in bytes, or -1 when it cannot be taken.
std::int64_t FileSizeOf(int handle);

// True when exactly `count` bytes were read from `offset` on.
bool ReadAt(int handle, std::int64_t offset, void* dest, std::size_t count);

// Makes `bytes` the whole content of the file `name` (permission 0644 for a
// new file; an existing file's permission is kept). The bytes go to a
// temporary file in the same directory, are flushed to disk and then renamed
// over `name`. On failure the old file is untouched, the temporary file is
// gone, false is returned and `why` (when given) holds the reason.
bool ReplaceFile(const char* name, const void* bytes, std::size_t count,
                 std::string* why = nullptr);

// Test seam: runs inside ReplaceFile once the temporary file is whole and
// flushed, just before the rename (a test ends the process there to see that
// the old file survives). Null, the default, runs nothing.
void SetBeforeRenameHook(void (*hook)(const char* temporary));

inline std::uint16_t U16At(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t U32At(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int16_t S16At(const std::uint8_t* p) { return static_cast<std::int16_t>(U16At(p)); }

}  // namespace data_io
