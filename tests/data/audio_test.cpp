// The audio file: effect and music chunks, the effects of each sound mode,
// refused files; and the start-up and shutdown of all data files together.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/audiofile.h"
#include "data/file_io.h"
#include "data/graphicsfile.h"
#include "data/mapfile.h"
#include "data_dir.h"
#include "sound/soundmanager.h"
#include "writers/audio.h"
#include "writers/graphics.h"
#include "writers/mapfile.h"

namespace {

using bk::Bytes;

// The values follow from the effect number n, so a chunk read from the wrong place shows up as a
// wrong value. Tone data runs from 1 to 5 bytes and FM notes from 3 to 13, so neighbouring chunks
// differ in size and an offset that is off by one entry gives a wrong length. Tests index into
// this content: effect 4, for instance, has 3 + 4 % 11 = 7 notes.
bk::AudioContent MakeContent() {
    bk::AudioContent content;
    for (int n = 0; n < bk::kEffectCount; ++n) {
        content.tone[n].priority = static_cast<std::uint16_t>(n * 3);
        content.tone[n].data.assign(1 + n % 5, static_cast<std::uint8_t>(n));
        bk::FMEffect& fm = content.fm[n];
        fm.priority = static_cast<std::uint16_t>(1000 + n);
        // The cast wraps at 256: effect 86 gets 86 + 15 * 16 = 326, stored as 70 in the last byte.
        // Steps of 16 keep the 16 bytes of one instrument distinct.
        for (int i = 0; i < 16; ++i) fm.instrument[i] = static_cast<std::uint8_t>(n + i * 16);
        fm.block = static_cast<std::uint8_t>(n % 8);
        // The second note is 0 on purpose: a zero inside the notes is data, and a reader that
        // stopped there would return too few notes.
        for (int i = 0; i < 3 + n % 11; ++i) fm.notes.push_back(static_cast<std::uint8_t>(i == 1 ? 0 : 100 + i));
    }
    for (int t = 0; t < 3; ++t) {
        bk::MusicTrack track;
        // Tracks get 5, 6 and 7 events, so the three music chunks differ in length.
        for (int e = 0; e < 5 + t; ++e)
            track.events.push_back({static_cast<std::uint8_t>(0xA0 + e), static_cast<std::uint8_t>(t * 10 + e),
                                    static_cast<std::uint16_t>(e * 700)});
        content.music.push_back(track);
    }
    return content;
}

// A view into the loaded chunk, not a copy: the pointer is good only while that chunk stays
// loaded, so the loader has to run first.
const FMSoundChunk* FMChunk(int chunk) { return reinterpret_cast<const FMSoundChunk*>(audioChunks[chunk]); }

// Writes the header and data files as a pair, because the offsets in one describe the bytes of the
// other. The two overloads let a test damage either the chunks before they are laid out or the
// finished files.
class AudioFileTest : public DataDirTest {
protected:
    void WriteFiles(const bk::AudioFiles& files) {
        Write("audiohed.bk6", files.header);
        Write("audiot.bk6", files.data);
    }
    void WriteFiles(const bk::AudioChunks& chunks) { WriteFiles(bk::AudioFilesBytes(chunks)); }
    void TearDown() override {
        // The sound mode is a global that would carry over into the next test. The base TearDown
        // must still run, since it closes the readers and returns to the saved directory.
        soundMode = 0;
        DataDirTest::TearDown();
    }
};

TEST_F(AudioFileTest, EffectsAndMusicReadBackAsWritten) {
    const bk::AudioContent content = MakeContent();
    const bk::AudioChunks chunks = bk::AudioChunksFrom(content);
    WriteFiles(chunks);

    CA_OpenAudioFiles();

    // The header holds one offset more than there are chunks, because a chunk's size is the
    // distance to the next offset. With music from chunk 261 and three tracks, chunks run from 0
    // to 263 and the count is 265.
    ASSERT_EQ(audioStartCount, kMusicStart + 3 + 1);
    for (int chunk : {0, 86, 261, 263}) {
        EXPECT_EQ(CA_LoadAudioChunk(chunk), static_cast<std::int32_t>(chunks[chunk].size()));
        EXPECT_EQ(std::memcmp(audioChunks[chunk], chunks[chunk].data(), chunks[chunk].size()), 0) << "chunk " << chunk;
    }
    EXPECT_EQ(CA_AudioChunkSize(200), 0) << "unused chunks are empty";
    for (int n : {0, 41, 86}) {
        SCOPED_TRACE(n);
        // FM effects go through their own loader, which checks the FM layout; the chunks above use
        // the general one.
        CA_LoadFMSoundChunk(kFMEffectsStart + n);
        const FMSoundChunk* effect = FMChunk(kFMEffectsStart + n);
        const bk::FMEffect& expected = content.fm[n];
        ASSERT_EQ(effect->length, expected.notes.size());
        EXPECT_EQ(effect->priority, expected.priority);
        EXPECT_EQ(std::memcmp(effect->instrument, expected.instrument.data(), 16), 0);
        EXPECT_EQ(effect->block, expected.block);
        EXPECT_EQ(std::vector<std::uint8_t>(effect->notes(), effect->notes() + effect->length), expected.notes);
    }
}

// A track whose first word is 0 is its own event list from the first byte.
TEST_F(AudioFileTest, AMusicChunkStartingWithZeroIsAcceptedWhole) {
    bk::AudioChunks chunks = bk::AudioChunksFrom(MakeContent());
    chunks[262] = {0, 0, 0, 0, 0xB0, 0x20, 10, 0};
    WriteFiles(chunks);
    CA_OpenAudioFiles();
    // With a first word of 0 there is no length prefix to skip, so the size stays 8: two events of
    // four bytes. The second event therefore begins at byte 4, where 0xB0 was put.
    EXPECT_EQ(CA_LoadAudioChunk(262), 8);
    EXPECT_EQ(audioChunks[262][4], 0xB0);
}

TEST_F(AudioFileTest, EachSoundModeKeepsItsOwnEffectsLoaded) {
    WriteFiles(bk::AudioChunksFrom(MakeContent()));
    CA_OpenAudioFiles();
    // Counts the loaded chunks in one group of effects; a null entry means the chunk is not
    // loaded.
    auto loaded = [](int first) {
        int count = 0;
        for (int chunk = first; chunk < first + kNumEffects; ++chunk) count += audioChunks[chunk] != nullptr;
        return count;
    };
    // One change of sound mode and the state expected after it. The counts depend on the mode
    // being left as well as on the one entered.
    struct Step {
        std::int32_t mode;
        int toneLoaded;
        int fmLoaded;
        bool fmKept;  // the FM records of the previous step are still the same blocks
    };
    // Mode 0 loads the FM effects for their priorities; 0 -> 2 keeps them.
    const Step steps[] = {
        {0, 0, kNumEffects, false},
        {2, 0, kNumEffects, true},
        {1, kNumEffects, 0, false},
        {2, 0, kNumEffects, false},
        {1, kNumEffects, 0, false},
        {0, 0, kNumEffects, false},
        // Mode 0 frees nothing when left, so its FM effects stay beside the tone ones.
        {1, kNumEffects, kNumEffects, true},
    };
    const std::uint8_t* previousFM = nullptr;
    // The steps run in sequence on the same open file and cannot be reordered. Entering mode 1
    // from mode 2 leaves no FM effects, while entering it from mode 0 leaves them loaded.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mode);
        soundMode = step.mode;
        CA_LoadSoundsForMode(soundMode);
        EXPECT_EQ(loadedSoundMode, step.mode);
        EXPECT_EQ(loaded(kToneEffectsStart), step.toneLoaded);
        EXPECT_EQ(loaded(kFMEffectsStart), step.fmLoaded);
        // Equal addresses show that the block was not reloaded. The opposite is not tested,
        // because an allocator may hand out the same address again after a free.
        if (step.fmKept) {
            EXPECT_EQ(audioChunks[kFMEffectsStart + 5], previousFM);
        }
        // Taken after the comparison, so the next step sees this step's pointer. One effect stands
        // for its whole group.
        previousFM = audioChunks[kFMEffectsStart + 5];
    }
}

// Malformed files -------------------------------------------------------------------------------

TEST_F(AudioFileTest, ChunksThatDoNotHoldWhatTheSoundManagerReadsAreRefused) {
    struct Case {
        int chunk;
        Bytes bytes;
        const char* message;
    };
    Bytes tooManyNotes = bk::EncodeFMEffect(MakeContent().fm[4]);
    // The FM header takes 23 bytes and effect 4 has 7 notes, so the encoded size is 30 and the
    // length written here is 30 - 23 + 1 = 8, one more than the chunk holds.
    bk::SetU32(tooManyNotes, 0, static_cast<std::uint32_t>(tooManyNotes.size() - 23 + 1));
    Bytes noNotes = bk::EncodeFMEffect(MakeContent().fm[4]);
    // The notes stay in the chunk; only the length says there are none.
    bk::SetU32(noNotes, 0, 0);
    // Larger than the formats can mean: refused before they are read.
    Bytes longTrack(2 + 0xFFFF + 1, 0);
    // The length word claims 65535 bytes, the most 16 bits can hold, and one byte follows beyond
    // that: 2 + 65535 + 1 = 65538.
    longTrack[0] = 0xFF, longTrack[1] = 0xFF;
    // The size limits are header plus largest content: 2 + 65535 = 65537 for music, 23 + 65536 =
    // 65559 for FM effects and 6 + 65536 = 65542 for tone effects. Each oversized case is one byte
    // beyond its limit. In the last two music cases six bytes of events are not a multiple of
    // four, once with a length word and once without.
    const Case cases[] = {
        {92, noNotes, "audiot.bk6: FM effect chunk 92 has no notes (length 0)"},
        {6, {0, 0, 0, 0, 9, 0, 1}, "audiot.bk6: tone effect chunk 6 has no sound data (length 0)"},
        {263, longTrack, "audiot.bk6: chunk 263 is 65538 bytes long; it can hold at most 65537"},
        {93, Bytes(23 + 0x10000 + 1, 1), "audiot.bk6: chunk 93 is 65560 bytes long; it can hold at most 65559"},
        {7, Bytes(6 + 0x10000 + 1, 1), "audiot.bk6: chunk 7 is 65543 bytes long; it can hold at most 65542"},
        {90, Bytes(22, 1), "audiot.bk6: FM effect chunk 90 is too short"},
        {91, tooManyNotes, "audiot.bk6: FM effect chunk 91 has 8 notes but holds 7"},
        {5, {1, 0, 0, 0, 9}, "audiot.bk6: tone effect chunk 5 is too short"},
        {261, {1}, "audiot.bk6: music chunk 261 is too short"},
        {261, {8, 0, 1, 2, 3, 4}, "audiot.bk6: music chunk 261 has 8 bytes of events but holds 4"},
        {261, {6, 0, 1, 2, 3, 4, 5, 6}, "audiot.bk6: music chunk 261 does not hold whole events"},
        {262, {0, 0, 1, 2, 3, 4}, "audiot.bk6: music chunk 262 does not hold whole events"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Fresh chunks for each case, so exactly one chunk is bad and the message cannot come from
        // an earlier case.
        bk::AudioChunks chunks = bk::AudioChunksFrom(MakeContent());
        chunks[c.chunk] = c.bytes;
        WriteFiles(chunks);
        // Opening succeeds in spite of the bad chunk, since what a chunk holds is checked when it
        // is loaded.
        CA_OpenAudioFiles();
        if (c.chunk >= kFMEffectsStart && c.chunk < kUnusedEffectsStart) {
            EXPECT_QUITS(CA_LoadFMSoundChunk(c.chunk), c.message);
        } else {
            EXPECT_QUITS(CA_LoadAudioChunk(c.chunk), c.message);
        }
        // The quitting load runs in the death test's child process, so this process still has the
        // files open and must close them before the next pair is written.
        CA_CloseDataFiles();
    }
}

TEST_F(AudioFileTest, HeadersThatDoNotDescribeTheFileAreRefused) {
    const bk::AudioFiles good = bk::AudioFilesBytes(bk::AudioChunksFrom(MakeContent()));
    // Works on a copy of the good files and changes one 4-byte offset, leaving the data file as it
    // was.
    auto withOffset = [&](int index, std::uint32_t value) {
        bk::AudioFiles files = good;
        bk::SetU32(files.header, 4 * index, value);
        return files;
    };
    bk::AudioFiles fewOffsets = good;
    // 699 bytes are 174 whole offsets and three bytes over; the partial offset must not count as
    // the 175th.
    fewOffsets.header.resize(4 * 174 + 3);
    bk::AudioFiles cut = good;
    // The header is untouched, so the last offset now points one byte past the end of the data and
    // the last chunk is the one reported.
    cut.data.resize(cut.data.size() - 1);
    struct Case {
        bk::AudioFiles files;
        std::string message;
    };
    const std::uint32_t start10 = data_io::U32At(good.header.data() + 4 * 10);
    const Case cases[] = {
        {fewOffsets, "audiohed.bk6: the header holds 174 offsets; the sound effects need 175"},
        {withOffset(11, start10 - 1), "audiohed.bk6: offset 11 (" + std::to_string(start10 - 1) + ") is below offset 10 (" + std::to_string(start10) + ")"},
        {cut, "audiohed.bk6: chunk 263 ends past the end of audiot.bk6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WriteFiles(c.files);
        // The open happens in the child process, so nothing is left to close here between cases.
        EXPECT_QUITS(CA_OpenAudioFiles(), c.message);
    }

    WriteFiles(good);
    CA_OpenAudioFiles();
    // Offset 264 exists in the header, but it only marks where chunk 263 ends.
    EXPECT_QUITS(CA_LoadAudioChunk(kMusicStart + 3), "audiohed.bk6: there is no audio chunk 264");
    EXPECT_QUITS(CA_LoadAudioChunk(-1), "audiohed.bk6: there is no audio chunk -1");
}

// A chunk of 2 GiB or more in a sparse audio file: its size does not fit the
// reader's 32-bit signed sizes, and it must be refused by what it claims
// before anything is allocated or read.
TEST_F(AudioFileTest, ChunksOfTwoGigabytesOrMoreAreRefusedBeforeTheyAreRead) {
    const bk::AudioFiles good = bk::AudioFilesBytes(bk::AudioChunksFrom(MakeContent()));
    // Opens a hole of `gap` bytes after `chunk`: the chunk grows by it, the
    // later chunks move with their offsets.
    auto spread = [&](int chunk, std::uint32_t gap) {
        bk::AudioFiles files = good;
        // The offset after the chunk is both its end and the start of the next one, so moving it
        // and the later ones by the same gap enlarges this chunk alone. The sum must stay below
        // 2^32, which the small original offsets allow even with a gap of 0xFFFF0000.
        const std::uint32_t end = data_io::U32At(good.header.data() + 4 * (chunk + 1));
        for (std::size_t i = 4 * static_cast<std::size_t>(chunk + 1); i + 4 <= files.header.size(); i += 4)
            bk::SetU32(files.header, i, data_io::U32At(good.header.data() + i) + gap);
        Write("audiohed.bk6", files.header);
        Write("audiot.bk6", bk::Bytes(good.data.begin(), good.data.begin() + end));
        const int handle = open("audiot.bk6", O_WRONLY);
        ASSERT_GE(handle, 0);
        const bk::Bytes rest(good.data.begin() + end, good.data.end());
        // Extending a file with ftruncate leaves a hole that reads as zeros, so no gigabytes have
        // to be written. Casting to off_t before adding keeps the position from wrapping in 32-bit
        // arithmetic.
        ASSERT_EQ(ftruncate(handle, static_cast<off_t>(end) + gap + static_cast<off_t>(rest.size())), 0);
        // For chunk 263 nothing follows, so this writes 0 bytes and the file ends with the hole.
        ASSERT_EQ(pwrite(handle, rest.data(), rest.size(), static_cast<off_t>(end) + gap),
                  static_cast<ssize_t>(rest.size()));
        close(handle);
    };
    auto sizeAfter = [&](int chunk, std::uint32_t gap) {
        return std::to_string(data_io::U32At(good.header.data() + 4 * (chunk + 1)) -
                              data_io::U32At(good.header.data() + 4 * chunk) + gap);
    };
    struct Case {
        int chunk;
        std::uint32_t gap;
        std::string limit;
    };
    // The gap alone is at least 2147483648, one more than a signed 32-bit size can hold. Chunk 200
    // belongs to no format, so its limit is that largest signed value; it was empty, and its new
    // size is exactly one above it.
    const Case cases[] = {
        {263, 0x80000000u, "65537"},  // the last music track, just past 2 GiB
        {262, 0xE0000000u, "65537"},  // a track in the middle, 3.5 GiB
        {93, 0x80000000u, "65559"},   // an FM effect
        {7, 0xFFFF0000u, "65542"},    // a tone effect, near 4 GiB
        {200, 0x80000000u, "2147483647"},  // a chunk the program never reads
    };
    for (const Case& c : cases) {
        const std::string message = "audiot.bk6: chunk " + std::to_string(c.chunk) + " is " +
                                    sizeAfter(c.chunk, c.gap) + " bytes long; it can hold at most " + c.limit;
        SCOPED_TRACE(message);
        spread(c.chunk, c.gap);
        CA_OpenAudioFiles();
        if (c.chunk >= kFMEffectsStart && c.chunk < kUnusedEffectsStart) {
            EXPECT_QUITS(CA_LoadFMSoundChunk(c.chunk), message);
        } else if (c.chunk < kMusicStart && c.chunk >= kUnusedEffectsStart) {
            // Nothing loads the chunks between the effects and the music in this test, so the size
            // query is the call that has to refuse them.
            EXPECT_QUITS(CA_AudioChunkSize(c.chunk), message);
        } else {
            EXPECT_QUITS(CA_LoadAudioChunk(c.chunk), message);
        }
        CA_CloseDataFiles();
    }
}

TEST_F(AudioFileTest, MissingOrEmptyAudioFilesCannotBeOpened) {
    EXPECT_QUITS(CA_OpenAudioFiles(), "Can't open audiohed.bk6!\n");
    // An empty header is reported in the same words as a missing one.
    dir.Write("audiohed.bk6", "");
    EXPECT_QUITS(CA_OpenAudioFiles(), "Can't open audiohed.bk6!\n");
    Write("audiohed.bk6", bk::AudioFilesBytes(bk::AudioChunksFrom(MakeContent())).header);
    EXPECT_QUITS(CA_OpenAudioFiles(), "Can't open audiot.bk6!\n");
}

// All data files together --------------------------------------------------------------------------

TEST_F(AudioFileTest, AllDataFilesOpenTogetherAndCloseSafelyAnyNumberOfTimes) {
    CA_CloseDataFiles();  // nothing open yet

    bk::MapSet maps;
    maps[0].emplace();
    const bk::MapFiles mapFiles = bk::MapFilesBytes(maps);
    Write("maphead.bk6", mapFiles.head);
    Write("gamemaps.bk6", mapFiles.maps);
    bk::GraphicsContent graphics;
    graphics.pictures[98] = bk::Picture{4, 1, {1, 2, 3, 4}};
    const bk::GraphicsFiles graphicsFiles = bk::GraphicsFilesBytes(bk::GraphicsChunksFrom(graphics));
    Write("vgadict.bk6", graphicsFiles.dictionary);
    Write("vgahead.bk6", graphicsFiles.header);
    Write("vgagraph.bk6", graphicsFiles.data);
    WriteFiles(bk::AudioChunksFrom(MakeContent()));

    // A stale map number, to show that opening resets it to -1 instead of keeping it.
    currentMap = 12;
    CA_OpenDataFiles();
    EXPECT_EQ(currentMap, -1);
    EXPECT_NE(mapFileHandle, -1);
    EXPECT_NE(graphicsFileHandle, -1);
    EXPECT_NE(audioFileHandle, -1);
    // Something is loaded from the graphics and the audio file, so that closing has chunks to free
    // as well as handles to close.
    CA_LoadGraphicsChunk(98);
    CA_LoadSoundsForMode(soundMode);
    CA_LoadAudioChunk(kMusicStart);

    CA_CloseDataFiles();
    EXPECT_EQ(mapFileHandle, -1);
    EXPECT_EQ(graphicsFileHandle, -1);
    EXPECT_EQ(audioFileHandle, -1);
    EXPECT_EQ(graphicsChunks[98], nullptr);
    EXPECT_EQ(pictureTable, nullptr);
    // The audio table itself is gone, not just its entries, so audioChunks must not be indexed
    // after closing. The graphics table stays and has null entries instead.
    EXPECT_EQ(audioChunks, nullptr);
    // Every handle is already -1 here; TearDown then closes once more.
    CA_CloseDataFiles();
}

}  // namespace
