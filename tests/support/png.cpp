/*
 * Moves images between PNG data and plain pixel buffers through libpng, and compares screens with
 * stored images. Both writers check the buffer size and share one helper; the readers ask libpng
 * for a fixed pixel format and fill the caller's image only after the decode has succeeded.
 * Comparison works on colours rather than indices, and a capture can be turned into an indexed
 * image by looking its colours up in a palette.
 */
#include "support/png.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// libpng's simplified interface reports failure by its return value. A
// colour-mapped image is read with its palette and indices as stored.
bool WriteImage(const std::string& path, int width, int height, png_uint_32 format, const void* pixels,
                const void* colormap, png_uint_32 colormapEntries) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = format;
    png.colormap_entries = colormapEntries;
    // The row stride of 0 tells libpng that the rows are packed without padding.
    const bool written = png_image_write_to_file(&png, path.c_str(), 0, pixels, 0, colormap) != 0;
    png_image_free(&png);
    return written;
}

}  // namespace

bool WriteIndexedPng(const std::string& path, const IndexedImage& image) {
    // libpng gets a bare pointer and would read past the vector if it held fewer than width *
    // height bytes.
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) return false;
    std::uint8_t colormap[256 * 3];
    for (int i = 0; i < 256; ++i) {
        colormap[3 * i] = image.palette[i].r;
        colormap[3 * i + 1] = image.palette[i].g;
        colormap[3 * i + 2] = image.palette[i].b;
    }
    return WriteImage(path, image.width, image.height, PNG_FORMAT_RGB_COLORMAP, image.pixels.data(), colormap, 256);
}

bool WriteRgbPng(const std::string& path, const RgbImage& image) {
    if (image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3) return false;
    return WriteImage(path, image.width, image.height, PNG_FORMAT_RGB, image.rgb.data(), nullptr, 0);
}

bool ReadIndexedPng(const std::string& path, IndexedImage* image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    // Only palette images: a golden image is compared by index.
    if ((png.format & PNG_FORMAT_FLAG_COLORMAP) == 0 || png.colormap_entries > 256) {
        png_image_free(&png);
        return false;
    }
    // This format gives palette entries of three bytes; at most 256 of them, as checked above, fit
    // the 768-byte array. Entries beyond a shorter palette stay black.
    png.format = PNG_FORMAT_RGB_COLORMAP;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    std::uint8_t colormap[256 * 3] = {};
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, colormap)) {
        png_image_free(&png);
        return false;
    }
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->pixels = std::move(pixels);
    for (int i = 0; i < 256; ++i) image->palette[i] = {colormap[3 * i], colormap[3 * i + 1], colormap[3 * i + 2], 0};
    return true;
}

bool DecodeRgbPng(const std::vector<std::uint8_t>& bytes, RgbImage* image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return false;
    // Grey and palette images are expanded to three bytes a pixel; transparent pixels blend onto
    // the zeroed buffer, so onto black.
    png.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->rgb = std::move(rgb);
    return true;
}

std::string GoldenPath(const std::string& name) {
    return std::string(BRACKMOOR_SOURCE_DIR) + "/tests/golden/" + name + ".png";
}

bool UpdatingGoldens() {
    const char* value = std::getenv("BRACKMOOR_UPDATE_GOLDEN");
    // Only the first character counts: "1" and "10" turn updating on, "0" and "true" do not.
    return value != nullptr && value[0] == '1';
}

std::string CompareWithGolden(const RgbImage& capture, const IndexedImage& golden) {
    std::ostringstream why;
    if (capture.width != golden.width || capture.height != golden.height) {
        why << "size " << capture.width << "x" << capture.height << ", golden " << golden.width << "x"
            << golden.height;
        return why.str();
    }
    int differing = 0;
    for (int i = 0; i < capture.width * capture.height; ++i) {
        // Looking the index up lets two palette entries of equal colour match each other; alpha is
        // ignored.
        const SDL_Color& want = golden.palette[golden.pixels[i]];
        const std::uint8_t* got = &capture.rgb[3 * i];
        if (got[0] != want.r || got[1] != want.g || got[2] != want.b) {
            // Only the first mismatch is described, later ones just add to the count. At a width
            // of 320, i = 645 is reported as pixel 5,2.
            if (differing++ == 0) {
                why << "pixel " << i % capture.width << "," << i / capture.width << " is " << int{got[0]}
                    << "," << int{got[1]} << "," << int{got[2]} << ", golden colour "
                    << int{golden.pixels[i]};
            }
        }
    }
    if (differing > 0) why << " (" << differing << " pixels differ)";
    return why.str();
}

// On false the image has already been resized and holds indices only up to the first unknown
// colour, with 0 from there on.
bool IndexCapture(const RgbImage& capture, const SDL_Color* palette, IndexedImage* image) {
    image->width = capture.width;
    image->height = capture.height;
    image->pixels.assign(static_cast<std::size_t>(capture.width) * capture.height, 0);
    std::copy(palette, palette + 256, image->palette.begin());
    for (std::size_t i = 0; i < image->pixels.size(); ++i) {
        const std::uint8_t* got = &capture.rgb[3 * i];
        int found = -1;
        // The lowest matching index wins: if black is at both 0 and 255, a black pixel becomes 0,
        // whichever index it was drawn with.
        for (int c = 0; c < 256 && found < 0; ++c) {
            if (palette[c].r == got[0] && palette[c].g == got[1] && palette[c].b == got[2]) found = c;
        }
        if (found < 0) return false;
        image->pixels[i] = static_cast<std::uint8_t>(found);
    }
    return true;
}
