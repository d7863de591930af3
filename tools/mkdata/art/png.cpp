// PNG encoding for the art previews: see png.h. No state.
#include "mkdata/art/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace stock::art {

namespace {

// libpng hands over the file in pieces of its own choosing. The pointer given to png_set_write_fn
// comes back here as the vector, and each piece goes on its end, so the pieces join up in file
// order.
void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The bytes are already in the vector. An empty function is still passed because libpng replaces a
// null one with its default, which flushes a FILE.
void Flush(png_structp) {}

// libpng reports errors by a long jump back here; this frame holds nothing
// with a destructor, and the output lives in the caller's.
bool Encode(int width, int height, const std::uint8_t* rgb, std::vector<std::uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Armed before the first call that can report an error through it. Both pointers are set by
    // now and not changed afterwards, so they still hold good after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, Append, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 0);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rgb + static_cast<std::size_t>(y) * width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

// The size check keeps every row pointer in Encode inside rgb. A failure halfway drops the partial
// bytes.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3) return out;
    if (!Encode(width, height, rgb.data(), &out)) out.clear();
    return out;
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write, and because buffered
    // data may fail only at that point.
    return std::fclose(file) == 0 && ok;
}

}  // namespace stock::art
