// The page file and the detection of the data set.
//
// Sections: data-set detection; loading (header and tables, the layout check,
// the copy with its pad bytes, the wall and sprite checks); page access; the
// digitized-sound list.
//
// The whole file is read once at start-up into pageData; pagePointers gives
// every page's start. Pad bytes keep sprite pages and the list page at even
// distances from the block's start so their 16-bit fields are aligned. Start-up
// calls DetectDataSet and PM_LoadPageFile, the sound manager PM_BuildDigiList,
// the shutdown PM_FreePageFile.
#include "data/pagefile.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/datafiles.h"
#include "data/file_io.h"

using data_io::S16At;
using data_io::U16At;
using data_io::U32At;

char dataExtension[4] = "";
char graphicsExtension[4] = "";
char audioExtension[4] = "";
char configFileName[13] = "config.";
char saveGameFileName[13] = "savegam?.";
char hintFileName[13] = "hintep1.";
std::uint8_t episodeAvailable[6] = {1, 0, 0, 0, 0, 0};

std::int32_t pageCount = 0;
std::int32_t PMSpriteStart = 0;
std::int32_t PMSoundStart = 0;
std::uint8_t* pageData = nullptr;
std::uint8_t** pagePointers = nullptr;
bool lastPagePadded = false;

DigiListEntry* DigiList = nullptr;
std::uint16_t digiCount = 0;

namespace {

constexpr int kWallPageSize = 128 * 128;
constexpr int kShapeColumns = 128;
constexpr int kPostSize = 6;

char pageFileName[13] = "";

// A page holds at most what its 16-bit length field can record.
constexpr std::uint32_t kMaxPageBytes = 0xFFFF;

// What loading holds while it works: released by PM_FreePageFile too, so that
// a file refused half way leaves nothing open or allocated behind it.
int loadFile = -1;
std::uint32_t* loadOffsets = nullptr;
std::uint16_t* loadLengths = nullptr;
std::uint8_t* loadTables = nullptr;
std::uint32_t* loadSizes = nullptr;

void ReleaseLoadTemporaries() {
    data_io::CloseFile(loadFile);
    std::free(loadOffsets);
    loadOffsets = nullptr;
    std::free(loadLengths);
    loadLengths = nullptr;
    std::free(loadTables);
    loadTables = nullptr;
    std::free(loadSizes);
    loadSizes = nullptr;
}

}  // namespace

// Data-set detection ----------------------------------------------------------

void DetectDataSet() {
    struct DataSet {
        const char* extension;
        int episodes;
    };
    // Probed in this order; the first page file found decides.
    static constexpr DataSet kDataSets[] = {
        {"bk6", 6},
        {"bk3", 3},
        {"bk1", 1},
    };

    const DataSet* found = nullptr;
    for (const DataSet& set : kDataSets) {
        char name[13];
        std::snprintf(name, sizeof name, "vswap.%s", set.extension);
        struct stat status;
        if (stat(name, &status) == 0) {
            found = &set;
            break;
        }
    }
    if (found == nullptr) Quit("NO BRACKMOOR 3-D DATA FILES to be found!");

    for (int episode = 1; episode < found->episodes; ++episode) episodeAvailable[episode] = 1;

    std::snprintf(dataExtension, sizeof dataExtension, "%s", found->extension);
    std::snprintf(graphicsExtension, sizeof graphicsExtension, "%s", dataExtension);
    std::snprintf(audioExtension, sizeof audioExtension, "%s", dataExtension);
    std::snprintf(configFileName, sizeof configFileName, "config.%s", dataExtension);
    std::snprintf(saveGameFileName, sizeof saveGameFileName, "savegam?.%s", dataExtension);
    std::snprintf(hintFileName, sizeof hintFileName, "hintep1.%s", dataExtension);
}

// Loading -----------------------------------------------------------------------

namespace {

bool IsSpritePage(std::int32_t page) { return page >= PMSpriteStart && page < PMSoundStart; }

// A shape is drawn column by column from its post lists without any checks,
// so everything it refers to must lie inside the page.
void CheckSpriteShape(std::int32_t page) {
    const std::uint8_t* shape = pagePointers[page];
    const std::uint32_t size = PM_GetPageSize(page);
    if (size < 4) Quit("%s: sprite page %i is too short", pageFileName, page);

    const int left = U16At(shape);
    const int right = U16At(shape + 2);
    if (left > right || right >= kShapeColumns)
        Quit("%s: sprite page %i has the columns %i..%i", pageFileName, page, left, right);
    const std::uint32_t columns = static_cast<std::uint32_t>(right - left + 1);
    if (4 + 2 * columns > size)
        Quit("%s: sprite page %i: its column table runs past the page", pageFileName, page);

    for (std::uint32_t column = 0; column < columns; ++column) {
        std::uint32_t post = U16At(shape + 4 + 2 * column);
        for (;;) {
            if (post + 2 > size)
                Quit("%s: sprite page %i: column %i runs past the page", pageFileName, page,
                     left + static_cast<int>(column));
            const std::uint32_t end = U16At(shape + post);
            if (end == 0) break;
            if (post + kPostSize > size)
                Quit("%s: sprite page %i: column %i runs past the page", pageFileName, page,
                     left + static_cast<int>(column));
            const std::int32_t base = S16At(shape + post + 2);
            const std::uint32_t start = U16At(shape + post + 4);
            if (start > end || end > 2 * kShapeColumns)
                Quit("%s: sprite page %i: column %i has a post from row %u to %u", pageFileName,
                     page, left + static_cast<int>(column), start / 2, end / 2);
            const std::int32_t first = base + static_cast<std::int32_t>(start / 2);
            const std::int32_t last = base + static_cast<std::int32_t>(end / 2) - 1;
            if (start / 2 < end / 2 && (first < 0 || last >= static_cast<std::int32_t>(size)))
                Quit("%s: sprite page %i: column %i takes its pixels from outside the page",
                     pageFileName, page, left + static_cast<int>(column));
            post += kPostSize;
        }
    }
}

void CheckPageContents() {
    for (std::int32_t page = 0; page < PMSpriteStart; ++page) {
        const std::uint32_t size = PM_GetPageSize(page);
        if (size != 0 && size < kWallPageSize)
            Quit("%s: wall page %i holds %u bytes, not %i", pageFileName, page, size, kWallPageSize);
    }
    for (std::int32_t page = PMSpriteStart; page < PMSoundStart; ++page)
        if (PM_GetPageSize(page) != 0) CheckSpriteShape(page);
}

}  // namespace

void PM_LoadPageFile() {
    PM_FreePageFile();
    std::snprintf(pageFileName, sizeof pageFileName, "vswap.%s", dataExtension);
    loadFile = CA_OpenDataFile(pageFileName);
    const int file = loadFile;

    const std::int64_t fileSize = data_io::FileSizeOf(file);
    std::uint8_t header[6];
    // Page offsets are 32-bit: nothing past 4 GB can belong to a page.
    if (fileSize > 0xFFFFFFFFLL)
        Quit("%s: the file is larger than the 4 GB its page offsets reach", pageFileName);
    if (fileSize < 6 || !data_io::ReadAt(file, 0, header, sizeof header))
        Quit("%s: the header is cut short", pageFileName);
    const std::int32_t count = U16At(header);
    const std::int32_t spriteStart = U16At(header + 2);
    const std::int32_t soundStart = U16At(header + 4);
    // The last page is always the sound list, so a file needs at least one page
    // and the sprite and sound ranges must end before it.
    if (count == 0) Quit("%s: the file holds no pages", pageFileName);
    if (spriteStart > soundStart || soundStart > count - 1)
        Quit("%s: sprites from page %i and sounds from page %i do not fit %i pages", pageFileName,
             spriteStart, soundStart, count);

    auto* offsets = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) * (count + 1)));
    loadOffsets = offsets;
    RequireMemory(offsets, "pm", __LINE__);
    auto* lengths = static_cast<std::uint16_t*>(std::malloc(sizeof(std::uint16_t) * count));
    loadLengths = lengths;
    RequireMemory(lengths, "pm", __LINE__);
    {
        const std::size_t tableBytes = 6 * static_cast<std::size_t>(count);
        if (static_cast<std::uint64_t>(fileSize) < 6 + tableBytes)
            Quit("%s: the page tables are cut short", pageFileName);
        loadTables = static_cast<std::uint8_t*>(std::malloc(tableBytes));
        RequireMemory(loadTables, "pm", __LINE__);
        if (!data_io::ReadAt(file, 6, loadTables, tableBytes))
            Quit("%s: the page tables are cut short", pageFileName);
        for (std::int32_t i = 0; i < count; ++i) {
            offsets[i] = U32At(loadTables + 4 * i);
            lengths[i] = U16At(loadTables + 4 * count + 2 * i);
        }
        std::free(loadTables);
        loadTables = nullptr;
    }
    const auto size = static_cast<std::uint32_t>(fileSize);
    offsets[count] = size;

    for (std::int32_t i = 0; i < count; ++i) {
        if (offsets[i] != 0 && (offsets[i] < offsets[0] || offsets[i] >= size)) {
            // The fixed message does not name the file.
            std::printf("%s: page %i lies outside the file\n", pageFileName, i);
            std::fflush(stdout);
            Quit("Illegal page offset for page %i: %u (filesize: %u)", i, offsets[i], size);
        }
    }

    // Page sizes and the layout check. A page runs to the next page's offset,
    // or for its stored length when the next page is empty. Pages must follow
    // each other in index order without overlapping and end inside the file;
    // anything else would make the block below too small for the pages.
    auto* sizes = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) * count));
    loadSizes = sizes;
    RequireMemory(sizes, "pm", __LINE__);
    std::int32_t previous = -1;
    std::uint32_t previousEnd = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        sizes[i] = 0;
        if (offsets[i] == 0) continue;
        if (previous >= 0 && offsets[i] < offsets[previous])
            Quit("%s: page %i lies before page %i", pageFileName, i, previous);
        if (previous >= 0 && offsets[i] < previousEnd)
            Quit("%s: page %i overlaps page %i", pageFileName, i, previous);
        if (offsets[i + 1] != 0) {
            if (offsets[i + 1] < offsets[i])
                Quit("%s: page %i lies before page %i", pageFileName, i + 1, i);
            sizes[i] = offsets[i + 1] - offsets[i];
        } else {
            sizes[i] = lengths[i];
            if (static_cast<std::uint64_t>(offsets[i]) + sizes[i] > size)
                Quit("%s: page %i runs past the end of the file", pageFileName, i);
        }
        // Checked before anything is read: a page moved far out into a
        // sparse file would otherwise make the loader read gigabytes.
        if (sizes[i] > kMaxPageBytes)
            Quit("%s: page %i is %u bytes long; a page holds at most %u", pageFileName, i, sizes[i],
                 kMaxPageBytes);
        previous = i;
        previousEnd = offsets[i] + sizes[i];
    }

    // The block is sized by the copy's own pad decisions. Counting pads from
    // file offsets alone can come out short: an empty sprite page is padded
    // too, and a page cut to its stored length shifts every later page.
    pageCount = count;
    PMSpriteStart = spriteStart;
    PMSoundStart = soundStart;
    std::uint64_t blockSize = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if ((IsSpritePage(i) || i == count - 1) && (blockSize & 1) != 0) ++blockSize;
        blockSize += sizes[i];
    }

    pageData = static_cast<std::uint8_t*>(std::malloc(blockSize > 0 ? blockSize : 1));
    RequireMemory(pageData, "pm", __LINE__);
    pagePointers = static_cast<std::uint8_t**>(std::malloc(sizeof(std::uint8_t*) * (count + 1)));
    RequireMemory(pagePointers, "pm", __LINE__);

    std::uint8_t* p = pageData;
    for (std::int32_t i = 0; i < count; ++i) {
        if ((IsSpritePage(i) || i == count - 1) && ((p - pageData) & 1) != 0) {
            *p++ = 0;
            if (i == count - 1) lastPagePadded = true;
        }
        pagePointers[i] = p;
        if (offsets[i] != 0) {
            if (!data_io::ReadAt(file, offsets[i], p, sizes[i]))
                Quit("%s: page %i cannot be read", pageFileName, i);
            p += sizes[i];
        }
    }
    pagePointers[count] = p;

    ReleaseLoadTemporaries();

    CheckPageContents();
}

void PM_FreePageFile() {
    ReleaseLoadTemporaries();
    std::free(pagePointers);
    pagePointers = nullptr;
    std::free(pageData);
    pageData = nullptr;
    // With no pages left every access takes the illegal-page path.
    pageCount = 0;
    lastPagePadded = false;
}

[[noreturn]] void PM_IllegalPage(const char* routine, std::int32_t page) {
    Quit("%s: Tried to access illegal page: %i", routine, page);
}

// The digitized-sound list -------------------------------------------------------

void PM_BuildDigiList() {
    PM_FreeDigiList();
    const std::int32_t listPage = pageCount - 1;
    const std::uint8_t* list = PM_GetPage(listPage);
    const std::uint32_t listSize = PM_GetPageSize(listPage);

    const auto entries = static_cast<std::uint16_t>(listSize / 4);
    digiCount = entries;
    DigiList = static_cast<DigiListEntry*>(std::malloc(sizeof(DigiListEntry) * (entries > 0 ? entries : 1)));
    RequireMemory(DigiList, "pm", __LINE__);

    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint32_t start = U16At(list + 4 * i);
        DigiList[i].startPage = start;
        DigiList[i].length = 0;
        if (start >= static_cast<std::uint32_t>(listPage)) {
            digiCount = static_cast<std::uint16_t>(i);
            break;
        }

        std::int32_t last = listPage;
        if (i + 1 < entries) {
            const std::uint32_t nextStart = U16At(list + 4 * (i + 1));
            if (nextStart != 0 && static_cast<std::int64_t>(nextStart) + PMSoundStart < last)
                last = static_cast<std::int32_t>(nextStart) + PMSoundStart;
        }

        const std::int32_t first = static_cast<std::int32_t>(start) + PMSoundStart;
        std::uint64_t size = 0;
        for (std::int32_t page = first; page < last; ++page) size += PM_GetPageSize(page);
        // The pad in front of the list page is counted in the size of the page
        // before it; it is no part of the sound (and only there to subtract
        // when that page was summed).
        if (last == listPage && lastPagePadded && size > 0) --size;

        const std::uint32_t low = U16At(list + 4 * i + 2);
        std::uint64_t length;
        if (size < 0x10000)
            length = low;
        else if ((size & 0xFFFF) < low)
            length = ((size - 0x10000) & ~std::uint64_t{0xFFFF}) + low;
        else
            length = (size & ~std::uint64_t{0xFFFF}) + low;

        // The sound manager reads `length` bytes on from the first page.
        if (length > size)
            Quit("%s: sound %u is %llu bytes long but its pages hold %llu", pageFileName, i,
                 static_cast<unsigned long long>(length), static_cast<unsigned long long>(size));
        DigiList[i].length = static_cast<std::uint32_t>(length);
    }
}

void PM_FreeDigiList() {
    std::free(DigiList);
    DigiList = nullptr;
    digiCount = 0;
}
