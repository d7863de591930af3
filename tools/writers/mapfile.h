// Writer of the map header ("maphead.") and map file ("gamemaps.").
//
// Usage (the data-set builder):
//   bk::MapSet maps;                         // 60 optional levels
//   maps[0] = level;                         // three 64 x 64 word planes
//   bk::WriteMapFiles(dir, "bk6", maps);     // maphead.bk6, gamemaps.bk6
//
// Usage (a test that needs a hand-made plane):
//   bk::StoredMapSet stored = bk::CompressMaps(maps);
//   stored[0]->planes[1] = handMadeBytes;    // a plane record as stored
//   bk::MapFiles files = bk::MapFilesBytes(stored);
//
// Each plane is compressed twice, as the game expands it: run-length on
// words (runs of three or more words, and every word equal to the tag,
// become tag, count, value), then back-references on the resulting words
// (near copies of up to 255 words within 255 words back, far copies from
// anywhere earlier, whichever saves more; literal words whose high byte is
// 0xA7 or 0xA8 are escaped). A stored plane record is the byte length after
// the back-reference expansion (16 bits) followed by the compressed data.
//
// Layout of the map file: for every present level in order, its three plane
// records and then its 40-byte header (plane offsets, plane lengths, width
// and height 64, the name in 16 bytes with a terminating zero, two zero
// bytes). The map header is the tag followed by 60 signed 32-bit header
// offsets, -1 for a missing level.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "writers/bytes.h"
#include "writers/content.h"

namespace bk {

constexpr std::uint16_t kDefaultRlewTag = 0xABCD;

// The compression stages, for tests.
// Run-length: the result starts with the expanded byte length (2 x words).
std::vector<std::uint16_t> RlewCompress(std::span<const std::uint16_t> words, std::uint16_t tag);
// Back-reference: the compressed bytes, without the length word.
Bytes BackrefCompress(std::span<const std::uint16_t> words);
// A whole plane as stored: length word plus back-reference data.
Bytes CompressPlane(std::span<const std::uint16_t> plane, std::uint16_t tag);

struct StoredLevel {
    std::array<Bytes, 3> planes;  // plane records as stored
    std::string name;             // at most 15 characters are kept
};
using StoredMapSet = std::array<std::optional<StoredLevel>, 60>;

struct MapFiles {
    Bytes head;  // maphead
    Bytes maps;  // gamemaps
    std::uint16_t tag = kDefaultRlewTag;
};

StoredMapSet CompressMaps(const MapSet& maps, std::uint16_t tag = kDefaultRlewTag);
MapFiles MapFilesBytes(const StoredMapSet& stored, std::uint16_t tag = kDefaultRlewTag);
MapFiles MapFilesBytes(const MapSet& maps, std::uint16_t tag = kDefaultRlewTag);

// Writes directory/maphead.<extension> and directory/gamemaps.<extension>.
void WriteMapFiles(const std::string& directory, const std::string& extension,
                   const MapSet& maps, std::uint16_t tag = kDefaultRlewTag);
void WriteMapFiles(const std::string& directory, const std::string& extension,
                   const MapFiles& files);

}  // namespace bk
