// Raw file access for the data-file readers (see file_io.h).
#include "data/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace data_io {

int OpenForReading(const char* name) {
    return open(name, O_RDONLY | O_CLOEXEC);
}

void CloseFile(int& handle) {
    if (handle != -1) close(handle);
    handle = -1;
}

std::int64_t FileSizeOf(int handle) {
    struct stat status;
    if (fstat(handle, &status) != 0) return -1;
    return status.st_size;
}

bool ReadAt(int handle, std::int64_t offset, void* dest, std::size_t count) {
    if (offset < 0) return false;
    auto* out = static_cast<std::uint8_t*>(dest);
    while (count > 0) {
        const ssize_t got = pread(handle, out, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        offset += got;
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace data_io
