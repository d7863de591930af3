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

struct Image {
    int width, height;
    std::vector<std::uint8_t> rgb;
    Image(int w, int h, std::uint32_t background) : width(w), height(h), rgb(std::size_t(w) * h * 3) {
        for (std::size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = std::uint8_t(background >> 16);
            rgb[i + 1] = std::uint8_t(background >> 8);
            rgb[i + 2] = std::uint8_t(background);
        }
    }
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

bool Save(const std::string& directory, const std::string& name, const Image& image) {
    return art::WriteFileBytes(directory + "/" + name, art::EncodePng(image.width, image.height, image.rgb));
}

void WallSheet(const ArtSet& art, int first, int count, const std::string& directory, const std::string& name) {
    const int columns = 8, gap = 4;
    int rows = (count + columns - 1) / columns;
    Image image(columns * (128 + gap), rows * (128 + gap), 0x202020);
    for (int i = 0; i < count; ++i) {
        const bk::WallTexture& page = art.wallPages[first + i];
        int ox = (i % columns) * (128 + gap), oy = (i / columns) * (128 + gap);
        for (int c = 0; c < 128; ++c)
            for (int r = 0; r < 128; ++r) image.Put(ox + c, oy + r, page.texels[c * 128 + r], 1);
    }
    Save(directory, name, image);
}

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

void FontSheet(const bk::Font& font, const std::string& directory, const std::string& name) {
    const int scale = 3, cell = 16;
    Image image(16 * cell * scale, 16 * (font.height + 4) * scale, 0x2C1804);
    for (int code = 0; code < 256; ++code) {
        int ox = (code % 16) * cell, oy = (code / 16) * (font.height + 4) + 2;
        for (int r = 0; r < font.height; ++r)
            for (int c = 0; c < font.widths[code]; ++c) {
                bool set = font.glyphs[code][r * font.widths[code] + c] != 0;
                image.Put(ox + c, oy + r, set ? 15 : 8, scale);
            }
    }
    Save(directory, name, image);
}

}  // namespace

void WriteArtPreviews(const ArtSet& art, const std::string& directory) {
    WallSheet(art, 0, kWallCodePages, directory, "walls.png");
    WallSheet(art, kSkyPanoramaFirstPage, kSkyPanoramaPages + kFloorTexturePages + 8, directory, "sky-floors-doors.png");
    for (int first = 0; first < kSpriteCount; first += 64) {
        char name[32];
        std::snprintf(name, sizeof name, "sprites-%03d.png", first);
        SpriteSheet(art, first, std::min(64, kSpriteCount - first), directory, name);
    }
    for (int chunk = 3; chunk < int(art.pictures.size()); ++chunk) {
        if (!art.pictures[chunk]) continue;
        char name[32];
        std::snprintf(name, sizeof name, "picture-%03d.png", chunk);
        PictureFile(*art.pictures[chunk], 2, directory, name);
    }
    FontSheet(art.fonts[0], directory, "font-0.png");
    FontSheet(art.fonts[1], directory, "font-1.png");
    bk::Picture tiles;
    tiles.width = 64;
    tiles.height = 72;
    tiles.pixels.assign(64 * 72, 0);
    for (int t = 0; t < int(art.tiles.size()) && t < 72; ++t)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tiles.pixels[(8 * (t / 8) + y) * 64 + 8 * (t % 8) + x] = art.tiles[t].pixels[y * 8 + x];
    PictureFile(tiles, 4, directory, "tiles.png");
}

}  // namespace stock
