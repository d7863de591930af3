// File access of the toolkit.
#include "bktool/files.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "data/file_io.h"

namespace bktool {

// Opens, measures and reads in one go; each way out closes the handle first, and each failure
// becomes a Fault with the path.
bk::Bytes ReadInputFile(const std::string& path) {
    std::string why;
    int handle = data_io::OpenForReading(path.c_str(), &why);
    if (handle < 0) throw Fault(path, "cannot be read (" + why + ")");
    const std::int64_t size = data_io::FileSizeOf(handle);
    // The sign is tested before the cast, which would turn -1 into a huge size. The limit applies
    // before memory is taken.
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxInputBytes) {
        data_io::CloseFile(handle);
        throw Fault(path, size < 0 ? "its size cannot be taken" : "larger than any file of a data set");
    }
    bk::Bytes bytes(static_cast<std::size_t>(size));
    // An empty file counts as read without a call, as there are no bytes to fetch.
    const bool read = bytes.empty() || data_io::ReadAt(handle, 0, bytes.data(), bytes.size());
    data_io::CloseFile(handle);
    if (!read) throw Fault(path, "cannot be read whole");
    return bytes;
}

bool InputExists(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts, while a directory does not.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void WriteOutputFile(const std::string& path, const bk::Bytes& bytes) {
    std::string why;
    if (!data_io::ReplaceFile(path.c_str(), bytes.data(), bytes.size(), &why))
        throw Fault(path, "cannot be written (" + why + ")");
}

void WriteOutputFile(const std::string& path, const std::string& text) {
    WriteOutputFile(path, bk::Bytes(text.begin(), text.end()));
}

void MakeDirectory(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // A directory that already exists is no fault; anything else at that path is.
    if (error || !std::filesystem::is_directory(path, error))
        throw Fault(path, "cannot be made a directory (" + error.message() + ")");
}

}  // namespace bktool
