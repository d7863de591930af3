// Drawing surfaces and 2D primitives of the art generators: see raster.h.
//
// State: the palette-match cache (one entry per 6-bit colour cell, filled on
// first use). Callers: every art generator.
#include "mkdata/art/raster.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "render/palette.h"

namespace stock::art {

// ---- colours and palette matching ------------------------------------------

Rgb Mix(Rgb a, Rgb b, float t) {
    // t is not limited to 0..1; values outside it carry on past a or b. Neither this nor Scale and
    // Add clamps, so intermediate colours may leave 0..255 until NearestPaletteIndex clamps them.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scale(Rgb c, float f) { return {c.r * f, c.g * f, c.b * f}; }
Rgb Add(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb PaletteRgb(int index) {
    const PaletteColor& p = gamePaletteColors[index & 255];
    return {float(p.red), float(p.green), float(p.blue)};
}

namespace {

int Clamp255(float v) {
    if (!(v > 0)) return 0;  // also catches NaN
    if (v >= 255) return 255;
    // Rounds to nearest. Values of 255 and up have already returned, so the added half cannot give
    // 256.
    return int(v + 0.5f);
}

// The nearest palette colour of each 6-bit colour cell, -1 until asked for.
std::array<std::int16_t, 64 * 64 * 64>& MatchCache() {
    // Entries are 16 bits wide so that -1 stays distinct from the indices 0..255. An entry is
    // never refreshed once filled, so the palette must not change after the first match.
    static std::array<std::int16_t, 64 * 64 * 64> cache = [] {
        std::array<std::int16_t, 64 * 64 * 64> fresh;
        fresh.fill(-1);
        return fresh;
    }();
    return cache;
}

// "Red mean" weighting: a cheap perceptual distance that keeps dark browns
// and greys from drifting into the saturated entries of the palette.
int ClosestEntry(int r, int g, int b) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const PaletteColor& p = gamePaletteColors[i];
        long dr = r - p.red, dg = g - p.green, db = b - p.blue;
        long mean = (r + p.red) / 2;
        // The weights are in 256ths: green counts 4, while red goes from 2 to about 3 and blue
        // from about 3 to 2 as the mean red rises from 0 to 255.
        long d = ((512 + mean) * dr * dr >> 8) + 4 * dg * dg + ((767 - mean) * db * db >> 8);
        // The strict comparison gives a tie to the lower index.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

}  // namespace

std::uint8_t NearestPaletteIndex(Rgb c) {
    int r = Clamp255(c.r), g = Clamp255(c.g), b = Clamp255(c.b);
    // Six bits per channel: (200, 100, 50) becomes 50, 25, 12 and so cell 206412.
    int cell = ((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2);
    std::int16_t& entry = MatchCache()[cell];
    // Matches the middle of the cell, not the colour asked for: (200, 100, 50) is matched as (202,
    // 102, 50). Otherwise the cached answer would depend on which colour of the cell came first.
    if (entry < 0) entry = std::int16_t(ClosestEntry((r & ~3) | 2, (g & ~3) | 2, (b & ~3) | 2));
    return std::uint8_t(entry);
}

// ---- canvas ----------------------------------------------------------------

Canvas::Canvas(int w, int h)
    : width(w), height(h), color(std::size_t(w) * h), opaque(std::size_t(w) * h, 0),
      depth(std::size_t(w) * h, 1e30f) {}

// Depth starts at 1e30, farther than anything drawn, even though the pixels are already opaque.
Canvas::Canvas(int w, int h, Rgb fill)
    : width(w), height(h), color(std::size_t(w) * h, fill), opaque(std::size_t(w) * h, 1),
      depth(std::size_t(w) * h, 1e30f) {}

// Leaves depth alone; code that works with depth writes it separately.
void Canvas::Set(int x, int y, Rgb c) {
    if (!Inside(x, y)) return;
    color[y * width + x] = c;
    opaque[y * width + x] = 1;
}

void Canvas::Blend(int x, int y, Rgb c, float t) {
    if (!Inside(x, y)) return;
    // A transparent pixel has no colour to mix with, so it takes c in full, whatever t is.
    if (!opaque[y * width + x]) {
        Set(x, y, c);
        return;
    }
    color[y * width + x] = Mix(color[y * width + x], c, t);
}

void Canvas::Clear(int x, int y) {
    if (!Inside(x, y)) return;
    opaque[y * width + x] = 0;
    // Depth goes back to far as well, or later depth comparisons would still see the removed
    // pixel. Its old colour stays behind the cleared flag.
    depth[y * width + x] = 1e30f;
}

// ---- random numbers and noise ----------------------------------------------

std::uint32_t Rng::Next() {
    // A state of 0 would stay 0 for ever, which is why the constructor replaces a zero seed.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}
int Rng::Range(int lo, int hi) { return lo + int(Next() % std::uint32_t(hi - lo + 1)); }
// Keeps 24 bits because a float holds that many exactly. With all 32, the largest values would
// round up to 1.
float Rng::Unit() { return float(Next() >> 8) / float(1u << 24); }
float Rng::Between(float lo, float hi) { return lo + (hi - lo) * Unit(); }

// Has no state, unlike Rng: the same arguments give the same value in any order of calls, which
// lets noise look up any lattice point directly. Each argument has its own multiplier, so swapping
// two of them generally changes the result.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}
float HashUnit(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return float(Hash(a, b, c) >> 8) / float(1u << 24);
}

float TileNoise(float x, float y, int size, int cells, std::uint32_t seed) {
    return TileNoiseXY(x, y, size, cells, cells, seed);
}

// Blends the hashed values of the four lattice points around (x, y). With size 128 and 8 cells, x
// = 20 lies at 1.25, a quarter of the way from point 1 to point 2.
float TileNoiseXY(float x, float y, int size, int cellsX, int cellsY, std::uint32_t seed) {
    float fx = x * cellsX / size, fy = y * cellsY / size;
    int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    float tx = fx - ix, ty = fy - iy;
    // Smoothing flattens the slope at the lattice points, so the cell borders don't show as
    // creases: 0.25 becomes about 0.156.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto lattice = [&](int cx, int cy) {
        // The second remainder handles negative coordinates, for which % gives a negative result.
        // With 8 cells, point 8 becomes 0 and -1 becomes 7, which is what makes the edges meet.
        cx = ((cx % cellsX) + cellsX) % cellsX;
        cy = ((cy % cellsY) + cellsY) % cellsY;
        return HashUnit(std::uint32_t(cx), std::uint32_t(cy), seed);
    };
    float a = lattice(ix, iy), b = lattice(ix + 1, iy);
    float c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

float TileFractal(float x, float y, int size, int cells, int octaves, std::uint32_t seed) {
    float sum = 0, weight = 0, amplitude = 1;
    for (int o = 0; o < octaves; ++o) {
        // Each octave has its own seed so that the layers don't repeat one pattern at different
        // sizes.
        sum += amplitude * TileNoise(x, y, size, cells << o, seed + 101u * std::uint32_t(o));
        weight += amplitude;
        amplitude *= 0.5f;
    }
    // Dividing by the total weight, 1.75 for three octaves, keeps the result in 0..1. octaves must
    // be at least 1, or this is 0 / 0.
    return sum / weight;
}

// ---- 2D primitives ---------------------------------------------------------

void FillRect(Canvas& c, int x, int y, int w, int h, Rgb color) {
    FillRect(c, x, y, w, h, [color](int, int) { return color; });
}

void FillRect(Canvas& c, int x, int y, int w, int h, const Shader& shader) {
    // Clipped before the loop, so the shader is called only for pixels on the canvas. It gets
    // canvas coordinates, not offsets within the rectangle.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, c.width), y1 = std::min(y + h, c.height);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) c.Set(px, py, shader(px, py));
}

void FillEllipse(Canvas& c, float cx, float cy, float rx, float ry, Rgb color) {
    FillEllipse(c, cx, cy, rx, ry, [color](int, int) { return color; });
}

void FillEllipse(Canvas& c, float cx, float cy, float rx, float ry, const Shader& shader) {
    if (rx <= 0 || ry <= 0) return;
    int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
    int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Tests pixel centres. The loop itself is not clipped, so a shader may be called with
            // coordinates off the canvas, whose colour Set then drops.
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1) c.Set(x, y, shader(x, y));
        }
}

void FillPolygon(Canvas& c, const std::vector<Point>& points, Rgb color) {
    FillPolygon(c, points, [color](int, int) { return color; });
}

// Even-odd scanline fill sampled at pixel centres.
void FillPolygon(Canvas& c, const std::vector<Point>& points, const Shader& shader) {
    if (points.size() < 3) return;
    float top = points[0].y, bottom = points[0].y;
    for (const Point& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    int y0 = std::max(0, int(std::floor(top))), y1 = std::min(c.height - 1, int(std::ceil(bottom)));
    std::vector<float> crossings;
    for (int y = y0; y <= y1; ++y) {
        float sy = y + 0.5f;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            // Each edge includes its upper end but not its lower one, so a corner lying exactly on
            // the scanline is not counted twice where the outline passes through it. Horizontal
            // edges never match, which also rules out a division by zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                crossings.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Takes the pixels whose centres lie between the two crossings: 2.3 and 5.7 give 2 to
            // 5.
            int xa = int(std::ceil(crossings[i] - 0.5f)), xb = int(std::floor(crossings[i + 1] - 0.5f));
            for (int x = std::max(xa, 0); x <= std::min(xb, c.width - 1); ++x) c.Set(x, y, shader(x, y));
        }
    }
}

void DrawLine(Canvas& c, float x0, float y0, float x1, float y1, float width, Rgb color) {
    float dx = x1 - x0, dy = y1 - y0;
    float length = std::sqrt(dx * dx + dy * dy);
    float half = width / 2;
    // Too short to have a direction, and dividing by the length would blow up, so it becomes a
    // dot.
    if (length < 1e-4f) {
        FillEllipse(c, x0, y0, half, half, color);
        return;
    }
    // The offset is at right angles to the line and half its width long. The four corners lie on
    // both sides of the ends.
    float nx = -dy / length * half, ny = dx / length * half;
    FillPolygon(c, {{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, color);
    // Round caps extend the line past its ends by half its width. Thin lines go without them.
    if (width > 1.5f) {
        FillEllipse(c, x0, y0, half, half, color);
        FillEllipse(c, x1, y1, half, half, color);
    }
}

// Draws one ring per step, moving inwards. The top right corner stays light and the bottom left
// turns dark because the bottom row is drawn over the left column. Swap light and dark for a
// sunken frame.
void Bevel(Canvas& c, int x, int y, int w, int h, int thickness, Rgb light, Rgb dark) {
    for (int t = 0; t < thickness; ++t) {
        FillRect(c, x + t, y + t, w - 2 * t, 1, light);
        FillRect(c, x + t, y + t, 1, h - 2 * t, light);
        FillRect(c, x + t, y + h - 1 - t, w - 2 * t, 1, dark);
        FillRect(c, x + w - 1 - t, y + t + 1, 1, h - 2 * t - 1, dark);
    }
}

// Depth is not copied, so dst keeps its own values under the pasted pixels.
void Paste(Canvas& dst, const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy)
        for (int sx = 0; sx < src.width; ++sx)
            if (src.opaque[sy * src.width + sx]) dst.Set(x + sx, y + sy, src.At(sx, sy));
}

// ---- finishing -------------------------------------------------------------

void Outline(Canvas& c, float edgeFactor, float depthStep, float seamFactor) {
    std::vector<std::uint8_t> edge(c.opaque.size(), 0);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            if (!c.opaque[y * c.width + x]) continue;
            static const int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            bool rim = false, seam = false;
            float d = c.depth[y * c.width + x];
            for (const auto& s : kSteps) {
                int nx = x + s[0], ny = y + s[1];
                // Off the canvas counts as transparent, so a shape touching the border is darkened
                // there too. A pixel that is both rim and seam is treated as rim and scaled just
                // once.
                if (!c.IsOpaque(nx, ny)) {
                    rim = true;
                } else if (depthStep > 0 && c.depth[ny * c.width + nx] < d - depthStep) {
                    seam = true;  // this pixel lies behind its neighbour
                }
            }
            edge[y * c.width + x] = rim ? 2 : seam ? 1 : 0;
        }
    for (std::size_t i = 0; i < edge.size(); ++i) {
        if (edge[i] == 2) c.color[i] = Scale(c.color[i], edgeFactor);
        if (edge[i] == 1) c.color[i] = Scale(c.color[i], seamFactor);
    }
}

Canvas Downsample(const Canvas& c, int factor) {
    // Whole blocks only: a remainder at the right or bottom is dropped.
    Canvas out(c.width / factor, c.height / factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            Rgb sum;
            int count = 0;
            float nearest = 1e30f;
            for (int sy = 0; sy < factor; ++sy)
                for (int sx = 0; sx < factor; ++sx) {
                    int i = (y * factor + sy) * c.width + x * factor + sx;
                    // Transparent pixels stay out of the average, or edges would be pulled towards
                    // their leftover colour.
                    if (!c.opaque[i]) continue;
                    sum = Add(sum, c.color[i]);
                    nearest = std::min(nearest, c.depth[i]);
                    ++count;
                }
            // Factor 2 needs 2 of 4 pixels, factor 3 needs 5 of 9. This also ensures that count is
            // not 0 in the division.
            if (count * 2 >= factor * factor) {
                out.Set(x, y, Scale(sum, 1.0f / count));
                // Keeps the nearest depth of the block so that Outline can still find seams on the
                // reduced canvas.
                out.depth[y * out.width + x] = nearest;
            }
        }
    return out;
}

std::vector<std::int16_t> Quantize(const Canvas& c, float dither) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<std::int16_t> out(c.color.size(), -1);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            int i = y * c.width + x;
            if (!c.opaque[i]) continue;
            // The 16 thresholds are centred on zero: a dither of 8 gives offsets from -3.75 to
            // +3.75. All three channels get the same offset, which shifts brightness rather than
            // hue.
            float offset = dither * ((kBayer[y & 3][x & 3] + 0.5f) / 16 - 0.5f);
            Rgb v = c.color[i];
            out[i] = NearestPaletteIndex({v.r + offset, v.g + offset, v.b + offset});
        }
    return out;
}

// The canvas must measure at least 128 x 128. Quantize works row by row, so this loop turns the
// indices into columns. Texels have no transparent value, so -1 becomes colour 0.
bk::WallTexture ToWallTexture(const Canvas& c, float dither) {
    std::vector<std::int16_t> indices = Quantize(c, dither);
    bk::WallTexture page;
    for (int x = 0; x < bk::kTextureSize; ++x)
        for (int y = 0; y < bk::kTextureSize; ++y) {
            std::int16_t v = indices[y * c.width + x];
            page.texels[x * bk::kTextureSize + y] = std::uint8_t(v < 0 ? 0 : v);
        }
    return page;
}

bk::SpriteImage ToSprite(const Canvas& c, float dither) {
    std::vector<std::int16_t> indices = Quantize(c, dither);
    bk::SpriteImage sprite;
    // Both sides are stored row by row, so a straight copy works, provided the canvas is exactly
    // 128 pixels wide. The -1 of transparent pixels is kept.
    for (int i = 0; i < bk::kTextureSize * bk::kTextureSize; ++i) sprite.pixels[i] = indices[i];
    return sprite;
}

bk::Picture ToPicture(const Canvas& c, float dither) {
    std::vector<std::int16_t> indices = Quantize(c, dither);
    bk::Picture picture;
    picture.width = c.width;
    picture.height = c.height;
    picture.pixels.resize(indices.size());
    // A picture has no transparency, so undrawn pixels become colour 0.
    for (std::size_t i = 0; i < indices.size(); ++i) picture.pixels[i] = std::uint8_t(indices[i] < 0 ? 0 : indices[i]);
    return picture;
}

}  // namespace stock::art
