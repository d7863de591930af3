// PNG pictures in the game's palette, through libpng's simplified interface
// (which reports errors by return value, never by a jump through our frames).
#include "bktool/image.h"

#include <png.h>

#include <cstdio>
#include <unordered_map>

#include "bktool/files.h"
#include "render/palette.h"

namespace bktool {

namespace {

// Largest width or height accepted when reading; at four bytes a pixel this bounds the decoded
// image to 64 MiB.
constexpr int kMaxSide = 4096;

// Packs a colour as 0xRRGGBB, so that equal keys mean exactly equal colours.
std::uint32_t ColourKey(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

const std::unordered_map<std::uint32_t, int>& PaletteIndex() {
    // Built on the first call and kept, so it reflects the palette as it stood then.
    static const std::unordered_map<std::uint32_t, int> index = [] {
        std::unordered_map<std::uint32_t, int> map;
        for (int i = 255; i >= 0; --i) {  // the first of equal colours wins
            const PaletteColor& c = gamePaletteColors[i];
            map[ColourKey(c.red, c.green, c.blue)] = i;
        }
        return map;
    }();
    return index;
}

// Encodes in two passes: the first only finds the size, the second writes into a buffer of that
// size. The caller must have set version, sides and format; the row stride of 0 says that rows are
// packed without gaps.
bk::Bytes WriteImage(png_image& image, const void* pixels, const void* colormap, const std::string& name) {
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, pixels, 0, colormap)) {
        const std::string why = image.message;
        png_image_free(&image);
        throw Fault(name, "cannot be encoded as PNG (" + why + ")");
    }
    bk::Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap)) {
        const std::string why = image.message;
        png_image_free(&image);
        throw Fault(name, "cannot be encoded as PNG (" + why + ")");
    }
    // The second pass sets size to the bytes it really wrote, so the buffer is cut to match.
    out.resize(size);
    return out;
}

}  // namespace

bk::Bytes EncodeIndexedPng(const IndexedPixels& picture, const std::string& name) {
    bool transparent = false;
    // A single negative pixel decides the format of the whole picture: RGBA if there is one,
    // palette otherwise.
    for (std::int16_t p : picture.pixels) transparent |= p < 0;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    if (!transparent) {
        std::vector<std::uint8_t> colormap(256 * 3), indices(picture.pixels.size());
        // The full palette is stored in game order, whichever colours the picture uses, so an
        // index in the file equals the game's index.
        for (int i = 0; i < 256; ++i) {
            colormap[3 * i] = gamePaletteColors[i].red;
            colormap[3 * i + 1] = gamePaletteColors[i].green;
            colormap[3 * i + 2] = gamePaletteColors[i].blue;
        }
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(picture.pixels[i]);
        image.format = PNG_FORMAT_RGB_COLORMAP;
        image.colormap_entries = 256;
        return WriteImage(image, indices.data(), colormap.data(), name);
    }
    // Zero filled, so pixels skipped below stay fully transparent with an alpha of 0.
    std::vector<std::uint8_t> rgba(picture.pixels.size() * 4, 0);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        if (picture.pixels[i] < 0) continue;
        const PaletteColor& c = gamePaletteColors[picture.pixels[i] & 0xFF];
        rgba[4 * i] = c.red;
        rgba[4 * i + 1] = c.green;
        rgba[4 * i + 2] = c.blue;
        rgba[4 * i + 3] = 255;
    }
    image.format = PNG_FORMAT_RGBA;
    return WriteImage(image, rgba.data(), nullptr, name);
}

// rgb must hold width * height * 3 bytes, row by row; the size is not compared here. A level plan
// of 256 x 256 needs 196608.
bk::Bytes EncodeRgbPng(int width, int height, const std::vector<std::uint8_t>& rgb, const std::string& name) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    return WriteImage(image, rgb.data(), nullptr, name);
}

IndexedPixels DecodeIndexedPng(const bk::Bytes& bytes, const std::string& name, bool transparencyAllowed) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        const std::string why = image.message;
        png_image_free(&image);
        throw Fault(name, "not a PNG image libpng can read (" + why + ")");
    }
    // The sides are known from the header alone, so an oversized image is refused before its
    // pixels are allocated or decoded.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        throw Fault(name, "an image of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                              " pixels is outside 1..4096 on a side");
    }
    // Asking for RGBA makes libpng convert each kind of PNG to four bytes a pixel. It must be set
    // before PNG_IMAGE_SIZE, which depends on the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        throw Fault(name, "the image data is damaged (" + why + ")");
    }
    IndexedPixels out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    const auto& palette = PaletteIndex();
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const std::uint8_t* p = &rgba[4 * i];
        // Turns the running index into a position for the fault text: at width 64, index 130 is
        // pixel (2, 2).
        const auto where = [&] {
            return "pixel (" + std::to_string(i % out.width) + ", " + std::to_string(i / out.width) + ")";
        };
        if (p[3] < 128) {
            if (!transparencyAllowed) throw Fault(name, where() + " is transparent, which only sprites may be");
            out.pixels[i] = kTransparent;
            continue;
        }
        // Only an exact match counts, with no search for the nearest colour, so a picture whose
        // colours were altered is refused rather than quietly changed.
        const auto found = palette.find(ColourKey(p[0], p[1], p[2]));
        if (found == palette.end()) {
            char colour[8];
            std::snprintf(colour, sizeof colour, "%02x%02x%02x", p[0], p[1], p[2]);
            throw Fault(name, where() + " has the colour #" + colour + ", which is not in the game palette");
        }
        out.pixels[i] = static_cast<std::int16_t>(found->second);
    }
    return out;
}

}  // namespace bktool
