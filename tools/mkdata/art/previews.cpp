// PNG previews of the art set, so that people can look at it: contact
// sheets of the wall pages, sprites, pictures, fonts and tiles, and every
// picture on its own at twice its size. Everything is shown in the game
// palette exactly as the data files hold it. No state; called by the
// data-set builder's --png option.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "mkdata/art/art.h"
#include "mkdata/art/png.h"
#include "render/palette.h"

namespace stock {

namespace {

// An RGB surface in the layout EncodePng expects: rows from the top, three bytes a pixel, no
// padding.
struct Image {
    int width, height;
    std::vector<std::uint8_t> rgb;
    // The background is 0xRRGGBB: 0x305060 fills with red 48, green 80 and blue 96.
    Image(int w, int h, std::uint32_t background) : width(w), height(h), rgb(std::size_t(w) * h * 3) {
        for (std::size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = std::uint8_t(background >> 16);
            rgb[i + 1] = std::uint8_t(background >> 8);
            rgb[i + 2] = std::uint8_t(background);
        }
    }
    // x and y count unscaled pixels, and each becomes a block of scale x scale: x = 2 at scale 3
    // covers columns 6 to 8. Clipping is done per output pixel, so a block may hang over the edge.
    void Put(int x, int y, int paletteIndex, int scale) {
        const PaletteColor& p = gamePaletteColors[paletteIndex & 255];
        for (int sy = 0; sy < scale; ++sy)
            for (int sx = 0; sx < scale; ++sx) {
                int px = x * scale + sx, py = y * scale + sy;
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                std::size_t i = (std::size_t(py) * width + px) * 3;
                rgb[i] = p.red;
                rgb[i + 1] = p.green;
                rgb[i + 2] = p.blue;
            }
    }
};

// The directory must exist already: opening a file for writing creates the file but not the path
// to it.
bool Save(const std::string& directory, const std::string& name, const Image& image) {
    return art::WriteFileBytes(directory + "/" + name, art::EncodePng(image.width, image.height, image.rgb));
}

// Lays out pages first to first + count - 1, eight to a row. The caller keeps that range inside
// wallPages.
void WallSheet(const ArtSet& art, int first, int count, const std::string& directory, const std::string& name) {
    const int columns = 8, gap = 4;
    // Rounds up so that a part-filled last row gets its space: 9 pages need 2 rows.
    int rows = (count + columns - 1) / columns;
    Image image(columns * (128 + gap), rows * (128 + gap), 0x202020);
    for (int i = 0; i < count; ++i) {
        const bk::WallTexture& page = art.wallPages[first + i];
        int ox = (i % columns) * (128 + gap), oy = (i / columns) * (128 + gap);
        // Wall pages are stored column by column, so the column is multiplied by 128. Swapping c
        // and r would show the page mirrored about its diagonal.
        for (int c = 0; c < 128; ++c)
            for (int r = 0; r < 128; ++r) image.Put(ox + c, oy + r, page.texels[c * 128 + r], 1);
    }
    Save(directory, name, image);
}

// The same grid as WallSheet, but sprite pixels are stored row by row.
void SpriteSheet(const ArtSet& art, int first, int count, const std::string& directory, const std::string& name) {
    const int columns = 8, gap = 2;
    int rows = (count + columns - 1) / columns;
    Image image(columns * (128 + gap), rows * (128 + gap), 0x305060);
    for (int i = 0; i < count; ++i) {
        const bk::SpriteImage& sprite = art.sprites[first + i];
        int ox = (i % columns) * (128 + gap), oy = (i / columns) * (128 + gap);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                std::int16_t v = sprite.pixels[y * 128 + x];
                // Negative values mark transparent pixels. They are skipped so that the sheet
                // background shows through; Put would mask -1 to colour 255.
                if (v >= 0) image.Put(ox + x, oy + y, v, 1);
            }
    }
    Save(directory, name, image);
}

void PictureFile(const bk::Picture& picture, int scale, const std::string& directory, const std::string& name) {
    Image image(picture.width * scale, picture.height * scale, 0);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) image.Put(x, y, picture.pixels[y * picture.width + x], scale);
    Save(directory, name, image);
}

// A 16 x 16 grid in code order: code 65 lands in column 1, row 4. Each cell is 16 pixels wide, so
// a wider glyph would run into its neighbour. The 4 extra rows leave 2 above and 2 below each
// glyph.
void FontSheet(const bk::Font& font, const std::string& directory, const std::string& name) {
    const int scale = 3, cell = 16;
    Image image(16 * cell * scale, 16 * (font.height + 4) * scale, 0x2C1804);
    for (int code = 0; code < 256; ++code) {
        int ox = (code % 16) * cell, oy = (code / 16) * (font.height + 4) + 2;
        // A glyph's rows are packed at its own width, so that width is also the stride. A code of
        // width 0 draws nothing.
        for (int r = 0; r < font.height; ++r)
            for (int c = 0; c < font.widths[code]; ++c) {
                bool set = font.glyphs[code][r * font.widths[code] + c] != 0;
                // Unset pixels are drawn in colour 8 rather than left out, which makes the width
                // of each glyph visible, even for a blank one.
                image.Put(ox + c, oy + r, set ? 15 : 8, scale);
            }
    }
    Save(directory, name, image);
}

// The status bar as the game shows it: floor 3, score 12340, 2 lives,
// health 87, ammunition 42, both keys, the machine gun and a face.
void StatusBarMockUp(const ArtSet& art, const std::string& directory) {
    if (!art.pictures[98]) return;
    // A copy, so that drawing on the bar leaves the art set as it was.
    bk::Picture bar = *art.pictures[98];
    // Copies a picture onto the bar, or does nothing if the chunk is absent. Only the right and
    // bottom edges are clipped, so x and y must not be negative.
    auto blit = [&](int chunk, int x, int y) {
        if (!art.pictures[chunk]) return;
        const bk::Picture& p = *art.pictures[chunk];
        for (int py = 0; py < p.height; ++py)
            for (int px = 0; px < p.width; ++px)
                if (x + px < bar.width && y + py < bar.height) bar.pixels[(y + py) * bar.width + x + px] = p.pixels[py * p.width + px];
    };
    // Draws a right-aligned number from its last digit leftwards, in columns of 8 pixels. With
    // width 3, 87 gives chunk 118 for the 7, 119 for the 8, then blank 110 because nothing is
    // left. The last place is never blank, so 0 still shows a digit. Digits beyond the width are
    // dropped.
    auto number = [&](int column, int width, int value) {
        for (int i = width - 1; i >= 0; --i) {
            bool blank = value == 0 && i != width - 1;
            blit(blank ? 110 : 111 + value % 10, (column + i) * 8, 16);
            value /= 10;
        }
    };
    number(2, 2, 3);
    number(6, 6, 12340);
    number(14, 1, 2);
    number(21, 3, 87);
    number(26, 3, 42);
    blit(121 + 3, 17 * 8, 4);
    blit(108, 30 * 8, 4);
    blit(109, 30 * 8, 20);
    blit(107, 31 * 8, 4);
    blit(107, 31 * 8, 20);
    blit(105, 32 * 8, 8);
    PictureFile(bar, 3, directory, "status-bar-mock-up.png");
}

// A framed text window as the text layer draws it from tiles 0..7: the
// inside is colour 15.
void WindowMockUp(const ArtSet& art, const std::string& directory) {
    if (art.tiles.size() < 8) return;
    const int cols = 12, rows = 5;
    bk::Picture window;
    window.width = cols * 8;
    window.height = rows * 8;
    window.pixels.assign(std::size_t(window.width) * window.height, 15);
    // Places a tile by cell, not by pixel. There is no clipping, so cells must stay within cols x
    // rows.
    auto tile = [&](int t, int cx, int cy) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) window.pixels[(cy * 8 + y) * window.width + cx * 8 + x] = art.tiles[t].pixels[y * 8 + x];
    };
    // The edges stop short of the corners, which have tiles of their own: columns 1 to 10 here.
    for (int x = 1; x < cols - 1; ++x) {
        tile(1, x, 0);
        tile(6, x, rows - 1);
    }
    for (int y = 1; y < rows - 1; ++y) {
        tile(3, 0, y);
        tile(4, cols - 1, y);
    }
    tile(0, 0, 0);
    tile(2, cols - 1, 0);
    tile(5, 0, rows - 1);
    tile(7, cols - 1, rows - 1);
    PictureFile(window, 4, directory, "window-mock-up.png");
}

}  // namespace

void WriteArtPreviews(const ArtSet& art, const std::string& directory) {
    WallSheet(art, 0, kWallCodePages, directory, "walls.png");
    WallSheet(art, kSkyPanoramaFirstPage, kSkyPanoramaPages + kFloorTexturePages + 8, directory, "sky-floors-doors.png");
    // Sheets of 64 sprites, 8 x 8, named after their first sprite. The last sheet takes whatever
    // remains.
    for (int first = 0; first < kSpriteCount; first += 64) {
        char name[32];
        std::snprintf(name, sizeof name, "sprites-%03d.png", first);
        SpriteSheet(art, first, std::min(64, kSpriteCount - first), directory, name);
    }
    // Absent pictures are skipped, and the number in the name is the index in the art set, so gaps
    // in the numbering are normal.
    for (int chunk = 3; chunk < int(art.pictures.size()); ++chunk) {
        if (!art.pictures[chunk]) continue;
        char name[32];
        std::snprintf(name, sizeof name, "picture-%03d.png", chunk);
        PictureFile(*art.pictures[chunk], 2, directory, name);
    }
    FontSheet(art.fonts[0], directory, "font-0.png");
    FontSheet(art.fonts[1], directory, "font-1.png");
    // The sheet holds 8 x 9 tiles, which makes 72. Tile 10 goes to column 2, row 1, at pixel (16,
    // 8). With fewer tiles the remaining places stay colour 0.
    bk::Picture tiles;
    tiles.width = 64;
    tiles.height = 72;
    tiles.pixels.assign(64 * 72, 0);
    for (int t = 0; t < int(art.tiles.size()) && t < 72; ++t)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tiles.pixels[(8 * (t / 8) + y) * 64 + 8 * (t % 8) + x] = art.tiles[t].pixels[y * 8 + x];
    PictureFile(tiles, 4, directory, "tiles.png");
    StatusBarMockUp(art, directory);
    WindowMockUp(art, directory);
}

}  // namespace stock
