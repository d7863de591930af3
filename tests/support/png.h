// Golden images for tests: palette-indexed PNG files that a person can open,
// and comparison of screens (draw buffer or captured RGB) against them,
// through libpng. Set
// BRACKMOOR_UPDATE_GOLDEN=1 to have the comparisons write the golden file
// from what they see instead of checking it (then look at every file before
// committing it).
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row by row
    std::array<SDL_Color, 256> palette{};
};

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // three bytes a pixel, row by row
};

bool WriteIndexedPng(const std::string& path, const IndexedImage& image);
bool WriteRgbPng(const std::string& path, const RgbImage& image);
// Reads a palette PNG (indices and palette as stored); false for anything else.
bool ReadIndexedPng(const std::string& path, IndexedImage* image);
// Decodes PNG file bytes of any colour type to 8-bit RGB; false when libpng
// rejects them (a bad signature, chunk CRC or compressed stream among others).
bool DecodeRgbPng(const std::vector<std::uint8_t>& bytes, RgbImage* image);

// The golden file's path: tests/golden/<name>.png in the source tree.
std::string GoldenPath(const std::string& name);
bool UpdatingGoldens();

// Compares an RGB capture with a golden image by colour. Returns an empty
// string when they match, else a description of the first difference.
std::string CompareWithGolden(const RgbImage& capture, const IndexedImage& golden);
// The capture as an indexed image, each colour looked up in the palette;
// false when a colour is not in it.
bool IndexCapture(const RgbImage& capture, const SDL_Color* palette, IndexedImage* image);
