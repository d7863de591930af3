// The data-file module's shared pieces and the map file.
//
// Sections: start-up and shutdown of all data files; the file helpers
// CA_LoadFile and CA_OpenFailed; the map header and level headers; the two
// expansions (back-references, then run-length words) and CA_LoadMapPlanes.
//
// Owns readBuffer, the map file handle, the level headers and the three plane
// buffers. The graphics and audio halves live in graphicsfile.cpp and
// audiofile.cpp. Start-up calls CA_OpenDataFiles, the game loop
// CA_LoadMapPlanes at every level start, the shutdown CA_CloseDataFiles.
#include "data/datafiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/file_io.h"
#include "data/pagefile.h"
#include "base/quit.h"

using data_io::U16At;
using data_io::U32At;

std::uint8_t readBuffer[kReadBufferSize];
int mapFileHandle = -1;

std::uint16_t rlewTag = 0;
std::uint8_t* mapHeaders[kNumMaps] = {};
std::uint16_t* mapPlanes[3] = {};
std::int32_t currentMap = -1;

namespace {

constexpr int kReasonBytes = 128;
constexpr int kPlaneWords = kMapSize * kMapSize;
constexpr int kPlaneBytes = kPlaneWords * 2;
constexpr int kMapHeadBytes = 2 + 4 * kNumMaps;  // the tag and 60 offsets

char mapHeadName[13] = "";
char mapFileName[13] = "";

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

// Map header and level headers ---------------------------------------------------

void CA_OpenMapFiles() {
    std::snprintf(mapHeadName, sizeof mapHeadName, "maphead.%s", dataExtension);
    std::snprintf(mapFileName, sizeof mapFileName, "gamemaps.%s", dataExtension);

    int head = CA_OpenDataFile(mapHeadName);
    // Room for 100 offsets, of which the file gives 60 (on the stack, so that
    // a refused file leaves nothing allocated).
    std::uint8_t offsets[404];
    const bool whole = data_io::ReadAt(head, 0, offsets, kMapHeadBytes);
    data_io::CloseFile(head);
    if (!whole) Quit("%s: the file is shorter than its %i bytes", mapHeadName, kMapHeadBytes);
    rlewTag = U16At(offsets);

    data_io::CloseFile(mapFileHandle);
    mapFileHandle = CA_OpenDataFile(mapFileName);

    for (int level = 0; level < kNumMaps; ++level) {
        std::free(mapHeaders[level]);
        mapHeaders[level] = nullptr;
        const auto offset = static_cast<std::int32_t>(U32At(offsets + 2 + 4 * level));
        if (offset < 0) continue;  // a missing level
        mapHeaders[level] = static_cast<std::uint8_t*>(std::malloc(kMapHeaderSize));
        RequireMemory(mapHeaders[level], "ca", __LINE__);
        if (!data_io::ReadAt(mapFileHandle, offset, mapHeaders[level], kMapHeaderSize))
            Quit("%s: the header of level %i lies outside the file", mapFileName, level);
    }

    for (std::uint16_t*& plane : mapPlanes) {
        if (plane == nullptr) plane = static_cast<std::uint16_t*>(std::malloc(kPlaneBytes));
        RequireMemory(plane, "ca", __LINE__);
    }
}

// Expansions --------------------------------------------------------------------

bool CA_BackrefExpand(const std::uint8_t* source, std::int32_t sourceLength, std::uint16_t* dest,
                      std::int32_t byteLength) {
    std::int32_t remaining = byteLength / 2;  // words still to write
    std::int32_t written = 0;
    std::int32_t in = 0;
    auto have = [&](std::int32_t bytes) { return sourceLength - in >= bytes; };

    while (remaining > 0) {
        if (!have(2)) return false;
        const std::uint16_t code = U16At(source + in);
        in += 2;
        const int tag = code >> 8;
        const int count = code & 0xFF;

        if (tag == 0xA7 || tag == 0xA8) {
            if (count == 0) {
                // A literal word whose high byte is the tag itself.
                if (!have(1)) return false;
                dest[written++] = static_cast<std::uint16_t>((tag << 8) | source[in++]);
                --remaining;
                continue;
            }
            std::int32_t from;
            if (tag == 0xA7) {
                if (!have(1)) return false;
                from = written - source[in++];  // near: that many words back
            } else {
                if (!have(2)) return false;
                from = U16At(source + in);  // far: from that word of the output
                in += 2;
            }
            remaining -= count;
            if (remaining < 0) return true;  // longer than what remains: stop here
            // The copy may overlap its own output (a pattern repeats), but must
            // start in what is already written.
            if (from < 0 || from >= written) return false;
            for (int i = 0; i < count; ++i) dest[written++] = dest[from++];
            continue;
        }

        dest[written++] = code;
        --remaining;
    }
    return true;
}

namespace {

enum class RunLengthResult { full, short_, crossesEnd };

// Expands run-length words into one 64 x 64 plane. `words` holds the
// compressed words after the length word.
RunLengthResult RunLengthExpand(const std::uint16_t* words, std::int32_t wordCount,
                                std::uint16_t* plane) {
    std::int32_t in = 0;
    std::int32_t out = 0;
    while (out < kPlaneWords) {
        if (in >= wordCount) return RunLengthResult::short_;
        const std::uint16_t word = words[in++];
        if (word != rlewTag) {
            plane[out++] = word;
            continue;
        }
        if (wordCount - in < 2) return RunLengthResult::short_;
        const std::int32_t count = words[in];
        const std::uint16_t value = words[in + 1];
        in += 2;
        if (count > kPlaneWords - out) return RunLengthResult::crossesEnd;
        for (std::int32_t i = 0; i < count; ++i) plane[out++] = value;
    }
    return RunLengthResult::full;
}

}  // namespace

void CA_LoadMapPlanes(std::int32_t map) {
    if (map < 0 || map >= kNumMaps || mapHeaders[map] == nullptr)
        Quit("CA_LoadMapPlanes: level %i is missing from %s", map, mapFileName);
    currentMap = map;
    const std::uint8_t* header = mapHeaders[map];

    for (int plane = 0; plane < 3; ++plane) {
        const std::uint32_t offset = U32At(header + 4 * plane);
        const std::int32_t length = U16At(header + 12 + 2 * plane);
        if (length < 2) Quit("%s: plane %i of level %i is too short", mapFileName, plane, map);

        // The buffers are released before any refusal, so that a damaged
        // level leaves nothing allocated behind it.
        std::uint8_t* compressed = readBuffer;
        std::uint16_t* expanded = nullptr;
        auto release = [&] {
            std::free(expanded);
            expanded = nullptr;
            if (compressed != readBuffer) std::free(compressed);
            compressed = readBuffer;
        };
        if (length > kReadBufferSize) {
            compressed = static_cast<std::uint8_t*>(std::malloc(length));
            RequireMemory(compressed, "ca", __LINE__);
        }
        if (!data_io::ReadAt(mapFileHandle, offset, compressed, length)) {
            release();
            Quit("%s: plane %i of level %i lies outside the file", mapFileName, plane, map);
        }

        // Zero-filled, so that an expansion that stops early leaves no stale
        // memory behind it.
        const std::int32_t expandedBytes = U16At(compressed);
        expanded = static_cast<std::uint16_t*>(std::calloc(expandedBytes / 2 + 1, 2));
        if (expanded == nullptr) release();
        RequireMemory(expanded, "ca", __LINE__);
        if (!CA_BackrefExpand(compressed + 2, length - 2, expanded, expandedBytes)) {
            release();
            Quit("%s: plane %i of level %i: the compressed words are cut short or corrupt",
                 mapFileName, plane, map);
        }

        // The first expanded word is the run-length size, always a whole plane.
        const std::int32_t words = expandedBytes / 2;
        const RunLengthResult result =
            RunLengthExpand(expanded + 1, words > 0 ? words - 1 : 0, mapPlanes[plane]);
        release();
        switch (result) {
            case RunLengthResult::full:
                break;
            case RunLengthResult::short_:
                Quit("%s: plane %i of level %i expands to less than a whole plane", mapFileName,
                     plane, map);
            case RunLengthResult::crossesEnd:
                Quit("%s: plane %i of level %i has a run past the end of the plane", mapFileName,
                     plane, map);
        }
    }
}
