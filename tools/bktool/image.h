// PNG pictures in the game's palette.
//
// Pictures, walls, tiles and font sheets are written as palette PNGs with
// the game's 256 colours, so that an editor keeps them indexed; sprites,
// which have transparent pixels, and floor plans as RGBA / RGB. Reading
// accepts any PNG libpng reads (indexed, grey, RGB, with or without alpha,
// 8 or 16 bits): every opaque pixel must be exactly one of the palette's
// colours (the palette has no two alike, so the colour gives the index
// back); a pixel of alpha below 128 is transparent, which only sprites may
// have.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "writers/bytes.h"

namespace bktool {

constexpr std::int16_t kTransparent = -1;

// width x height palette indices row by row; kTransparent where clear.
struct IndexedPixels {
    int width = 0;
    int height = 0;
    std::vector<std::int16_t> pixels;
};

// Throws Fault (naming `name`) when libpng refuses the image.
bk::Bytes EncodeIndexedPng(const IndexedPixels& image, const std::string& name);
bk::Bytes EncodeRgbPng(int width, int height, const std::vector<std::uint8_t>& rgb, const std::string& name);

// Reads `bytes` (the file `name`); a fault names the file and, for a colour
// outside the palette, the pixel. Images larger than 4096 x 4096 are refused.
IndexedPixels DecodeIndexedPng(const bk::Bytes& bytes, const std::string& name, bool transparencyAllowed);

}  // namespace bktool
