// The page file: data-set detection, loading with its pad bytes, page access,
// the digitized-sound list, and the files the loader refuses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/file_io.h"
#include "data_dir.h"
#include "writers/pagefile.h"

namespace {

using bk::Bytes;

// Draws a sprite page the way the renderer reads it, into a 128 x 128 image.
bk::SpriteImage DrawShape(const std::uint8_t* page) {
    bk::SpriteImage image;
    // A page opens with its first and last column, both inclusive, followed by one 16-bit offset
    // per column that leads to the column's posts.
    const int left = data_io::U16At(page), right = data_io::U16At(page + 2);
    for (int x = left; x <= right; ++x) {
        const std::uint8_t* post = page + data_io::U16At(page + 4 + 2 * (x - left));
        // Posts take six bytes each, and an end word of 0 closes the column.
        for (; data_io::U16At(post) != 0; post += 6) {
            // End and start rows are stored doubled, so an end of 10 means the run stops before
            // row 5.
            const int end = data_io::U16At(post) / 2;
            // The base is the pixels' position less the first row, so that base + y finds row y.
            // Pixels at byte 6 for a run from row 4 give base 2; a run from row 100 would give
            // -94, which is why the field is read as signed.
            const int base = data_io::S16At(post + 2);
            for (int y = data_io::U16At(post + 4) / 2; y < end; ++y) image.pixels[y * 128 + x] = page[base + y];
        }
    }
    return image;
}

// The seed shifts every texel, so two walls with different small seeds differ at each position and
// a swapped page is noticed.
bk::WallTexture Wall(int seed) {
    bk::WallTexture wall;
    for (std::size_t i = 0; i < wall.texels.size(); ++i) wall.texels[i] = static_cast<std::uint8_t>(i * 7 + seed);
    return wall;
}

// Samples wrap at 256, and the seed sets the first one, which tells sounds of different seeds
// apart.
bk::DigitizedSound Sound(std::size_t length, int seed) {
    bk::DigitizedSound sound;
    for (std::size_t i = 0; i < length; ++i) sound.samples.push_back(static_cast<std::uint8_t>(i * 13 + seed));
    return sound;
}

// The smallest sprite with anything to draw, used where a test has to know the position of each
// byte in its page.
bk::SpriteImage SinglePixel(int x, int y, std::int16_t colour) {
    bk::SpriteImage sprite;
    sprite.pixels[y * 128 + x] = colour;
    return sprite;
}

// Sprites that exercise the post format: runs at both edges of the grid,
// several runs in a column, a full square, nothing at all, and the most
// posts a shape can have (every other row), which the 16-bit fields must hold.
std::vector<bk::SpriteImage> TestSprites() {
    std::vector<bk::SpriteImage> sprites(5);
    for (int y = 0; y < 128; ++y) {
        // Fills the first and last columns from top to bottom, with colours 0 to 127 on the left
        // and 255 down to 128 on the right.
        sprites[0].pixels[y * 128 + 0] = static_cast<std::int16_t>(y);
        sprites[0].pixels[y * 128 + 127] = static_cast<std::int16_t>(255 - y);
    }
    // Runs of three rows alternate between neighbouring columns: column 40 starts with rows 0 to
    // 2, column 41 with rows 3 to 5.
    for (int x = 40; x < 50; ++x)
        for (int y = 0; y < 128; ++y)
            if ((y / 3 + x) % 2 == 0) sprites[1].pixels[y * 128 + x] = static_cast<std::int16_t>(x + y);
    for (int i = 0; i < 128 * 128; ++i) sprites[2].pixels[i] = static_cast<std::int16_t>(i % 256);
    // 64 single-row runs in each of 128 columns make 8192 posts, which take 49152 bytes at six
    // bytes each before pixels and column offsets are added.
    for (int i = 0; i < 128 * 128; ++i)
        if ((i / 128) % 2 == 0) sprites[4].pixels[i] = static_cast<std::int16_t>(i % 251);
    return sprites;  // sprites[3] stays transparent
}

// Writes a page file from raw bytes or from a layout. Tests edit the layout when offsets should
// follow the change, and the bytes when a table field itself has to be wrong.
class PageFileTest : public DataDirTest {
protected:
    void WriteFile(const Bytes& bytes) { Write("vswap.bk6", bytes); }
    void WriteFile(const bk::PageFileLayout& layout) { WriteFile(bk::PageFileBytes(layout)); }

    // Loads and builds the sound list, as start-up and the sound manager do.
    void Load() {
        // The pages must be loaded first, because the sound list is built from them.
        PM_LoadPageFile();
        PM_BuildDigiList();
    }

    // Reads the whole sound in one stretch from its first page. This works only while a sound's
    // pages lie back to back in memory, so a pad byte between them would show up as a wrong
    // sample. Start pages in the list count from the first sound page, hence the added
    // PMSoundStart.
    std::vector<std::uint8_t> SoundBytes(int index) const {
        const std::uint8_t* start = PM_GetPage(static_cast<std::int32_t>(DigiList[index].startPage) + PMSoundStart);
        return {start, start + DigiList[index].length};
    }
};

// A file with sounds only: page 0 onwards are sound pages, then the list.
bk::PageFileLayout SoundsOnly(const std::vector<bk::DigitizedSound>& sounds) {
    bk::PageFileContent content;
    content.sounds = sounds;
    return bk::LayoutPages(content);
}

// The offset table follows three 16-bit header words: the page count, the first sprite page and
// the first sound page. Page 3's offset is therefore at byte 18.
void SetOffset(Bytes& file, int page, std::uint32_t offset) { bk::SetU32(file, 6 + 4 * page, offset); }

// Data-set detection ------------------------------------------------------------------------

TEST_F(PageFileTest, DetectionPicksTheFirstPageFileAndOpensItsEpisodes) {
    struct Case {
        std::vector<std::string> present;
        const char* extension;
        std::vector<std::uint8_t> episodes;
    };
    // When several page files are present, bk6 wins over bk3 and bk3 over bk1. The choice also
    // opens one, three or six episodes.
    const Case cases[] = {
        {{"vswap.bk1"}, "bk1", {1, 0, 0, 0, 0, 0}},
        {{"vswap.bk3", "vswap.bk1"}, "bk3", {1, 1, 1, 0, 0, 0}},
        {{"vswap.bk6", "vswap.bk3"}, "bk6", {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        // A new directory for each case keeps the page files of earlier cases out of the search.
        ScratchDir scratch;
        ASSERT_EQ(chdir(scratch.path().c_str()), 0);
        // One byte is enough, because detection goes by the file's presence and does not read
        // pages.
        for (const std::string& name : c.present) scratch.Write(name, "x");
        // Puts the flags back to the first episode alone; otherwise episodes opened by an earlier
        // case would still be set.
        std::memcpy(episodeAvailable, "\1\0\0\0\0\0", 6);

        DetectDataSet();

        EXPECT_STREQ(dataExtension, c.extension);
        EXPECT_STREQ(graphicsExtension, c.extension);
        EXPECT_STREQ(audioExtension, c.extension);
        EXPECT_EQ(std::string(configFileName), std::string("config.") + c.extension);
        EXPECT_EQ(std::string(saveGameFileName), std::string("savegam?.") + c.extension);
        EXPECT_EQ(std::string(hintFileName), std::string("hintep1.") + c.extension);
        EXPECT_EQ(std::vector<std::uint8_t>(episodeAvailable, episodeAvailable + 6), c.episodes);
        // Goes back to the fixture's directory before the scratch directory goes out of scope.
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
}

TEST_F(PageFileTest, DetectionWithoutAPageFileEndsTheProgram) {
    // A page file with an extension outside the known three does not count.
    dir.Write("vswap.bk2", "x");
    EXPECT_QUITS(DetectDataSet(), "NO BRACKMOOR 3-D DATA FILES to be found!");
}

// Loading -------------------------------------------------------------------------------------

TEST_F(PageFileTest, EveryPageKindReadsBackAsWritten) {
    bk::PageFileContent content;
    content.walls = {Wall(1), Wall(2)};
    content.sprites = TestSprites();
    // The lengths cover a partly filled page, an exactly full one, a sound over many pages and a
    // single byte. 70001 samples need 18 pages: 17 full ones hold 69632, and 369 bytes remain.
    content.sounds = {Sound(100, 1), Sound(4096, 2), Sound(70001, 3), Sound(1, 4)};
    WriteFile(bk::PageFileBytes(content));

    Load();

    // Two walls put the first sprite at page 2, and five sprites put the first sound at page 7.
    // The last page counted below is the sound list.
    ASSERT_EQ(PMSpriteStart, 2);
    ASSERT_EQ(PMSoundStart, 7);
    ASSERT_EQ(pageCount, 7 + 1 + 1 + 18 + 1 + 1);
    for (int w = 0; w < 2; ++w) {
        ASSERT_EQ(PM_GetPageSize(w), 16384u);
        EXPECT_EQ(std::memcmp(PM_GetPage(w), content.walls[w].texels.data(), 16384), 0) << "wall " << w;
    }
    for (int s = 0; s < 5; ++s) {
        const std::uint8_t* page = PM_GetPage(PMSpriteStart + s);
        EXPECT_EQ((page - pageData) % 2, 0) << "sprite pages start at an even distance";
        EXPECT_EQ(DrawShape(page).pixels, content.sprites[s].pixels) << "sprite " << s;
    }
    ASSERT_EQ(digiCount, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SoundBytes(i), content.sounds[i].samples) << "sound " << i;
    // The list page must start at an even distance as well, like the sprite pages.
    EXPECT_EQ((PM_GetPage(pageCount - 1) - pageData) % 2, 0);
}

TEST_F(PageFileTest, APadInFrontOfTheListPageIsNoPartOfTheLastSound) {
    struct Case {
        std::size_t length;
        bool padded;
    };
    // Both lengths spill into a second page, with 1 and 2 bytes there. Only the single byte leaves
    // the list page at an odd position and calls for a pad.
    for (const Case c : {Case{4097, true}, Case{4098, false}}) {
        SCOPED_TRACE(c.length);
        WriteFile(SoundsOnly({Sound(c.length, 5)}));
        Load();
        EXPECT_EQ(lastPagePadded, c.padded);
        // The page size includes the pad, so both cases report 2 bytes here. lastPagePadded is
        // what tells them apart.
        EXPECT_EQ(PM_GetPageSize(pageCount - 2), c.length - 4096 + (c.padded ? 1 : 0));
        if (c.padded) {
            EXPECT_EQ(PM_GetPage(pageCount - 1)[-1], 0) << "the pad byte is zero";
        }
        // The pad has to be taken off again, or the first case would come out as 4098 samples.
        EXPECT_EQ(DigiList[0].length, c.length);
        EXPECT_EQ(SoundBytes(0), Sound(c.length, 5).samples);
        PM_FreeDigiList();
        PM_FreePageFile();
    }
}

// An empty sprite page is padded as well; the block must still hold every
// page (the sanitizer build sees an overrun here).
TEST_F(PageFileTest, AnEmptySpritePageIsPaddedAndTheBlockStillFits) {
    bk::PageFileContent content;
    content.sprites = {SinglePixel(3, 4, 9), bk::SpriteImage()};
    content.sounds = {Sound(1, 7)};
    bk::PageFileLayout layout = bk::LayoutPages(content);
    // The sprite must have an odd size, or no pad would be needed and the test would prove
    // nothing.
    ASSERT_EQ(layout.pages[0]->size() % 2, 1u);
    // Takes away the page's content but keeps its table entry, so later pages keep their numbers.
    layout.pages[1].reset();
    WriteFile(layout);

    Load();

    EXPECT_EQ(PM_GetPageSize(1), 0u);
    EXPECT_EQ(PM_GetPage(1) - pageData, 16) << "padded after the 15-byte sprite";
    // The empty page ends where it starts, at 16. The one-byte sound then takes byte 16, and the
    // pad at 17 brings the list page to 18.
    EXPECT_EQ(PM_GetPage(3) - pageData, 18) << "and again in front of the list page";
    EXPECT_TRUE(lastPagePadded);
    EXPECT_EQ(DrawShape(PM_GetPage(0)).pixels, content.sprites[0].pixels);
    ASSERT_EQ(digiCount, 1);
    EXPECT_EQ(SoundBytes(0), content.sounds[0].samples);
}

TEST_F(PageFileTest, AnEmptyPageTakesNoBytesAndThePageBeforeItsStoredLength) {
    bk::PageFileLayout layout = SoundsOnly({Sound(4096 * 3, 1)});
    layout.pages[1].reset();
    // Page 0 has 4096 bytes in the file but claims 100. Its size normally comes from the next
    // page's offset; with page 1 empty there is none to use, so the stored length decides.
    layout.lengths = {100, 0, 4096, 4};
    WriteFile(layout);

    PM_LoadPageFile();

    EXPECT_EQ(PM_GetPageSize(0), 100u);
    EXPECT_EQ(PM_GetPageSize(1), 0u);
    // A page without bytes shares its address with the page after it.
    EXPECT_EQ(PM_GetPage(1), PM_GetPage(2));
    const Bytes expected = Sound(4096 * 3, 1).samples;
    EXPECT_EQ(std::memcmp(PM_GetPage(0), expected.data(), 100), 0);
    // Page 2 still holds the third block of samples, 8192 bytes into the sound; the empty page
    // does not shift it.
    EXPECT_EQ(std::memcmp(PM_GetPage(2), expected.data() + 8192, 4096), 0);
}

TEST_F(PageFileTest, PageOffsetsMustLieInTheFile) {
    Bytes file = bk::PageFileBytes(SoundsOnly({Sound(8192, 1)}));
    const std::uint32_t first = data_io::U32At(file.data() + 6);
    const auto size = static_cast<std::uint32_t>(file.size());

    // Equal to page 0's offset: accepted, page 0 is then empty of bytes.
    Bytes same = file;
    SetOffset(same, 1, first);
    WriteFile(same);
    PM_LoadPageFile();
    EXPECT_EQ(PM_GetPageSize(0), 0u);
    // Page 1 now starts at the first sound byte and runs up to the list page, so it covers both
    // blocks of 4096.
    EXPECT_EQ(PM_GetPageSize(1), 8192u);
    PM_FreePageFile();

    struct Case {
        std::uint32_t offset;
    };
    // The first position past the end, the last one before page 0, and the largest value the field
    // can hold.
    for (const Case c : {Case{size}, Case{first - 1}, Case{0xFFFFFFFFu}}) {
        Bytes bad = file;
        SetOffset(bad, 1, c.offset);
        WriteFile(bad);
        char message[100];
        std::snprintf(message, sizeof message, "Illegal page offset for page 1: %u (filesize: %u)", c.offset, size);
        EXPECT_QUITS(PM_LoadPageFile(), message);
    }
}

TEST_F(PageFileTest, PagesOutOfOrderOrOverlappingAreRefused) {
    const Bytes file = bk::PageFileBytes(SoundsOnly({Sound(4096 * 3, 1)}));
    // Reads from the unchanged file, so the second half of the swap still sees the old offset of
    // page 1.
    auto offset = [&](int page) { return data_io::U32At(file.data() + 6 + 4 * page); };

    Bytes swapped = file;
    SetOffset(swapped, 1, offset(2));
    SetOffset(swapped, 2, offset(1));
    WriteFile(swapped);
    EXPECT_QUITS(PM_LoadPageFile(), "vswap.bk6: page 2 lies before page 1");

    // Page 0 keeps its stored length across the empty page 1 and runs into page 2.
    Bytes overlapping = file;
    // An offset of 0 marks a page without bytes.
    SetOffset(overlapping, 1, 0);
    // The length table follows the offsets of all four pages, at byte 6 + 16 = 22. Page 0's 4097
    // bytes reach one byte into page 2, which starts 4096 bytes after it.
    bk::SetU16(overlapping, 6 + 4 * 4, 4097);
    SetOffset(overlapping, 2, offset(0) + 4096);
    WriteFile(overlapping);
    EXPECT_QUITS(PM_LoadPageFile(), "vswap.bk6: page 2 overlaps page 0");

    Bytes pastEnd = file;
    // Emptying the list page makes page 2 rely on its stored length. The 8000 set next is more
    // than the file has left, which is 4096 samples and a short list.
    SetOffset(pastEnd, 3, 0);
    bk::SetU16(pastEnd, 6 + 4 * 4 + 2 * 2, 8000);
    WriteFile(pastEnd);
    EXPECT_QUITS(PM_LoadPageFile(), "vswap.bk6: page 2 runs past the end of the file");
}

// A page moved far out into a sparse file would make the loader read
// gigabytes of nothing; no page can be longer than its 16-bit length field.
TEST_F(PageFileTest, APageLongerThanAnyPageCanBeIsRefusedBeforeItIsRead) {
    const Bytes file = bk::PageFileBytes(SoundsOnly({Sound(4096 * 3, 1)}));
    const std::uint32_t listAt = data_io::U32At(file.data() + 6 + 4 * 3);
    const std::uint32_t lastSoundAt = data_io::U32At(file.data() + 6 + 4 * 2);
    // 3.5 GiB, which still fits the unsigned 32-bit offset.
    constexpr std::uint32_t kFarOut = 0xE0000000u;
    Bytes moved = file;
    SetOffset(moved, 3, kFarOut);
    // Drops the list from its usual place, so that the write below leaves a hole between the last
    // sound and the list.
    WriteFile(Bytes(moved.begin(), moved.begin() + listAt));
    {
        const int handle = open("vswap.bk6", O_WRONLY);
        ASSERT_GE(handle, 0);
        const std::size_t listBytes = file.size() - listAt;
        ASSERT_EQ(pwrite(handle, file.data() + listAt, listBytes, kFarOut), static_cast<ssize_t>(listBytes));
        close(handle);
    }
    char message[120];
    // Page 2 seems to reach all the way to the moved list page, so its length is the distance
    // between the two offsets.
    std::snprintf(message, sizeof message, "vswap.bk6: page 2 is %u bytes long; a page holds at most 65535",
                  kFarOut - lastSoundAt);
    EXPECT_QUITS(PM_LoadPageFile(), message);
}

TEST_F(PageFileTest, HeadersThatCannotDescribeAFileAreRefused) {
    struct Case {
        Bytes file;
        const char* message;
    };
    // A valid file of two pages, one sound page and the list, whose start fields the helper below
    // overwrites.
    Bytes counts = bk::PageFileBytes(SoundsOnly({Sound(10, 1)}));
    auto withStarts = [&](std::uint16_t sprites, std::uint16_t sounds) {
        Bytes b = counts;
        bk::SetU16(b, 2, sprites);
        bk::SetU16(b, 4, sounds);
        return b;
    };
    // The header needs 6 bytes. Three pages need 18 bytes of tables, 4 for an offset and 2 for a
    // length each, but only 3 follow. Sounds may not start before the sprites, nor at page 2 of a
    // two-page file, where no page is left for the list.
    const Case cases[] = {
        {{2, 0, 0}, "vswap.bk6: the header is cut short"},
        {{0, 0, 0, 0, 0, 0}, "vswap.bk6: the file holds no pages"},
        {{3, 0, 0, 0, 0, 0, 1, 2, 3}, "vswap.bk6: the page tables are cut short"},
        {withStarts(1, 0), "vswap.bk6: sprites from page 1 and sounds from page 0 do not fit 2 pages"},
        {withStarts(0, 2), "vswap.bk6: sprites from page 0 and sounds from page 2 do not fit 2 pages"},
    };
    for (const Case& c : cases) {
        WriteFile(c.file);
        EXPECT_QUITS(PM_LoadPageFile(), c.message);
    }
}

TEST_F(PageFileTest, AMissingPageFileCannotBeOpened) {
    EXPECT_QUITS(PM_LoadPageFile(), "Can't open vswap.bk6!\n");
}

// Pages the renderer would read beyond -------------------------------------------------------

TEST_F(PageFileTest, AShortWallPageIsRefused) {
    bk::PageFileContent content;
    content.walls = {Wall(1), Wall(2)};
    bk::PageFileLayout layout = bk::LayoutPages(content);
    // Shortens the second wall in the layout, so the offsets written to the file agree with its
    // 16000 bytes and only the wall size is wrong.
    layout.pages[1]->resize(16000);
    WriteFile(layout);
    EXPECT_QUITS(PM_LoadPageFile(), "vswap.bk6: wall page 1 holds 16000 bytes, not 16384");
}

TEST_F(PageFileTest, SpriteShapesReachingOutsideTheirPageAreRefused) {
    // One opaque pixel at (3, 4): left 3, right 3, column at 6, pixel at 6,
    // the post at 7 (end, base, start), the terminator at 13.
    const Bytes good = bk::EncodeSpriteShape(SinglePixel(3, 4, 9));
    ASSERT_EQ(good.size(), 15u);
    struct Case {
        int at;
        std::uint16_t value;
        const char* message;
    };
    // A right edge of 128 is one past the last column. 258 halves to row 129, beyond the 128 rows,
    // and a start of 12 gives row 6 after the end row 5. For row 4, base 20 points at byte 24 of a
    // 16-byte page, while 0xFFF0 is read as -16 and points 12 bytes in front of it.
    const Case cases[] = {
        {2, 128, "vswap.bk6: sprite page 0 has the columns 3..128"},
        {0, 4, "vswap.bk6: sprite page 0 has the columns 4..3"},
        {4, 15, "vswap.bk6: sprite page 0: column 3 runs past the page"},  // the pad makes 16
        {7, 258, "vswap.bk6: sprite page 0: column 3 has a post from row 4 to 129"},
        {11, 12, "vswap.bk6: sprite page 0: column 3 has a post from row 6 to 5"},
        {9, 20, "vswap.bk6: sprite page 0: column 3 takes its pixels from outside the page"},
        {9, 0xFFF0, "vswap.bk6: sprite page 0: column 3 takes its pixels from outside the page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        bk::PageFileLayout layout;
        Bytes page = good;
        bk::SetU16(page, c.at, c.value);
        // The four zero bytes serve as the page after the sprite, where the sounds begin.
        layout.pages = {page, Bytes(4, 0)};
        layout.spriteStart = 0;
        layout.soundStart = 1;
        WriteFile(layout);
        EXPECT_QUITS(PM_LoadPageFile(), c.message);
    }
}

// Page access ----------------------------------------------------------------------------------

TEST_F(PageFileTest, PagesOutsideTheFileEndTheProgram) {
    WriteFile(SoundsOnly({Sound(10, 1)}));
    PM_LoadPageFile();
    // Makes sure that 2 is the first number past the end.
    ASSERT_EQ(pageCount, 2);
    EXPECT_QUITS(PM_GetPage(-1), "PM_GetPage: Tried to access illegal page: -1");
    EXPECT_QUITS(PM_GetPage(2), "PM_GetPage: Tried to access illegal page: 2");
    EXPECT_QUITS(PM_GetPageSize(2), "PM_GetPageSize: Tried to access illegal page: 2");
    EXPECT_QUITS(PM_GetPageSize(-1), "PM_GetPageSize: Tried to access illegal page: -1");
}

// Both free functions must cope with nothing being loaded, and the page file may be freed twice in
// a row.
TEST_F(PageFileTest, FreeingIsSafeBeforeLoadingAndTwice) {
    PM_FreePageFile();
    PM_FreeDigiList();
    WriteFile(SoundsOnly({Sound(10, 1)}));
    Load();
    PM_FreeDigiList();
    PM_FreePageFile();
    PM_FreePageFile();
    EXPECT_EQ(pagePointers, nullptr);
    // Page 0 was valid before the free, so freeing must also make the page numbers invalid, not
    // just release the memory.
    EXPECT_QUITS(PM_GetPage(0), "PM_GetPage: Tried to access illegal page: 0");
}

// The digitized-sound list -------------------------------------------------------------------

// Sounds of 64 KiB and more keep only their low 16 bits in the list; the
// rest comes from their pages.
TEST_F(PageFileTest, LongSoundLengthsAreRebuiltFromTheirPages) {
    struct Case {
        std::size_t samples;
        std::uint16_t storedLow;
        std::uint32_t length;
    };
    // 70000 is 65536 + 4464. A stored 5000 is above 4464, so the upper part drops by 65536 and the
    // length becomes 5000. In the same way 140000 is 131072 + 8928, and a stored 9000 gives 65536
    // + 9000 = 74536. In the first four cases the stored bits equal the pages' own and the full
    // length returns.
    const Case cases[] = {
        {65535, 65535, 65535},
        {65536, 0, 65536},
        {70000, 70000 & 0xFFFF, 70000},
        {200000, 200000 & 0xFFFF, 200000},
        // Stored low bits above the pages' own: one is borrowed from the upper part.
        {70000, 5000, 5000},
        {140000, 9000, 65536 + 9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        // The second sound marks where the pages of the first one end.
        bk::PageFileLayout layout = SoundsOnly({Sound(c.samples, 2), Sound(10, 3)});
        // A list entry is two 16-bit words, start page and length, so the first sound's length is
        // at byte 2.
        bk::SetU16(*layout.pages.back(), 2, c.storedLow);
        WriteFile(layout);
        Load();
        ASSERT_EQ(digiCount, 2);
        EXPECT_EQ(DigiList[0].length, c.length);
        EXPECT_EQ(DigiList[1].length, 10u);
        PM_FreeDigiList();
        PM_FreePageFile();
    }
}

TEST_F(PageFileTest, AListEntryPastTheSoundPagesEndsTheList) {
    bk::PageFileLayout layout = SoundsOnly({Sound(10, 1), Sound(20, 2), Sound(30, 3)});
    // 3 sound pages and the list: N - 1 = 3 ends the list at the second entry.
    bk::SetU16(*layout.pages.back(), 4, 3);
    WriteFile(layout);
    Load();
    // The third entry has a valid start page, but the list stops at the first bad one and never
    // gets to it.
    ASSERT_EQ(digiCount, 1);
    EXPECT_EQ(DigiList[0].length, 10u);
}

TEST_F(PageFileTest, ASoundLongerThanItsPagesIsRefused) {
    bk::PageFileLayout layout = SoundsOnly({Sound(10, 1), Sound(20, 2)});
    // One sample more than the single page of sound 0 holds.
    bk::SetU16(*layout.pages.back(), 2, 11);
    WriteFile(layout);
    // Loading accepts the file, because sound lengths are compared with their pages only when the
    // list is built.
    PM_LoadPageFile();
    EXPECT_QUITS(PM_BuildDigiList(), "vswap.bk6: sound 0 is 11 bytes long but its pages hold 10");
}

}  // namespace
