// Writer of the map header and map file, with both compression stages.
#include "writers/mapfile.h"

#include <stdexcept>
#include <unordered_map>

namespace bk {

namespace {

// Turns level maps into the bytes of two linked files, one with the tag and header offsets, one
// with the level data. CompressPlane feeds the words from RlewCompress, length word included, to
// BackrefCompress. CompressMaps does this for the three planes of each present level, and
// MapFilesBytes lays out the records and notes where each level header lands. The tag used for
// compression must also go to MapFilesBytes, because the records don't say which tag they use.
constexpr int kPlaneWords = 64 * 64;
constexpr int kMaxCopy = 255;        // words in one copy
constexpr int kMaxNearDistance = 255;
constexpr int kMaxFarSource = 0xFFFF;
constexpr int kNearCopyBytes = 3;
constexpr int kFarCopyBytes = 4;
constexpr std::size_t kCandidatesTried = 1024;  // most recent first; bounds the search

bool NeedsEscape(std::uint16_t word) {
    const int high = word >> 8;
    return high == 0xA7 || high == 0xA8;
}

int LiteralBytes(std::uint16_t word) { return NeedsEscape(word) ? 3 : 2; }

}  // namespace

std::vector<std::uint16_t> RlewCompress(std::span<const std::uint16_t> words, std::uint16_t tag) {
    std::vector<std::uint16_t> out;
    out.push_back(static_cast<std::uint16_t>(2 * words.size()));
    for (std::size_t i = 0; i < words.size();) {
        const std::uint16_t word = words[i];
        std::size_t run = 1;
        while (i + run < words.size() && words[i + run] == word && run < 0xFFFF) ++run;
        // A run pays from four words on; a word equal to the tag must always
        // go as a run, or it would read as one.
        if (run >= 4 || word == tag) {
            // Three words go out whatever the run's length, so four equal words save one, and a
            // lone tag word grows to tag, 1, tag.
            out.push_back(tag);
            out.push_back(static_cast<std::uint16_t>(run));
            out.push_back(word);
            i += run;
        } else {
            // Only one word goes out, and the next pass counts afresh: 5 5 5 7 is measured as runs
            // of 3, 2, 1 and 1, all literal.
            out.push_back(word);
            ++i;
        }
    }
    return out;
}

// Works greedily from left to right: at each word it takes the tried copy that saves the most
// bytes over literals, or writes one literal if none saves any. A one-word copy can't win, as even
// an escaped literal costs just the 3 bytes of a near copy, so indexing by pairs loses nothing.
Bytes BackrefCompress(std::span<const std::uint16_t> words) {
    const int count = static_cast<int>(words.size());
    // Literal cost prefix sums: the bytes words [a, b) take as literals is
    // literal[b] - literal[a].
    std::vector<int> literal(count + 1, 0);
    for (int i = 0; i < count; ++i) literal[i + 1] = literal[i] + LiteralBytes(words[i]);

    // Earlier positions by the pair of words starting there.
    std::unordered_map<std::uint32_t, std::vector<int>> positions;
    auto key = [&](int at) { return (std::uint32_t{words[at]} << 16) | words[at + 1]; };
    auto remember = [&](int at) {
        if (at + 1 < count) positions[key(at)].push_back(at);
    };

    Bytes out;
    for (int i = 0; i < count;) {
        int bestSaving = 0, bestLength = 0, bestSource = 0;
        bool bestNear = false;
        if (i + 1 < count) {
            if (auto found = positions.find(key(i)); found != positions.end()) {
                const std::vector<int>& list = found->second;
                const std::size_t tried = std::min(list.size(), kCandidatesTried);
                for (std::size_t k = 0; k < tried; ++k) {
                    const int from = list[list.size() - 1 - k];
                    const bool near = i - from <= kMaxNearDistance;
                    // Sources get smaller further down the candidate list, so an older one may
                    // still fit in 16 bits; hence skip, not stop.
                    if (!near && from > kMaxFarSource) continue;
                    // Overlapping copies are fine: the expander copies word by
                    // word, so the source may run into what the copy writes.
                    int length = 0;
                    while (length < kMaxCopy && i + length < count && words[from + length] == words[i + length])
                        ++length;
                    // Two plain words cost 4 bytes, so a near copy saves 1 and a far copy 0, which
                    // isn't taken. The strict comparison below keeps the more recent source on a
                    // tie.
                    const int saving = literal[i + length] - literal[i] - (near ? kNearCopyBytes : kFarCopyBytes);
                    if (saving > bestSaving) {
                        bestSaving = saving;
                        bestLength = length;
                        bestSource = from;
                        bestNear = near;
                    }
                }
            }
        }

        if (bestSaving > 0) {
            if (bestNear) {
                // bestLength is 2 to 255 here, so the low byte is not zero; a zero there marks an
                // escaped literal instead.
                PutU16(out, static_cast<std::uint16_t>(0xA700 | bestLength));
                PutU8(out, static_cast<std::uint8_t>(i - bestSource));
            } else {
                PutU16(out, static_cast<std::uint16_t>(0xA800 | bestLength));
                PutU16(out, static_cast<std::uint16_t>(bestSource));
            }
            // Words covered by a copy are indexed too, so later matches can start inside it.
            // Adding them only after encoding keeps sources below i.
            for (int k = 0; k < bestLength; ++k) remember(i + k);
            i += bestLength;
            continue;
        }

        const std::uint16_t word = words[i];
        if (NeedsEscape(word)) {
            PutU16(out, static_cast<std::uint16_t>(word & 0xFF00));
            PutU8(out, static_cast<std::uint8_t>(word));
        } else {
            PutU16(out, word);
        }
        remember(i);
        ++i;
    }
    return out;
}

Bytes CompressPlane(std::span<const std::uint16_t> plane, std::uint16_t tag) {
    if (plane.size() != kPlaneWords) throw std::invalid_argument("a plane is 64 x 64 words");
    // A plane of 4096 zeros with tag 0xABCD becomes the words 8192, 0xABCD, 4096, 0; the record is
    // then the length 8 and 8 literal bytes, 10 in total.
    const std::vector<std::uint16_t> runs = RlewCompress(plane, tag);
    Bytes record;
    PutU16(record, static_cast<std::uint16_t>(2 * runs.size()));
    PutBytes(record, BackrefCompress(runs));
    if (record.size() > 0xFFFF) throw std::invalid_argument("a compressed plane over 65535 bytes");
    return record;
}

StoredMapSet CompressMaps(const MapSet& maps, std::uint16_t tag) {
    StoredMapSet stored;
    for (std::size_t level = 0; level < maps.size(); ++level) {
        if (!maps[level]) continue;
        StoredLevel& out = stored[level].emplace();
        out.name = maps[level]->name;
        for (int plane = 0; plane < 3; ++plane) out.planes[plane] = CompressPlane(maps[level]->planes[plane], tag);
    }
    return stored;
}

MapFiles MapFilesBytes(const StoredMapSet& stored, std::uint16_t tag) {
    MapFiles files;
    files.tag = tag;
    PutU16(files.head, tag);
    for (const std::optional<StoredLevel>& level : stored) {
        if (!level) {
            PutU32(files.head, 0xFFFFFFFFu);  // -1: missing
            continue;
        }
        std::uint32_t planeOffsets[3];
        for (int plane = 0; plane < 3; ++plane) {
            if (level->planes[plane].size() > 0xFFFF) throw std::invalid_argument("plane record too long");
            planeOffsets[plane] = static_cast<std::uint32_t>(files.maps.size());
            PutBytes(files.maps, level->planes[plane]);
        }
        // Head offsets are signed, with -1 for a missing level, so a level header must begin below
        // 2 GiB.
        if (files.maps.size() > 0x7FFFFFFF) throw std::invalid_argument("map file too large");
        PutU32(files.head, static_cast<std::uint32_t>(files.maps.size()));
        for (std::uint32_t offset : planeOffsets) PutU32(files.maps, offset);
        for (const Bytes& plane : level->planes) PutU16(files.maps, static_cast<std::uint16_t>(plane.size()));
        PutU16(files.maps, 64);
        PutU16(files.maps, 64);
        std::string name = level->name.substr(0, 15);
        name.resize(16, '\0');
        PutText(files.maps, name);
        // Brings the header to 40 bytes: 12 of offsets, 6 of lengths, 4 of dimensions, 16 of name
        // and these 2.
        PutU16(files.maps, 0);
    }
    return files;
}

MapFiles MapFilesBytes(const MapSet& maps, std::uint16_t tag) { return MapFilesBytes(CompressMaps(maps, tag), tag); }

void WriteMapFiles(const std::string& directory, const std::string& extension, const MapSet& maps,
                   std::uint16_t tag) {
    WriteMapFiles(directory, extension, MapFilesBytes(maps, tag));
}

void WriteMapFiles(const std::string& directory, const std::string& extension, const MapFiles& files) {
    WriteBytesFile(DataFilePath(directory, "maphead.", extension), files.head);
    WriteBytesFile(DataFilePath(directory, "gamemaps.", extension), files.maps);
}

}  // namespace bk
