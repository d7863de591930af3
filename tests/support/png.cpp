#include "support/png.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static std::uint32_t table[256];
    static bool built = false;
    if (!built) {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        built = true;
    }
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(const Bytes& data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void PutU32BE(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t U32BE(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    PutU32BE(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutU32BE(out, Crc32(typed.data(), typed.size()));
}

// zlib stream of stored deflate blocks.
Bytes StoredZlib(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length & 0xFF));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length & 0xFF));
        out.push_back(static_cast<std::uint8_t>((~length >> 8) & 0xFF));
        out.insert(out.end(), raw.begin() + at, raw.begin() + at + length);
        at += length;
    } while (at < raw.size());
    PutU32BE(out, Adler32(raw));
    return out;
}

bool FromStoredZlib(const Bytes& stream, Bytes* raw) {
    if (stream.size() < 6 || (stream[0] & 0x0F) != 8) return false;
    std::size_t at = 2;
    for (;;) {
        if (at + 5 > stream.size()) return false;
        const std::uint8_t header = stream[at];
        if ((header & 0x06) != 0) return false;  // only stored blocks
        const std::size_t length = stream[at + 1] | stream[at + 2] << 8;
        at += 5;
        if (at + length > stream.size()) return false;
        raw->insert(raw->end(), stream.begin() + at, stream.begin() + at + length);
        at += length;
        if (header & 1) return true;
    }
}

bool WritePng(const std::string& path, int width, int height, int colourType, const Bytes& rows,
              const std::array<SDL_Color, 256>* palette) {
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutU32BE(header, static_cast<std::uint32_t>(width));
    PutU32BE(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, static_cast<std::uint8_t>(colourType), 0, 0, 0});
    PutChunk(file, "IHDR", header);
    if (palette != nullptr) {
        Bytes plte;
        for (const SDL_Color& c : *palette) plte.insert(plte.end(), {c.r, c.g, c.b});
        PutChunk(file, "PLTE", plte);
    }
    PutChunk(file, "IDAT", StoredZlib(rows));
    PutChunk(file, "IEND", {});
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

}  // namespace

bool WriteIndexedPng(const std::string& path, const IndexedImage& image) {
    Bytes rows;
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(0);  // filter: none
        rows.insert(rows.end(), image.pixels.begin() + y * image.width,
                    image.pixels.begin() + (y + 1) * image.width);
    }
    return WritePng(path, image.width, image.height, 3, rows, &image.palette);
}

bool WriteRgbPng(const std::string& path, const RgbImage& image) {
    Bytes rows;
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), image.rgb.begin() + 3 * y * image.width,
                    image.rgb.begin() + 3 * (y + 1) * image.width);
    }
    return WritePng(path, image.width, image.height, 2, rows, nullptr);
}

bool ReadIndexedPng(const std::string& path, IndexedImage* image) {
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 8 + 25) return false;
    std::size_t at = 8;
    Bytes stream;
    bool gotHeader = false;
    while (at + 12 <= file.size()) {
        const std::uint32_t length = U32BE(&file[at]);
        const std::string type(file.begin() + at + 4, file.begin() + at + 8);
        if (at + 12 + length > file.size()) return false;
        const std::uint8_t* data = &file[at + 8];
        if (type == "IHDR") {
            image->width = static_cast<int>(U32BE(data));
            image->height = static_cast<int>(U32BE(data + 4));
            if (data[8] != 8 || data[9] != 3 || data[12] != 0) return false;
            gotHeader = true;
        } else if (type == "PLTE") {
            for (std::uint32_t i = 0; i < length / 3 && i < 256; ++i) {
                image->palette[i] = {data[3 * i], data[3 * i + 1], data[3 * i + 2], 0};
            }
        } else if (type == "IDAT") {
            stream.insert(stream.end(), data, data + length);
        }
        at += 12 + length;
    }
    Bytes rows;
    if (!gotHeader || !FromStoredZlib(stream, &rows)) return false;
    const std::size_t stride = static_cast<std::size_t>(image->width) + 1;
    if (rows.size() != stride * image->height) return false;
    image->pixels.clear();
    for (int y = 0; y < image->height; ++y) {
        if (rows[y * stride] != 0) return false;
        image->pixels.insert(image->pixels.end(), rows.begin() + y * stride + 1,
                             rows.begin() + (y + 1) * stride);
    }
    return true;
}

std::string GoldenPath(const std::string& name) {
    return std::string(BRACKMOOR_SOURCE_DIR) + "/tests/golden/" + name + ".png";
}

bool UpdatingGoldens() {
    const char* value = std::getenv("BRACKMOOR_UPDATE_GOLDEN");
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
        const SDL_Color& want = golden.palette[golden.pixels[i]];
        const std::uint8_t* got = &capture.rgb[3 * i];
        if (got[0] != want.r || got[1] != want.g || got[2] != want.b) {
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

bool IndexCapture(const RgbImage& capture, const SDL_Color* palette, IndexedImage* image) {
    image->width = capture.width;
    image->height = capture.height;
    image->pixels.assign(static_cast<std::size_t>(capture.width) * capture.height, 0);
    std::copy(palette, palette + 256, image->palette.begin());
    for (std::size_t i = 0; i < image->pixels.size(); ++i) {
        const std::uint8_t* got = &capture.rgb[3 * i];
        int found = -1;
        for (int c = 0; c < 256 && found < 0; ++c) {
            if (palette[c].r == got[0] && palette[c].g == got[1] && palette[c].b == got[2]) found = c;
        }
        if (found < 0) return false;
        image->pixels[i] = static_cast<std::uint8_t>(found);
    }
    return true;
}
