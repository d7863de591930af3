// In-memory graphics for tests of the picture and text layers: chunks put
// straight into the graphics reader's chunk table (std::malloc'd, as the
// reader's own), the picture-size table, planar pictures and fonts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Frees every chunk, marks every chunk missing from the (unopened) graphics
// file and empties the picture table: every picture becomes 0 x 0. The
// data-set extension becomes "bk6".
void ResetGraphics();

void InstallChunk(int chunk, const std::vector<std::uint8_t>& bytes);
// Sets the picture table entry of picture `chunk` (3..146).
void SetPictureSize(int chunk, int width, int height);
// Installs picture `chunk` from row-major pixels, with its table entry.
void InstallPicture(int chunk, int width, int height, const std::vector<std::uint8_t>& rows);
// A picture whose every pixel is `colour`.
void InstallPlainPicture(int chunk, int width, int height, std::uint8_t colour);

// A font for font chunk 1 or 2: glyphs given as rows of '#' (set) and '.'
// (clear); every glyph of a font has the font's height.
struct TestGlyph {
    unsigned char character;
    std::vector<std::string> rows;
};
void InstallFont(int chunk, int height, const std::vector<TestGlyph>& glyphs);
// A font in which every printable character 32..127 is a solid block
// `width` wide, except those listed in `zeroWidth`, plus glyph 128 (the edit
// cursor) one pixel wide. With spaced, each glyph's last column is clear.
void InstallBlockFont(int chunk, int height, int width, const std::string& zeroWidth = "",
                      bool spaced = false);

// 72 tiles; tile t is filled with colour 100 + t.
void InstallNumberedTiles();
