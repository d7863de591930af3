// The map file: both expansions, level headers, CA_LoadMapPlanes, the shared
// file helpers, and the files the reader refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/mapfile.h"
#include "data_dir.h"
#include "writers/mapfile.h"

namespace {

using bk::Bytes;

// Runs the map loader from raw bytes to finished planes. Back-reference expansion is tried alone
// on short word streams; after that, whole map sets are compressed, written as a header file and a
// map file, opened with CA_OpenMapFiles and read with CA_LoadMapPlanes. Results come back through
// globals such as mapHeaders, mapPlanes and readBuffer, so files must be written before opening
// and opened before loading. Refused input is expected to end the program with an exact message.
constexpr std::uint16_t kTag = bk::kDefaultRlewTag;

// Back-reference expansion --------------------------------------------------------------

TEST(BackrefExpand, ExpandsCopiesAndEscapesWithoutLeavingItsBuffers) {
    // Marks destination words that were never written. No case expands to this value, so it can't
    // be mistaken for output.
    constexpr std::uint16_t kUntouched = 0xEEEE;
    struct Case {
        const char* name;
        Bytes source;
        std::int32_t byteLength;
        std::vector<std::uint16_t> expected;  // byteLength / 2 words
        bool complete;
    };
    // Words are stored low byte first. A high byte of 0xA7 or 0xA8 marks a copy whose count is the
    // low byte: 0x04, 0xA7, 2 copies four words starting two words back, and 0x02, 0xA8, 1, 0
    // copies two words starting at word 1 of the output. A count of 0 escapes a literal instead,
    // so 0x00, 0xA7, 0x12 gives 0xA712.
    const Case cases[] = {
        {"literals", {0x34, 0x12, 0x78, 0x56}, 4, {0x1234, 0x5678}, true},
        {"near copy of distance 1 repeats the last word", {5, 0, 0x03, 0xA7, 1}, 8, {5, 5, 5, 5}, true},
        {"overlapping near copy repeats a pattern", {1, 0, 2, 0, 0x04, 0xA7, 2}, 12, {1, 2, 1, 2, 1, 2}, true},
        {"escaped 0xA7 word", {0x00, 0xA7, 0x12}, 2, {0xA712}, true},
        {"escaped 0xA8 word", {0x00, 0xA8, 0x34}, 2, {0xA834}, true},
        {"far copy", {1, 0, 2, 0, 3, 0, 0x02, 0xA8, 1, 0}, 10, {1, 2, 3, 2, 3}, true},
        {"far copy running into its own output", {7, 0, 0x03, 0xA8, 0, 0}, 8, {7, 7, 7, 7}, true},
        {"odd byte length rounds down", {1, 0, 2, 0}, 5, {1, 2}, true},
        {"nothing to write", {}, 0, {}, true},
        {"a copy longer than what remains stops there", {1, 0, 0x05, 0xA7, 1}, 6, {1, kUntouched, kUntouched}, true},
        {"source ends early", {1, 0}, 4, {1, kUntouched}, false},
        {"source ends inside an escape", {0x00, 0xA7}, 2, {kUntouched}, false},
        {"near copy of distance 0", {1, 0, 0x02, 0xA7, 0}, 6, {1, kUntouched, kUntouched}, false},
        {"near copy from before the start", {1, 0, 0x02, 0xA7, 2}, 6, {1, kUntouched, kUntouched}, false},
        {"far copy from words not yet written", {1, 0, 0x02, 0xA8, 1, 0}, 6, {1, kUntouched, kUntouched}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra word is a guard behind the output. An odd length of 5 gives 5 / 2 = 2 output
        // words plus the guard.
        std::vector<std::uint16_t> dest(c.byteLength / 2 + 1, kUntouched);
        const bool complete = CA_BackrefExpand(c.source.data(), static_cast<std::int32_t>(c.source.size()),
                                               dest.data(), c.byteLength);
        EXPECT_EQ(complete, c.complete);
        EXPECT_EQ(dest.back(), kUntouched) << "wrote past the end";
        dest.pop_back();
        // Failing cases are compared too: words expanded before the fault stay, and the rest keep
        // their filler.
        EXPECT_EQ(dest, c.expected);
    }
}

// Levels ------------------------------------------------------------------------------------------

// A plane with long runs, short repeats, words equal to the tag and words
// whose high byte is one of the copy tags.
std::array<std::uint16_t, 64 * 64> MixedPlane(int seed) {
    std::array<std::uint16_t, 64 * 64> plane{};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The first matching rule wins, so the border comes before the tag and copy-tag words.
            // Row 0 and the first word of row 1 make a run of 65 ones.
            std::uint16_t word;
            if (x == 0 || y == 0 || x == 63 || y == 63)
                word = 1;
            else if ((x + y) % 17 == 0)
                word = kTag;
            else if ((x * y + seed) % 23 == 0)
                word = static_cast<std::uint16_t>(0xA700 + x);
            else if ((x * 3 + y + seed) % 29 == 0)
                word = static_cast<std::uint16_t>(0xA800 + y);
            else if (y % 8 < 4)
                word = static_cast<std::uint16_t>(108 + (x / 8 + y / 8) % 4);
            else
                word = static_cast<std::uint16_t>((x * 31 + y * 17 + seed) & 0xFF);
            plane[y * 64 + x] = word;
        }
    return plane;
}

// Each plane gets its own seed, 3, 4 and 5 for Level(1) and 6, 7 and 8 for Level(2), so a mixed-up
// plane or level shows in the comparison.
bk::MapLevel Level(int seed) {
    bk::MapLevel level;
    level.name = "Level " + std::to_string(seed);
    for (int p = 0; p < 3; ++p) level.planes[p] = MixedPlane(seed * 3 + p);
    return level;
}

// Copies the plane out of the loader's memory, giving a vector that compares directly with the
// result of Words.
std::vector<std::uint16_t> LoadedPlane(int plane) { return {mapPlanes[plane], mapPlanes[plane] + 64 * 64}; }

std::vector<std::uint16_t> Words(const std::array<std::uint16_t, 64 * 64>& plane) { return {plane.begin(), plane.end()}; }

// A plane record from run-length words as given (the first is the size word).
Bytes PlaneRecord(const std::vector<std::uint16_t>& runWords) {
    Bytes record;
    // The leading word counts bytes after back-reference expansion, including the size word
    // itself: four run words give 8.
    bk::PutU16(record, static_cast<std::uint16_t>(2 * runWords.size()));
    bk::PutBytes(record, bk::BackrefCompress(runWords));
    return record;
}

// Writes both map files under the names the loader opens. Tests may pass finished bytes, which
// lets them damage single fields, or stored levels that still have to be laid out.
class MapFileTest : public DataDirTest {
protected:
    void WriteFiles(const bk::MapFiles& files) {
        Write("maphead.bk6", files.head);
        Write("gamemaps.bk6", files.maps);
    }
    void WriteFiles(const bk::StoredMapSet& stored) { WriteFiles(bk::MapFilesBytes(stored)); }

    // Level 0 with plane `plane` replaced by a hand-made record.
    bk::StoredMapSet WithPlane(int plane, const Bytes& record) {
        bk::MapSet maps;
        maps[0] = Level(1);
        // Compression comes first, so the record replaces finished bytes and reaches the file as
        // given, while the other two planes stay valid.
        bk::StoredMapSet stored = bk::CompressMaps(maps);
        stored[0]->planes[plane] = record;
        return stored;
    }
};

TEST_F(MapFileTest, LevelsReadBackAsWritten) {
    bk::MapSet maps;
    maps[0] = Level(1);
    maps[7] = Level(2);
    maps[59] = Level(3);
    maps[7]->planes[1].fill(0);  // an empty object plane
    WriteFiles(bk::MapFilesBytes(maps));

    CA_OpenMapFiles();

    EXPECT_EQ(rlewTag, kTag);
    for (int level = 0; level < kNumMaps; ++level)
        EXPECT_EQ(mapHeaders[level] != nullptr, maps[level].has_value()) << "level " << level;
    // The name starts at byte 22 of the header, behind the three 4-byte plane offsets and the
    // three 2-byte lengths.
    EXPECT_STREQ(reinterpret_cast<const char*>(mapHeaders[7] + 22), "Level 2");
    // Loading out of order shows that a level does not depend on the one loaded before it.
    for (int level : {59, 0, 7}) {
        CA_LoadMapPlanes(level);
        EXPECT_EQ(currentMap, level);
        for (int plane = 0; plane < 3; ++plane)
            EXPECT_EQ(LoadedPlane(plane), Words(maps[level]->planes[plane])) << "level " << level << " plane " << plane;
    }
}

TEST_F(MapFileTest, ANegativeOffsetIsAMissingLevelAndOffsetZeroIsALevel) {
    // Level 0's header at the very start of the map file, its planes after it.
    const bk::MapLevel level = Level(4);
    // A blank 40-byte header; the loop fills in only its plane offsets and lengths.
    Bytes maps(40, 0);
    for (int plane = 0; plane < 3; ++plane) {
        const Bytes record = bk::CompressPlane(level.planes[plane], kTag);
        // The offset must be taken before the record is appended, while the size still equals the
        // record's start. Plane 0 therefore starts at 40.
        bk::SetU32(maps, 4 * plane, static_cast<std::uint32_t>(maps.size()));
        bk::SetU16(maps, 12 + 2 * plane, static_cast<std::uint16_t>(record.size()));
        bk::PutBytes(maps, record);
    }
    Bytes head;
    bk::PutU16(head, kTag);
    bk::PutU32(head, 0);
    bk::PutU32(head, 0x80000000u);  // any negative value
    // Fills the table up to its last entry, since a shorter header file is refused.
    for (int i = 2; i < kNumMaps; ++i) bk::PutU32(head, 0xFFFFFFFFu);
    WriteFiles(bk::MapFiles{head, maps});

    CA_OpenMapFiles();
    ASSERT_NE(mapHeaders[0], nullptr);
    EXPECT_EQ(mapHeaders[1], nullptr);
    CA_LoadMapPlanes(0);
    for (int plane = 0; plane < 3; ++plane) EXPECT_EQ(LoadedPlane(plane), Words(level.planes[plane]));
}

// Planes of up to 4096 compressed bytes go through the shared read buffer.
TEST_F(MapFileTest, CompressedPlanesUpTo4096BytesUseTheReadBuffer) {
    // The largest length that fits the buffer and the first that does not.
    for (const std::size_t length : {std::size_t{4096}, std::size_t{4097}}) {
        SCOPED_TRACE(length);
        bk::MapSet maps;
        maps[0] = Level(5);
        bk::StoredMapSet stored = bk::CompressMaps(maps);
        // Bytes after the compressed words are never expanded.
        Bytes& record = stored[0]->planes[2];
        ASSERT_LT(record.size(), length);
        // The record's size word is unchanged, so expansion finishes before it reaches the
        // padding.
        record.resize(length, 0x5A);
        WriteFiles(stored);
        CA_OpenMapFiles();
        // Clears what earlier loads left, so a match below can only come from this load.
        std::memset(readBuffer, 0, sizeof readBuffer);

        CA_LoadMapPlanes(0);

        EXPECT_EQ(LoadedPlane(2), Words(maps[0]->planes[2]));
        const bool inReadBuffer = std::memcmp(readBuffer, record.data(), kReadBufferSize) == 0;
        EXPECT_EQ(inReadBuffer, length == 4096);
        // Closes this round's files before the next round writes and opens new ones.
        CA_CloseDataFiles();
    }
}

TEST_F(MapFileTest, ARunOfCountZeroWritesNothing) {
    // The run of 99 has count 0 and adds nothing, so 5 lands in word 0 and the run of 4095 sevens
    // completes the 4096 words.
    WriteFiles(WithPlane(1, PlaneRecord({8192, kTag, 0, 99, 5, kTag, 4095, 7})));
    CA_OpenMapFiles();
    CA_LoadMapPlanes(0);
    std::vector<std::uint16_t> expected(64 * 64, 7);
    expected[0] = 5;
    EXPECT_EQ(LoadedPlane(1), expected);
}

// Malformed files --------------------------------------------------------------------------------

TEST_F(MapFileTest, BrokenPlanesEndTheProgramNamingTheLevel) {
    struct Case {
        int plane;
        Bytes record;
        const char* message;
    };
    // A plane needs 4096 words. 5 followed by a run of 4096 makes 4097, one too many, while a tag
    // with a count but no value ends short. The records starting with 8, 0 promise four words: one
    // copies from before the start, the other supplies a single word. The lone byte cannot even
    // hold the size word.
    const Case cases[] = {
        {0, PlaneRecord({8192, 1, 2, 3}), "gamemaps.bk6: plane 0 of level 0 expands to less than a whole plane"},
        {1, PlaneRecord({8192, 1, kTag, 9}), "gamemaps.bk6: plane 1 of level 0 expands to less than a whole plane"},
        {2, PlaneRecord({8192, 5, kTag, 4096, 7}), "gamemaps.bk6: plane 2 of level 0 has a run past the end of the plane"},
        {0, {8, 0, 0x02, 0xA7, 0x01}, "gamemaps.bk6: plane 0 of level 0: the compressed words are cut short or corrupt"},
        {0, {8, 0, 1, 0}, "gamemaps.bk6: plane 0 of level 0: the compressed words are cut short or corrupt"},
        {1, {8}, "gamemaps.bk6: plane 1 of level 0 is too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WriteFiles(WithPlane(c.plane, c.record));
        // Opening succeeds because the damage sits inside a plane record, which is looked at only
        // on loading.
        CA_OpenMapFiles();
        EXPECT_QUITS(CA_LoadMapPlanes(0), c.message);
        CA_CloseDataFiles();
    }
}

TEST_F(MapFileTest, AMissingLevelEndsTheProgram) {
    bk::MapSet maps;
    maps[0] = Level(1);
    WriteFiles(bk::MapFilesBytes(maps));
    CA_OpenMapFiles();
    // Levels 1 and 59 have table entries but no data; -1 and 60 lie outside the table and must
    // give the same message.
    for (int level : {1, 59, -1, 60}) {
        const std::string message = "CA_LoadMapPlanes: level " + std::to_string(level) + " is missing from gamemaps.bk6";
        EXPECT_QUITS(CA_LoadMapPlanes(level), message);
    }
}

TEST_F(MapFileTest, OffsetsOutsideTheMapFileEndTheProgram) {
    bk::MapSet maps;
    maps[3] = Level(1);
    bk::MapFiles files = bk::MapFilesBytes(maps);
    const auto size = static_cast<std::uint32_t>(files.maps.size());

    bk::MapFiles badHeader = files;
    // Level 3's entry is at byte 14, after the 2-byte tag and three 4-byte entries. Starting at
    // size - 39 leaves one byte too few for the 40-byte header.
    bk::SetU32(badHeader.head, 2 + 4 * 3, size - 39);
    WriteFiles(badHeader);
    EXPECT_QUITS(CA_OpenMapFiles(), "gamemaps.bk6: the header of level 3 lies outside the file");

    bk::MapFiles badPlane = files;
    // With a single level stored, its header is the last 40 bytes of the map file.
    const std::uint32_t header = size - 40;
    // Plane 1's offset is the second of the three; the file size is the first position past the
    // end.
    bk::SetU32(badPlane.maps, header + 4, size);
    WriteFiles(badPlane);
    CA_OpenMapFiles();
    EXPECT_QUITS(CA_LoadMapPlanes(3), "gamemaps.bk6: plane 1 of level 3 lies outside the file");
}

TEST_F(MapFileTest, MissingOrShortMapFilesEndTheProgram) {
    EXPECT_QUITS(CA_OpenMapFiles(), "Can't open maphead.bk6!\n");
    bk::MapFiles files = bk::MapFilesBytes(bk::MapSet{});
    // With only the header file in place, the failure moves on to the map file.
    Write("maphead.bk6", files.head);
    EXPECT_QUITS(CA_OpenMapFiles(), "Can't open gamemaps.bk6!\n");
    // One byte less than the 2-byte tag and 60 entries of 4 bytes.
    files.head.resize(241);
    WriteFiles(files);
    EXPECT_QUITS(CA_OpenMapFiles(), "maphead.bk6: the file is shorter than its 242 bytes");
}

// File helpers -----------------------------------------------------------------------------------

TEST_F(MapFileTest, LoadFileReadsWholeFilesAndRefusesEmptyOrMissingOnes) {
    dir.Write("some.txt", "hint text");
    dir.Write("empty.txt", "");
    std::uint8_t* buffer = nullptr;
    std::int32_t size = 0;
    ASSERT_TRUE(CA_LoadFile("some.txt", &buffer, &size));
    // The length is passed explicitly, so the check needs no terminator behind the text.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), "hint text");
    // The buffer belongs to the caller and is released with free.
    std::free(buffer);
    EXPECT_FALSE(CA_LoadFile("empty.txt", &buffer, &size));
    EXPECT_FALSE(CA_LoadFile("missing.txt", &buffer, &size));
}

TEST_F(MapFileTest, TheOpenFailureMessageIsCutToItsBuffer) {
    EXPECT_QUITS(CA_OpenFailed("hintep1.bk6"), "Can't open hintep1.bk6!\n");
    // Only 29 characters survive: 11 for the opening words and 18 of the file name. The
    // exclamation mark is lost with the rest, and the closing $ checks that nothing follows the
    // newline.
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            CA_OpenFailed("a_rather_long_file_name.txt");
        },
        ::testing::ExitedWithCode(1), "Can.t open a_rather_long_file\n$");
}

}  // namespace
