/*
 * Fills the graphics reader's global tables directly, so a test needs no graphics file. Chunk data
 * goes through one install routine that copies the bytes into malloc'd memory; pictures also get a
 * size entry and planar data, and fonts are first encoded to their byte layout. The tables keep
 * their contents from one test to the next until a reset clears them.
 */
#include "support/graphics_fixture.h"

#include <cstdlib>
#include <cstring>

#include "data/graphicsfile.h"
#include "data/pagefile.h"
#include "support/screen.h"

void ResetGraphics() {
    // No graphics file is open: every chunk counts as missing from it, so a
    // load finds only what a test installed.
    std::strcpy(graphicsExtension, "bk6");
    for (std::int32_t& start : grstarts) start = -1;
    for (int chunk = 0; chunk < kNumGraphicsChunks; ++chunk) {
        std::free(graphicsChunks[chunk]);
        graphicsChunks[chunk] = nullptr;
        graphicsChunkSizes[chunk] = 0;
    }
    // The table is allocated once and reused: 144 pictures, chunks 3 to 146, at 4 bytes each make
    // 576.
    if (pictureTable == nullptr) pictureTable = static_cast<std::uint8_t*>(std::malloc(576));
    std::memset(pictureTable, 0, 576);
}

void InstallChunk(int chunk, const std::vector<std::uint8_t>& bytes) {
    std::free(graphicsChunks[chunk]);
    // An empty chunk still gets one byte, since malloc(0) may return null and the chunk would then
    // look absent.
    auto* copy = static_cast<std::uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
    graphicsChunks[chunk] = copy;
    graphicsChunkSizes[chunk] = static_cast<std::int32_t>(bytes.size());
}

void SetPictureSize(int chunk, int width, int height) {
    // Creating the table goes through the full reset, which frees chunks installed earlier.
    // InstallPicture therefore has to set the size before it installs the chunk, or its own data
    // could be freed.
    if (pictureTable == nullptr) ResetGraphics();
    std::uint8_t* entry = pictureTable + 4 * (chunk - 3);
    entry[0] = static_cast<std::uint8_t>(width & 0xFF);
    entry[1] = static_cast<std::uint8_t>((width >> 8) & 0xFF);
    entry[2] = static_cast<std::uint8_t>(height & 0xFF);
    entry[3] = static_cast<std::uint8_t>((height >> 8) & 0xFF);
}

void InstallPicture(int chunk, int width, int height, const std::vector<std::uint8_t>& rows) {
    SetPictureSize(chunk, width, height);
    InstallChunk(chunk, PlanarFromRows(rows, width, height));
}

void InstallPlainPicture(int chunk, int width, int height, std::uint8_t colour) {
    InstallPicture(chunk, width, height,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, colour));
}

namespace {

// Font layout: s16 height, 256 u16 glyph offsets, 256 u8 widths, bitmaps.
std::vector<std::uint8_t> EncodeFont(int height, const std::vector<TestGlyph>& glyphs) {
    std::vector<std::uint8_t> bytes(2 + 512 + 256, 0);
    bytes[0] = static_cast<std::uint8_t>(height);
    for (const TestGlyph& glyph : glyphs) {
        const int width = glyph.rows.empty() ? 0 : static_cast<int>(glyph.rows[0].size());
        // Bitmaps follow the 770-byte header, so the first glyph's offset is 770, stored as bytes
        // 2 and 3. Offsets must stay below 65536 to fit. Characters not listed keep offset and
        // width 0.
        const std::size_t offset = bytes.size();
        bytes[2 + 2 * glyph.character] = static_cast<std::uint8_t>(offset & 0xFF);
        bytes[3 + 2 * glyph.character] = static_cast<std::uint8_t>(offset >> 8);
        bytes[514 + glyph.character] = static_cast<std::uint8_t>(width);
        for (const std::string& row : glyph.rows) {
            for (char c : row) bytes.push_back(c == '#' ? 1 : 0);
        }
    }
    return bytes;
}

}  // namespace

void InstallFont(int chunk, int height, const std::vector<TestGlyph>& glyphs) {
    InstallChunk(chunk, EncodeFont(height, glyphs));
}

void InstallBlockFont(int chunk, int height, int width, const std::string& zeroWidth,
                      bool spaced) {
    std::string row(width, '#');
    // With width 4 the row becomes "###."; the width must be at least 1 here, as back() on an
    // empty string is undefined.
    if (spaced) row.back() = '.';
    std::vector<TestGlyph> glyphs;
    for (int c = 32; c < 128; ++c) {
        if (zeroWidth.find(static_cast<char>(c)) != std::string::npos) continue;
        glyphs.push_back({static_cast<unsigned char>(c), std::vector<std::string>(height, row)});
    }
    glyphs.push_back({128, std::vector<std::string>(height, "#")});
    InstallFont(chunk, height, glyphs);
}

void InstallNumberedTiles() {
    std::vector<std::uint8_t> tiles;
    // Tiles lie back to back at 64 bytes each, so tile t begins at byte 64 * t.
    for (int t = 0; t < 72; ++t) tiles.insert(tiles.end(), 64, static_cast<std::uint8_t>(100 + t));
    InstallChunk(kTileChunk, tiles);
}
