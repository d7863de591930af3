// The map file.
//
// Sections: the map header and level headers; the two expansions
// (back-references, then run-length words) and CA_LoadMapPlanes.
//
// Owns the map file handle, the level headers and the three plane buffers.
// Start-up opens it through CA_OpenDataFiles (datafiles.cpp), the game loop
// calls CA_LoadMapPlanes at every level start.
#include "data/mapfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/quit.h"
#include "data/datafiles.h"
#include "data/file_io.h"
#include "data/pagefile.h"

using data_io::U16At;
using data_io::U32At;

int mapFileHandle = -1;

std::uint16_t rlewTag = 0;
std::uint8_t* mapHeaders[kNumMaps] = {};
std::uint16_t* mapPlanes[3] = {};
std::int32_t currentMap = -1;

namespace {

constexpr int kPlaneWords = kMapSize * kMapSize;
constexpr int kPlaneBytes = kPlaneWords * 2;
constexpr int kMapHeadBytes = 2 + 4 * kNumMaps;  // the tag and 60 offsets

char mapHeadName[13] = "";
char mapFileName[13] = "";

}  // namespace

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
