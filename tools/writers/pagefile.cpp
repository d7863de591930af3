// Writer of the page file: walls, sprite shapes, sound pages and the list page.
#include "writers/pagefile.h"

#include <algorithm>
#include <stdexcept>

namespace bk {

namespace {

// Encodes wall, sprite and sound content into numbered pages and joins them into one file image.
// LayoutPages fixes the page order and records where sprites and sounds begin; PageFileBytes then
// writes the counts, an offset table, a length table and the page data. Between the two steps a
// caller can alter single pages or lengths. EncodeSoundList and the sound loop in LayoutPages must
// cut sounds alike, or the list would point at the wrong pages.
constexpr int kSize = kTextureSize;

// Rounds up: 4096 samples take one page, 4097 take two, and an empty sound takes none.
int SoundPageCount(const DigitizedSound& sound) {
    return static_cast<int>((sound.samples.size() + kSoundPageSize - 1) / kSoundPageSize);
}

}  // namespace

Bytes EncodeWallPage(const WallTexture& wall) { return Bytes(wall.texels.begin(), wall.texels.end()); }

// The page holds the first and last used column, one 16-bit offset per column, the pixel bytes,
// then a post list per column. Negative pixels are transparent.
Bytes EncodeSpriteShape(const SpriteImage& sprite) {
    auto opaque = [&](int x, int y) { return sprite.pixels[y * kSize + x] >= 0; };
    auto columnUsed = [&](int x) {
        for (int y = 0; y < kSize; ++y)
            if (opaque(x, y)) return true;
        return false;
    };
    int left = 0;
    while (left < kSize && !columnUsed(left)) ++left;
    int right = kSize - 1;
    while (right > left && !columnUsed(right)) --right;
    // Without this the column count would be 0 and the first column would lie outside the image.
    if (left == kSize) left = right = 0;  // fully transparent: one empty column

    struct Run {
        int start, end, pixels;  // rows [start, end), offset of the pixel bytes
    };
    const int columns = right - left + 1;
    Bytes page;
    PutU16(page, static_cast<std::uint16_t>(left));
    PutU16(page, static_cast<std::uint16_t>(right));
    page.resize(page.size() + 2 * columns);

    // Pixel runs first, so that every pixel base stays well inside 16 bits.
    std::vector<std::vector<Run>> runs(columns);
    for (int c = 0; c < columns; ++c) {
        const int x = left + c;
        for (int y = 0; y < kSize;) {
            if (!opaque(x, y)) {
                ++y;
                continue;
            }
            Run run{y, y, static_cast<int>(page.size())};
            while (y < kSize && opaque(x, y)) PutU8(page, static_cast<std::uint8_t>(sprite.pixels[y++ * kSize + x]));
            run.end = y;
            runs[c].push_back(run);
        }
    }
    for (int c = 0; c < columns; ++c) {
        SetU16(page, 4 + 2 * c, static_cast<std::uint16_t>(page.size()));
        for (const Run& run : runs[c]) {
            PutU16(page, static_cast<std::uint16_t>(run.end * 2));
            // The base is chosen so that adding a row number gives the offset of that row's pixel.
            // In a one-column sprite the pixels start at 6; if the run starts at row 10, the base
            // is -4, stored as 0xFFFC, and -4 + 10 is 6 again.
            PutU16(page, static_cast<std::uint16_t>(static_cast<std::int16_t>(run.pixels - run.start)));
            PutU16(page, static_cast<std::uint16_t>(run.start * 2));
        }
        // Ends the column's list. No post can be mistaken for it, as a run holds at least one
        // pixel and so its end is 1 or more.
        PutU16(page, 0);
    }
    return page;
}

Bytes EncodeSoundList(const std::vector<DigitizedSound>& sounds) {
    Bytes list;
    int page = 0;
    for (const DigitizedSound& sound : sounds) {
        if (page > 0xFFFF) throw std::invalid_argument("too many sound pages");
        PutU16(list, static_cast<std::uint16_t>(page));
        PutU16(list, static_cast<std::uint16_t>(sound.samples.size()));  // the low 16 bits
        // A sound of 10000 samples moves the next one on by 3 pages; one of 70000 has 4464 stored
        // as its length.
        page += SoundPageCount(sound);
    }
    return list;
}

PageFileLayout LayoutPages(const PageFileContent& content) {
    PageFileLayout layout;
    for (const WallTexture& wall : content.walls) layout.pages.push_back(EncodeWallPage(wall));
    layout.spriteStart = static_cast<int>(layout.pages.size());
    for (const SpriteImage& sprite : content.sprites) layout.pages.push_back(EncodeSpriteShape(sprite));
    layout.soundStart = static_cast<int>(layout.pages.size());
    for (const DigitizedSound& sound : content.sounds) {
        for (std::size_t at = 0; at < sound.samples.size(); at += kSoundPageSize) {
            const std::size_t end = std::min(sound.samples.size(), at + kSoundPageSize);
            layout.pages.push_back(Bytes(sound.samples.begin() + static_cast<std::ptrdiff_t>(at),
                                         sound.samples.begin() + static_cast<std::ptrdiff_t>(end)));
        }
    }
    // Added even when there are no sounds, so the list page is still the last one.
    layout.pages.push_back(EncodeSoundList(content.sounds));
    return layout;
}

Bytes PageFileBytes(const PageFileLayout& layout) {
    const std::size_t count = layout.pages.size();
    if (count == 0 || count > 0xFFFF) throw std::invalid_argument("a page file holds 1..65535 pages");
    if (!layout.lengths.empty() && layout.lengths.size() != count)
        throw std::invalid_argument("one length per page");

    Bytes file;
    PutU16(file, static_cast<std::uint16_t>(count));
    PutU16(file, static_cast<std::uint16_t>(layout.spriteStart));
    PutU16(file, static_cast<std::uint16_t>(layout.soundStart));
    const std::size_t offsetTable = file.size();
    // Offsets are filled in later, once each page's place is known. With 3 pages this table starts
    // at 6, the lengths at 18 and the data at 24.
    file.resize(file.size() + 4 * count);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t length = layout.pages[i] ? layout.pages[i]->size() : 0;
        // Changes only the recorded length; the page's bytes are still written in full.
        if (!layout.lengths.empty()) length = layout.lengths[i];
        if (length > 0xFFFF) throw std::invalid_argument("a page longer than 65535 bytes");
        PutU16(file, static_cast<std::uint16_t>(length));
    }
    for (std::size_t i = 0; i < count; ++i) {
        // An empty page has offset 0; so does a page of no bytes, which reads
        // the same and would otherwise sit at the very end of the file.
        if (!layout.pages[i] || layout.pages[i]->empty()) continue;
        if (file.size() > 0xFFFFFFFFu) throw std::invalid_argument("page file too large");
        SetU32(file, offsetTable + 4 * i, static_cast<std::uint32_t>(file.size()));
        PutBytes(file, *layout.pages[i]);
    }
    return file;
}

Bytes PageFileBytes(const PageFileContent& content) { return PageFileBytes(LayoutPages(content)); }

void WritePageFile(const std::string& directory, const std::string& extension,
                   const PageFileContent& content) {
    WritePageFile(directory, extension, LayoutPages(content));
}

void WritePageFile(const std::string& directory, const std::string& extension,
                   const PageFileLayout& layout) {
    WriteBytesFile(DataFilePath(directory, "vswap.", extension), PageFileBytes(layout));
}

std::string AsString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace bk
