// Drawing surfaces and 2D primitives of the art generators.
//
// All art is first drawn in full colour on a Canvas (RGB with a coverage
// flag and a depth value per pixel) and only at the end reduced to the game
// palette by Quantize, which picks the nearest palette colour, optionally
// through a small ordered dither. Working in colour keeps the generators
// simple (shading is arithmetic, not palette bookkeeping) and lets one
// texture be darkened for the other wall face before it is reduced.
//
// Also here: the fixed-seed random numbers and tileable value noise that
// every generator uses, so that the whole art set comes out the same on
// every run.
//
// Sections: colours and palette matching; canvas; random numbers and noise;
// 2D primitives; finishing (outline, downsampling, quantizing).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "writers/content.h"

namespace stock::art {

// ---- colours and palette matching ------------------------------------------

struct Rgb {
    float r = 0, g = 0, b = 0;
};
constexpr Rgb RgbHex(std::uint32_t hex) {
    return {float((hex >> 16) & 0xFF), float((hex >> 8) & 0xFF), float(hex & 0xFF)};
}
Rgb Mix(Rgb a, Rgb b, float t);  // a + (b - a) * t
Rgb Scale(Rgb c, float f);
Rgb Add(Rgb a, Rgb b);
Rgb PaletteRgb(int index);

// The palette entry nearest to the colour (weighted RGB distance). Colours
// are clamped to 0..255 first.
std::uint8_t NearestPaletteIndex(Rgb c);

// ---- canvas ----------------------------------------------------------------

struct Canvas {
    int width = 0, height = 0;
    std::vector<Rgb> color;
    std::vector<std::uint8_t> opaque;  // 1 where something is drawn
    std::vector<float> depth;          // smaller is nearer; used by the 3D renderer

    Canvas() = default;
    Canvas(int w, int h);
    Canvas(int w, int h, Rgb fill);  // fully opaque, one colour

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgb& At(int x, int y) { return color[y * width + x]; }
    const Rgb& At(int x, int y) const { return color[y * width + x]; }
    bool IsOpaque(int x, int y) const { return Inside(x, y) && opaque[y * width + x] != 0; }
    void Set(int x, int y, Rgb c);            // clipped; marks the pixel opaque
    void Blend(int x, int y, Rgb c, float t);  // clipped; mixes over an opaque pixel
    void Clear(int x, int y);                 // makes the pixel transparent
};

// ---- random numbers and noise ----------------------------------------------

// A small fixed-seed generator (xorshift32); never seeded from the clock.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t Next();
    int Range(int lo, int hi);        // lo..hi inclusive
    float Unit();                     // 0 <= u < 1
    float Between(float lo, float hi);

private:
    std::uint32_t state_;
};

std::uint32_t Hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
float HashUnit(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);  // 0..1

// Value noise on a lattice of `cells` x `cells` cells over `size` pixels,
// wrapping at `size` in both directions (so textures built from it tile).
// Returns 0..1.
float TileNoise(float x, float y, int size, int cells, std::uint32_t seed);
// The same with different cell counts across and down (streaky grain).
float TileNoiseXY(float x, float y, int size, int cellsX, int cellsY, std::uint32_t seed);
// Several octaves of TileNoise, each with twice the cells; 0..1.
float TileFractal(float x, float y, int size, int cells, int octaves, std::uint32_t seed);

// ---- 2D primitives ---------------------------------------------------------

using Shader = std::function<Rgb(int x, int y)>;

void FillRect(Canvas& c, int x, int y, int w, int h, Rgb color);
void FillRect(Canvas& c, int x, int y, int w, int h, const Shader& shader);
void FillEllipse(Canvas& c, float cx, float cy, float rx, float ry, Rgb color);
void FillEllipse(Canvas& c, float cx, float cy, float rx, float ry, const Shader& shader);
struct Point {
    float x = 0, y = 0;
};
void FillPolygon(Canvas& c, const std::vector<Point>& points, Rgb color);
void FillPolygon(Canvas& c, const std::vector<Point>& points, const Shader& shader);
void DrawLine(Canvas& c, float x0, float y0, float x1, float y1, float width, Rgb color);
// A frame of `thickness` pixels, lighter on the top and left edges and
// darker on the bottom and right (raised), or the other way (sunken).
void Bevel(Canvas& c, int x, int y, int w, int h, int thickness, Rgb light, Rgb dark);
// Copies the opaque pixels of `src` to (x, y).
void Paste(Canvas& dst, const Canvas& src, int x, int y);

// ---- finishing -------------------------------------------------------------

// Darkens every opaque pixel next to a transparent one (a readable edge on
// sprites), and, when depthStep > 0, pixels across a depth jump larger than
// depthStep (the seams between overlapping parts).
void Outline(Canvas& c, float edgeFactor, float depthStep = 0, float seamFactor = 1);
// Averages factor x factor blocks; a block is opaque when at least half its
// pixels are.
Canvas Downsample(const Canvas& c, int factor);
// Reduces to palette indices. `dither` is the amplitude of a 4x4 ordered
// dither in colour steps (0 = none); transparent pixels become -1.
std::vector<std::int16_t> Quantize(const Canvas& c, float dither);

// The canvas as a wall page (128 x 128, stored column by column).
bk::WallTexture ToWallTexture(const Canvas& c, float dither);
// The canvas as a sprite shape (128 x 128, transparent where not opaque).
bk::SpriteImage ToSprite(const Canvas& c, float dither);
// The canvas as a picture (opaque; width must be a multiple of 4 for
// pictures, 8 for tiles).
bk::Picture ToPicture(const Canvas& c, float dither);

}  // namespace stock::art
