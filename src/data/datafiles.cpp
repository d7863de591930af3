// What the three data-file readers share: their opening and closing as one,
// the read buffer and the file helpers CA_LoadFile, CA_OpenDataFile and
// CA_OpenFailed.
//
// Owns readBuffer. Start-up calls CA_OpenDataFiles, the shutdown
// CA_CloseDataFiles.
#include "data/datafiles.h"

#include "data/audiofile.h"
#include "data/graphicsfile.h"
#include "data/mapfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/quit.h"
#include "data/audiofile.h"
#include "data/file_io.h"
#include "data/graphicsfile.h"
#include "data/mapfile.h"

std::uint8_t readBuffer[kReadBufferSize];

namespace {

constexpr int kReasonBytes = 128;

}  // namespace

// Start-up and shutdown ------------------------------------------------------

void CA_OpenDataFiles() {
    CA_OpenMapFiles();
    CA_OpenGraphicsFiles();
    CA_OpenAudioFiles();
    currentMap = -1;
}

void CA_CloseDataFiles() {
    data_io::CloseFile(mapFileHandle);
    CA_CloseGraphicsFiles();
    CA_CloseAudioFiles();
}

// File helpers ----------------------------------------------------------------

bool CA_LoadFile(const char* name, std::uint8_t** buffer, std::int32_t* size, std::string* why,
                 std::int32_t maxBytes) {
    std::string reason;
    int file = data_io::OpenForReading(name, &reason);
    if (file < 0) {
        if (why != nullptr) *why = reason;
        return false;
    }
    // Sized before anything is allocated: a sparse or runaway file is refused
    // without being read.
    const std::int64_t length = data_io::FileSizeOf(file);
    const char* fault = nullptr;
    char tooLarge[64];
    if (length < 0) {
        fault = "its size cannot be taken";
    } else if (length == 0) {
        fault = "the file is empty";
    } else if (length > maxBytes) {
        std::snprintf(tooLarge, sizeof tooLarge, "larger than the %i bytes it may hold",
                      static_cast<int>(maxBytes));
        fault = tooLarge;
    }
    std::uint8_t* bytes = nullptr;
    if (fault == nullptr) {
        bytes = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(length)));
        if (bytes == nullptr) data_io::CloseFile(file);
        RequireMemory(bytes, "ca", __LINE__);
        if (!data_io::ReadAt(file, 0, bytes, static_cast<std::size_t>(length))) {
            std::free(bytes);
            fault = "the file cannot be read whole";
        }
    }
    data_io::CloseFile(file);
    if (fault != nullptr) {
        if (why != nullptr) *why = fault;
        return false;
    }
    *buffer = bytes;
    if (size != nullptr) *size = static_cast<std::int32_t>(length);
    return true;
}

// The reason is copied out of its string, and the string gone, before the
// program ends: nothing the refusal made is left allocated.
int CA_OpenDataFile(const char* name) {
    char reason[kReasonBytes];
    {
        std::string why;
        const int handle = data_io::OpenForReading(name, &why);
        if (handle >= 0) return handle;
        std::snprintf(reason, sizeof reason, "%s", why.c_str());
    }
    CA_OpenFailed(name, reason);
}

void CA_LoadFileOrFail(const char* name, std::uint8_t** buffer, std::int32_t* size,
                       std::int32_t maxBytes) {
    char reason[kReasonBytes];
    {
        std::string why;
        if (CA_LoadFile(name, buffer, size, &why, maxBytes)) return;
        std::snprintf(reason, sizeof reason, "%s", why.c_str());
    }
    CA_OpenFailed(name, reason);
}

[[noreturn]] void CA_OpenFailed(const char* name, const char* why) {
    if (why != nullptr && why[0] != '\0') {
        std::printf("%s: %s\n", name, why);
        std::fflush(stdout);
    }
    char message[30];
    std::snprintf(message, sizeof message, "Can't open %s!\n", name);
    Quit("%s", message);
}

