// Raw file access (see file_io.h).
#include "data/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace data_io {

namespace {

void SetReason(std::string* why, const char* text) {
    if (why != nullptr) *why = text;
}

void SetSystemReason(std::string* why, int error) { SetReason(why, std::strerror(error)); }

// A single write may take only part of the bytes, so the loop moves on by what was taken: of 10000
// bytes with 4096 written, 5904 remain. A count of zero succeeds without a write.
bool WriteAll(int handle, const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t put = write(handle, bytes, count);
        if (put < 0 && errno == EINTR) continue;
        // A write that returns 0 also ends the loop, since retrying might never finish; errno may
        // then hold no error.
        if (put <= 0) return false;
        bytes += put;
        count -= static_cast<std::size_t>(put);
    }
    return true;
}

void (*beforeRename)(const char* temporary) = nullptr;

}  // namespace

void SetBeforeRenameHook(void (*hook)(const char* temporary)) { beforeRename = hook; }

int OpenForReading(const char* name, std::string* why) {
    // O_NONBLOCK only matters for what is not a regular file (a pipe would
    // otherwise wait for a writer); such a file is refused just below.
    const int handle = open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (handle == -1) {
        // Building the reason text may change errno, so it is saved first and put back for the
        // caller.
        const int error = errno;
        SetSystemReason(why, error);
        errno = error;
        return -1;
    }
    struct stat status;
    if (fstat(handle, &status) != 0) {
        const int error = errno;
        SetSystemReason(why, error);
        close(handle);
        errno = error;
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        const bool directory = S_ISDIR(status.st_mode);
        SetReason(why, directory ? "is a directory" : "not a regular file");
        close(handle);
        errno = directory ? EISDIR : EINVAL;
        return -1;
    }
    return handle;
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
        // Zero means the file ended before count bytes arrived. That is a failure too, though dest
        // may already be partly filled.
        if (got <= 0) return false;
        out += got;
        offset += got;
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

bool ReplaceFile(const char* name, const void* bytes, std::size_t count, std::string* why) {
    // The temporary file sits beside the target so the rename never crosses
    // a file system; mkstemp picks a name nothing else uses.
    std::string temporary = std::string(name) + ".XXXXXX";
    // mkstemp overwrites the six X characters in place, so from here on temporary holds the real
    // name for the rename and the unlink.
    const int handle = mkstemp(temporary.data());
    if (handle == -1) {
        SetSystemReason(why, errno);
        return false;
    }
    mode_t mode = 0644;
    struct stat old;
    // The mask drops the file-type bits: 0100640 becomes 0640. Setting the mode is needed because
    // mkstemp creates the file as 0600.
    if (stat(name, &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;

    int error = 0;
    if (fchmod(handle, mode) != 0) error = errno;
    // Cleared so that a write returning 0 is reported as EIO and not as some older error.
    errno = 0;
    if (error == 0 && !WriteAll(handle, static_cast<const std::uint8_t*>(bytes), count)) {
        error = errno != 0 ? errno : EIO;
    }
    if (error == 0 && fsync(handle) != 0) error = errno;
    // The handle is closed even after a failure, but an earlier error stays the one reported.
    if (close(handle) != 0 && error == 0) error = errno;
    if (error == 0 && beforeRename != nullptr) beforeRename(temporary.c_str());
    if (error == 0 && rename(temporary.c_str(), name) != 0) error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        SetSystemReason(why, error);
        return false;
    }
    return true;
}

}  // namespace data_io
