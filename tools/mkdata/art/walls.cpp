// Wall, sky, floor and door pages: see walls.h.
//
// Every wall is built in three steps: a material (stone blocks, bricks,
// planks, plates...) writes a height map and a base colour into a Surface;
// Relief lights the height map from the upper left into a Canvas; a
// decoration (banner, torch, bars, switch...) is drawn over it. The darker
// page of the pair is the same canvas scaled down in brightness before it
// is reduced to the palette, so both faces show one texture.
//
// Sections: surfaces and relief; materials; emblems and decorations; the
// wall table; doors; sky panorama; floors and ceilings; BuildWallPages.
#include "mkdata/art/walls.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "mkdata/art/raster.h"
#include "mkdata/art/solids.h"

namespace stock::art {

namespace {

// Side of every page in pixels. Surfaces, props and the noise calls all use it, which is why props
// can be pasted at (0, 0).
constexpr int N = 128;
constexpr float kVerticalFaceShade = 0.72f;  // brightness of the vertical face against the horizontal one
constexpr float kWallDither = 7.0f;

// In C++ the remainder of a negative number is negative, hence the second step: -1 gives 127 and
// 128 gives 0.
int Wrap(int v) { return ((v % N) + N) % N; }

// ---- surfaces and relief ---------------------------------------------------

struct Surface {
    // Height and colour share the index y * N + x. Relief looks only at height differences between
    // neighbours, so adding a constant to the whole map changes nothing, while a jump between two
    // areas shows as an edge.
    std::vector<float> height = std::vector<float>(N * N, 0.0f);
    std::vector<Rgb> albedo = std::vector<Rgb>(N * N);
    // Coordinates may lie outside the page and come back in on the other side. Blocks and
    // AddCracks depend on this when a stone or a crack crosses the left or right edge.
    float& H(int x, int y) { return height[Wrap(y) * N + Wrap(x)]; }
    float H(int x, int y) const { return height[Wrap(y) * N + Wrap(x)]; }
    Rgb& A(int x, int y) { return albedo[Wrap(y) * N + Wrap(x)]; }
};

// Lights the height map from the upper left; neighbours wrap so tiling
// textures stay seamless.
Canvas Relief(const Surface& s, float strength) {
    Canvas c(N, N, Rgb{});
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float slope = (s.H(x - 1, y) - s.H(x + 1, y)) * 0.8f + (s.H(x, y - 1) - s.H(x, y + 1));
            // Flat areas have slope 0 and keep their colour unchanged. The limits stop steep steps
            // from going black or washing out: at strength 1.1 a slope of 1 would give 2.1 and is
            // held to 1.6, a slope of -1 is held to 0.35.
            float light = std::clamp(1.0f + strength * slope, 0.35f, 1.6f);
            c.At(x, y) = Scale(s.albedo[y * N + x], light);
        }
    return c;
}

// The coordinates are wrapped before hashing, so the grain continues across the page edge. Each
// pixel is hashed by itself, without smoothing, which makes this the finest roughness in the
// materials.
float Grain(int x, int y, std::uint32_t seed) { return HashUnit(std::uint32_t(Wrap(x)), std::uint32_t(Wrap(y)), seed); }

// ---- materials -------------------------------------------------------------

struct BlockStyle {
    // Should divide the page height: Blocks lays N / rowHeight whole rows, and a remainder would
    // leave rows of the surface unpainted. The styles here use 16 and 32, giving eight or four
    // rows.
    int rowHeight = 16;
    int minWidth = 24, maxWidth = 40;
    bool regular = false;  // fixed width maxWidth, every other row shifted by half
    Rgb base{110, 110, 112};
    float variation = 0.12f;  // block-to-block brightness spread
    Rgb tintSpread{0, 0, 0};  // block-to-block colour spread
    Rgb mortar{58, 56, 54};
    int mortarWidth = 2;
    // Number of pixels over which a stone rises from its edge to full height.
    float bevel = 3.0f;
    float noise = 0.18f;  // per-pixel roughness
    float chips = 0.3f;   // amount of chipped spots
    std::uint32_t seed = 1;
};

// Stone blocks, bricks and slabs laid in rows.
void Blocks(Surface& s, const BlockStyle& st) {
    int rows = N / st.rowHeight;
    for (int row = 0; row < rows; ++row) {
        // Cut the row into blocks whose widths add up to the texture width.
        std::vector<int> cuts;
        // The generator depends only on the style's seed and the row, so the same style yields the
        // same stones every time. Walls that differ only in their decoration rely on that.
        Rng rng(Hash(st.seed, std::uint32_t(row), 77));
        int offset;
        if (st.regular) {
            // Every second row moves by half a brick: 16 pixels for the 32 pixel bricks. The part
            // pushed past the right edge reappears on the left.
            offset = (row % 2) * (st.maxWidth / 2);
            for (int x = 0; x < N; x += st.maxWidth) cuts.push_back(x);
        } else {
            // Slides the whole row by a random amount so that the joint at cut 0 does not line up
            // from row to row. The block crossing the page edge continues on the other side.
            offset = rng.Range(0, N - 1);
            // Page width divided by the average block width: for 26 to 44 the average is 35 and
            // 128 / 35 rounds to 4. At least two blocks are laid.
            int count = std::max(2, int(std::lround(2.0 * N / (st.minWidth + st.maxWidth))));
            std::vector<float> weights(count);
            float total = 0;
            // Draws a width for each block and sums them in the same pass. The widths are then
            // scaled to fill the page exactly, so a block can end up outside the style's limits:
            // 26, 26, 26 and 44 add up to 122, and the last becomes about 46 wide.
            for (float& w : weights) total += (w = rng.Between(float(st.minWidth), float(st.maxWidth)));
            float at = 0;
            for (float w : weights) {
                // Rounds the running position and not each width, so rounding errors do not add up
                // along the row.
                cuts.push_back(int(std::lround(at)));
                at += w * N / total;
            }
        }
        // The closing cut; every block is the span between two neighbouring cuts.
        cuts.push_back(N);
        for (int block = 0; block + 1 < int(cuts.size()); ++block) {
            int left = cuts[block], right = cuts[block + 1];
            // One hash per block feeds its brightness, tint and tilt, each with its own second
            // argument so that they vary independently.
            std::uint32_t id = Hash(st.seed, std::uint32_t(row), std::uint32_t(block));
            float bright = 1 + st.variation * (HashUnit(id, 1) * 2 - 1);
            Rgb tint{st.tintSpread.r * (HashUnit(id, 2) * 2 - 1), st.tintSpread.g * (HashUnit(id, 3) * 2 - 1),
                     st.tintSpread.b * (HashUnit(id, 4) * 2 - 1)};
            Rgb color = Add(Scale(st.base, bright), tint);
            // A slight slant of the stone's face from left to right, worth at most an eighth of a
            // height unit between its two sides.
            float tilt = (HashUnit(id, 5) - 0.5f) * 0.25f;
            for (int ly = 0; ly < st.rowHeight; ++ly)
                for (int lx = left; lx < right; ++lx) {
                    int x = lx + offset, y = row * st.rowHeight + ly;
                    float rough = TileFractal(float(Wrap(x)), float(y), N, 16, 3, st.seed + 5) - 0.5f;
                    float fine = Grain(x, y, st.seed) - 0.5f;
                    // Each block brings only the mortar on its left and top. The next block and
                    // the next row supply the other two sides, so joints are mortarWidth wide and
                    // not double.
                    bool inMortar = lx - left < st.mortarWidth || ly < st.mortarWidth;
                    if (inMortar) {
                        s.H(x, y) = 0.05f * fine;
                        s.A(x, y) = Scale(st.mortar, 1 + 0.25f * fine + 0.3f * rough);
                        continue;
                    }
                    // Distance to the nearest side of the stone, counted from 1 at its outermost
                    // pixel. With a bevel of 3 the height goes 0.58, 0.82, 1.0, a rounded edge
                    // that is steepest at the joint.
                    float edge = float(std::min({lx - left - st.mortarWidth + 1, right - lx, ly - st.mortarWidth + 1,
                                                 st.rowHeight - ly}));
                    float h = std::min(1.0f, std::sqrt(edge / st.bevel));
                    // A larger chips value lowers the threshold: 0.3 needs noise above 0.925, 0.5
                    // above 0.875. A chipped spot is both lower and a little darker.
                    float chip = TileNoise(float(Wrap(x)), float(y), N, 32, id) > 1 - 0.25f * st.chips ? -0.35f : 0.0f;
                    s.H(x, y) = 0.6f * h + st.noise * (rough + 0.5f * fine) + chip + tilt * (lx - left) / float(right - left);
                    s.A(x, y) = Scale(color, 1 + st.noise * (0.9f * rough + 0.6f * fine) + (chip < 0 ? -0.12f : 0.0f));
                }
        }
    }
}

// The common starting point of the stone styles; the others copy it and override what differs, so
// a change here also reaches every field they leave alone.
BlockStyle GreyStone(std::uint32_t seed) {
    BlockStyle st;
    st.rowHeight = 16;
    st.minWidth = 26;
    st.maxWidth = 44;
    st.base = {112, 110, 108};
    st.tintSpread = {6, 5, 4};
    st.mortar = {52, 50, 48};
    st.seed = seed;
    return st;
}
BlockStyle BlueStone(std::uint32_t seed) {
    BlockStyle st = GreyStone(seed);
    // The palette's blues are saturated, so blue stone is a deep blue.
    st.base = {40, 46, 150};
    st.tintSpread = {6, 6, 16};
    st.mortar = {16, 16, 60};
    st.rowHeight = 32;
    // Widths of 40 to 60 give three blocks in each of the four rows.
    st.minWidth = 40;
    st.maxWidth = 60;
    st.bevel = 4;
    return st;
}
// Large, smooth sandstone ashlars.
BlockStyle Sandstone() {
    BlockStyle st = GreyStone(36);
    st.base = {150, 122, 84};
    st.mortar = {96, 78, 52};
    st.rowHeight = 32;
    // An average of 63 makes two blocks per row, the fewest Blocks will lay.
    st.minWidth = 56;
    st.maxWidth = 70;
    st.noise = 0.12f;
    return st;
}
BlockStyle Brick(Rgb base, Rgb mortar, std::uint32_t seed) {
    BlockStyle st;
    st.rowHeight = 16;
    // Regular rows use only maxWidth. At 32 it divides the page into four equal bricks, and the
    // half shift of 16 keeps the pattern whole across the edge.
    st.maxWidth = 32;
    st.regular = true;
    st.base = base;
    st.variation = 0.14f;
    st.tintSpread = {8, 4, 3};
    st.mortar = mortar;
    st.bevel = 2;
    st.noise = 0.14f;
    st.chips = 0.5f;
    st.seed = seed;
    return st;
}

void Planks(Surface& s, int plankWidth, Rgb base, std::uint32_t seed) {
    for (int x = 0; x < N; ++x) {
        // The plank width should divide the page, as 16 does, or the last plank is cut short where
        // the page repeats.
        int plank = x / plankWidth, lx = x % plankWidth;
        float bright = 1 + 0.12f * (HashUnit(seed, std::uint32_t(plank)) * 2 - 1);
        for (int y = 0; y < N; ++y) {
            float wobble = TileNoise(float(x), float(y), N, 4, seed + 1) * 6;
            // Stripes about 3.7 pixels apart, bent by the wobble. The phase depends on the plank,
            // so the grain breaks off at every gap as it does between separate boards.
            float grain = std::sin((x + wobble) * 1.7f + plank * 3.1f) * 0.5f + 0.5f;
            float streak = TileNoiseXY(float(x), float(y), N, 32, 2, seed + 2 + plank);
            float knot = TileNoise(float(x), float(y), N, 8, seed + 3);
            float tone = bright * (0.82f + 0.18f * grain) * (0.85f + 0.3f * streak) * (knot > 0.86f ? 0.7f : 1.0f);
            // The first column of each plank is the groove: height 0 and a dark version of the
            // base colour, with no grain.
            bool gap = lx == 0;
            s.H(x, y) = gap ? 0.0f : 0.7f + 0.08f * grain;
            s.A(x, y) = gap ? Scale(base, 0.35f) : Scale(base, tone);
        }
    }
}

// Frame-and-panel wainscot: stiles, rails and two raised panels.
void WoodPanelling(Surface& s, Rgb base, std::uint32_t seed) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // The pattern repeats every 64 pixels, which puts two panels side by side on a page.
            // With the middle rail that makes four.
            int px = x % 64;
            bool stile = px < 8;
            bool rail = y < 12 || y >= 116 || (y >= 58 && y < 68);
            float wobble = TileNoise(float(x), float(y), N, 4, seed) * 5;
            float grainV = std::sin((x + wobble) * 1.9f) * 0.5f + 0.5f;
            float grainH = std::sin((y + wobble) * 1.9f) * 0.5f + 0.5f;
            float noise = TileFractal(float(x), float(y), N, 8, 3, seed + 4);
            float h;
            float grain;
            if (stile || rail) {
                h = 0.9f;
                // Grain follows the length of each piece: along the rails, but upright in the
                // stiles. Where the two cross, the stile wins and runs through unbroken.
                grain = rail && !stile ? grainH : grainV;
            } else {
                // Raised panel: a sloping field 6 pixels wide around a flat centre.
                int top = y < 58 ? 12 : 68, bottom = y < 58 ? 58 : 116;
                // Distance to the nearest side of the panel, 0 at its outermost pixel. The height
                // climbs from 0.3 to 0.8 over six pixels and stays below the frame's 0.9, so the
                // panel sits inside the frame.
                float d = float(std::min({px - 8, 63 - px, y - top, bottom - 1 - y}));
                h = 0.3f + 0.5f * std::min(1.0f, d / 6.0f);
                grain = grainV;
            }
            s.H(x, y) = h;
            s.A(x, y) = Scale(base, (0.8f + 0.16f * grain) * (0.85f + 0.3f * noise));
        }
}

void SteelPlates(Surface& s, Rgb base, int plate, std::uint32_t seed, float rust) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Joints run half a plate in from the page's edges, so the page
            // repeats in the middle of a plate.
            int px = (x + plate / 2) % N;
            int lx = px % plate, ly = y % plate;
            // Uses the shifted column, so the two halves of the plate that crosses the page edge
            // get the same brightness.
            std::uint32_t id = Hash(seed, std::uint32_t(px / plate), std::uint32_t(y / plate));
            float brushed = TileNoiseXY(float(x), float(y), N, 4, 64, seed + 1);
            float dirt = TileFractal(float(x), float(y), N, 8, 3, seed + 2);
            bool seam = lx < 2 || ly < 2;
            bool rivet = false;
            // Places rivets every 8 pixels along all four sides, 5 pixels in from the edge. For a
            // plate of 64, r runs from 4 to 60, eight per side. The distance test covers a block
            // of 3 by 3 pixels.
            for (int r = 4; r < plate; r += 8) {
                int cx[4] = {5, plate - 5, r, r}, cy[4] = {r, r, 5, plate - 5};
                for (int k = 0; k < 4; ++k) {
                    int dx = lx - cx[k], dy = ly - cy[k];
                    if (dx * dx + dy * dy <= 2) rivet = true;
                }
            }
            float bright = 1 + 0.08f * (HashUnit(id) * 2 - 1);
            Rgb color = Scale(base, bright * (0.86f + 0.14f * brushed) * (0.8f + 0.3f * dirt));
            // Rust begins where the noise exceeds 1 - rust and reaches full strength a quarter
            // above that. At 0.55 it starts at 0.45 and is complete at 0.70; at 0.1 it needs noise
            // above 0.9 and stays a thin stain.
            float rusty = std::clamp((TileFractal(float(x), float(y), N, 8, 4, seed + 3) - (1 - rust)) * 4, 0.0f, 1.0f);
            color = Mix(color, Scale(Rgb{128, 66, 30}, 0.7f + 0.5f * dirt), rusty);
            // Seams take precedence over rivets, and rivets over the plain plate. The rivet's 1.3
            // stands well above the plate, so Relief gives it a clear edge.
            if (seam) {
                s.H(x, y) = 0;
                s.A(x, y) = Scale(color, 0.45f);
            } else if (rivet) {
                s.H(x, y) = 1.3f;
                s.A(x, y) = Scale(color, 1.1f);
            } else {
                float edge = float(std::min({lx - 2, plate - 1 - lx, ly - 2, plate - 1 - ly}));
                s.H(x, y) = 0.5f + 0.2f * std::min(1.0f, edge / 3.0f) + 0.05f * brushed;
                s.A(x, y) = color;
            }
        }
}

void Concrete(Surface& s, Rgb base, std::uint32_t seed) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float n = TileFractal(float(x), float(y), N, 8, 4, seed);
            float fine = Grain(x, y, seed) - 0.5f;
            bool pit = Grain(x, y, seed + 9) > 0.985f;
            // Every 32 rows a shallow, slightly darker line marks where one casting board met the
            // next.
            bool form = y % 32 == 0;
            // Streaks of damp that start at row 80 and gain strength towards the bottom, where
            // they take away up to 35 percent of the brightness.
            float stain = std::clamp((y - 80) / 48.0f, 0.0f, 1.0f) * TileNoiseXY(float(x), float(y), N, 16, 2, seed + 3);
            s.H(x, y) = 0.4f * n + 0.08f * fine - (pit ? 0.3f : 0.0f) - (form ? 0.15f : 0.0f);
            s.A(x, y) = Scale(base, (0.85f + 0.3f * n + 0.12f * fine) * (pit ? 0.6f : 1.0f) * (1 - 0.35f * stain) *
                                        (form ? 0.85f : 1.0f));
        }
}

void Tiles(Surface& s, int size, Rgb base, Rgb grout, std::uint32_t seed, float variation) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            int lx = x % size, ly = y % size;
            // One hash per tile sets its brightness; a variation of 0.04 means at most 4 percent
            // lighter or darker than the base.
            std::uint32_t id = Hash(seed, std::uint32_t(x / size), std::uint32_t(y / size));
            // The joint is the first row and first column of every cell, so a 16 pixel tile shows
            // 15 pixels of glaze.
            if (lx == 0 || ly == 0) {
                s.H(x, y) = 0;
                s.A(x, y) = Scale(grout, 0.9f + 0.2f * Grain(x, y, seed));
                continue;
            }
            float edge = float(std::min({lx - 1, size - 1 - lx, ly - 1, size - 1 - ly}));
            float glaze = TileNoise(float(x), float(y), N, 16, seed + 1);
            s.H(x, y) = 0.4f + 0.2f * std::min(1.0f, edge / 2.0f);
            s.A(x, y) = Scale(base, (1 + variation * (HashUnit(id) * 2 - 1)) * (0.92f + 0.12f * glaze));
        }
}

void Rock(Surface& s, Rgb base, std::uint32_t seed) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float n = TileFractal(float(x), float(y), N, 4, 5, seed);
            // Folding the noise around its middle makes a crest wherever it passes 0.5, which
            // draws winding ridges. Squaring below narrows them.
            float ridge = 1 - std::fabs(TileFractal(float(x), float(y), N, 8, 3, seed + 1) * 2 - 1);
            float h = 0.7f * n + 0.5f * ridge * ridge;
            // The large factor makes neighbouring heights differ more than in the other materials,
            // so Relief works with stronger contrast and the rock looks rugged.
            s.H(x, y) = h * 2.2f;
            s.A(x, y) = Scale(Mix(base, Rgb{base.r * 0.8f, base.g * 0.82f, base.b * 0.9f}, ridge), 0.7f + 0.5f * n);
        }
}

void Marble(Surface& s, Rgb base, Rgb vein, int slabW, int slabH, std::uint32_t seed) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // The upright joints are shifted by half a slab, as in SteelPlates: for 64 wide slabs
            // they fall on columns 32 and 96, and the page edge lies in the middle of a slab.
            int lx = (x + slabW / 2) % slabW, ly = y % slabH;
            float warp = TileFractal(float(x), float(y), N, 4, 4, seed) * 30;
            // The absolute sine touches zero along thin, evenly spaced diagonal lines, and the
            // noise in warp bends them into veins.
            float v = std::fabs(std::sin((x + 0.6f * y + warp) * 0.11f));
            // Strongest on the line itself and gone once v reaches 1/6, which keeps the veins
            // narrow. The factor 0.6 lets some of the slab's colour through.
            float veinAmount = std::clamp(1 - v * 6, 0.0f, 1.0f) * 0.6f;
            float cloud = TileFractal(float(x), float(y), N, 8, 3, seed + 1);
            Rgb color = Mix(Scale(base, 0.9f + 0.15f * cloud), vein, veinAmount);
            bool seam = lx == 0 || ly == 0;
            s.H(x, y) = seam ? 0.0f : 0.5f;
            s.A(x, y) = seam ? Scale(base, 0.55f) : color;
        }
}

void Plaster(Surface& s, Rgb base, std::uint32_t seed) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float n = TileFractal(float(x), float(y), N, 8, 4, seed);
            float fine = Grain(x, y, seed) - 0.5f;
            s.H(x, y) = 0.25f * n + 0.04f * fine;
            s.A(x, y) = Scale(base, 0.88f + 0.2f * n + 0.05f * fine);
        }
    // A wooden skirting board along the bottom.
    for (int y = 112; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Replaces the plaster from row 112 down; the first row is higher and forms the lip of
            // the board. BuildFloorTexture uses this material for a ceiling and paints over these
            // rows again.
            s.H(x, y) = y == 112 ? 1.0f : 0.8f;
            s.A(x, y) = Scale(Rgb{92, 60, 34}, 0.85f + 0.2f * TileNoiseXY(float(x), float(y), N, 16, 2, seed + 7));
        }
}

void Logs(Surface& s, Rgb base, std::uint32_t seed) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            int log = y / 16, ly = y % 16;
            // Position across the log from about -0.94 to 0.94. Together with the next line it
            // gives a half-circle profile: 0.35 at the first row, nearly 1 in the middle.
            float across = (ly - 7.5f) / 8.0f;
            float round = std::sqrt(std::max(0.0f, 1 - across * across));
            float bark = TileNoiseXY(float(x), float(y), N, 64, 16, seed + log);
            float bright = 1 + 0.1f * (HashUnit(seed, std::uint32_t(log)) * 2 - 1);
            // The height uses the full roundness, while the colour below keeps 55 percent of its
            // brightness at the seams so they do not turn black.
            s.H(x, y) = 2.5f * round + 0.25f * bark;
            s.A(x, y) = Scale(base, bright * (0.55f + 0.45f * round) * (0.8f + 0.35f * bark));
        }
}

// Small square stones in a pattern of blue with gold diamonds.
void Mosaic(Surface& s, std::uint32_t seed) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            int tx = x / 4, ty = y / 4;
            bool grout = x % 4 == 0 || y % 4 == 0;
            int cx = tx % 8, cy = ty % 8;
            // Distance in stones, counted sideways plus up and down, from the middle of a cell of
            // 8 by 8 stones. Distance 3 draws the gold diamond, below 2 its red heart, and the
            // rest is blue.
            int d = std::abs(cx - 4) + std::abs(cy - 4);
            Rgb color = d == 3 ? Rgb{200, 160, 60} : d < 2 ? Rgb{150, 40, 30} : Rgb{40, 60, 130};
            // In every other cell, like the squares of a chessboard, the heart is gold instead of
            // red.
            if ((ty / 8 + tx / 8) % 2 == 1 && d < 2) color = Rgb{200, 160, 60};
            float jitter = 0.85f + 0.3f * HashUnit(seed, std::uint32_t(tx), std::uint32_t(ty));
            s.H(x, y) = grout ? 0.0f : 0.5f;
            s.A(x, y) = grout ? Rgb{70, 66, 60} : Scale(color, jitter);
        }
}

// Moss spreading from the mortar lines and the bottom.
void AddMoss(Surface& s, float amount, std::uint32_t seed) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float n = TileFractal(float(x), float(y), N, 8, 4, seed);
            // Joints and pits are recognised by their low height, so the moss has to be added
            // after the stones and before Relief.
            float low = s.H(x, y) < 0.2f ? 0.25f : 0.0f;
            float bottom = std::clamp((y - 70) / 58.0f, 0.0f, 1.0f) * 0.3f;
            // Moss grows where noise plus bonuses exceeds 1 - amount. With 0.45, open stone near
            // the top needs noise above 0.55, a joint there only 0.30, and a joint at the very
            // bottom almost none.
            float m = std::clamp((n + low + bottom - (1 - amount)) * 5, 0.0f, 1.0f);
            if (m <= 0) continue;
            float fine = Grain(x, y, seed + 3);
            s.A(x, y) = Mix(s.A(x, y), Scale(Rgb{30, 96, 22}, 0.7f + 0.5f * fine), m);
            s.H(x, y) += 0.15f * m * fine;
        }
}

void AddCracks(Surface& s, int count, std::uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        float x = rng.Between(0, N), y = rng.Between(0, N);
        float angle = rng.Between(0, 6.283f);
        int length = rng.Range(20, 60);
        for (int step = 0; step < length; ++step) {
            // A wandering line: the direction drifts a little at each step of one pixel, so cracks
            // bend without sharp corners.
            angle += rng.Between(-0.5f, 0.5f);
            x += std::cos(angle);
            y += std::sin(angle);
            int ix = int(x), iy = int(y);
            // A crack ends at the top or bottom of the page. Sideways it may run on, because H and
            // A wrap the column.
            if (iy < 0 || iy >= N) break;
            // Subtracts from whatever is there, so a pixel visited twice gets deeper and darker.
            // The stones must already be laid, or they would overwrite the crack.
            s.H(ix, iy) -= 0.5f;
            s.A(ix, iy) = Scale(s.A(ix, iy), 0.45f);
            if (rng.Unit() < 0.06f) {  // a branch
                float bx = x, by = y, ba = angle + rng.Between(-1.2f, 1.2f);
                for (int b = 0; b < rng.Range(4, 14); ++b) {
                    ba += rng.Between(-0.4f, 0.4f);
                    bx += std::cos(ba);
                    by += std::sin(ba);
                    if (by < 0 || by >= N) break;
                    s.H(int(bx), int(by)) -= 0.4f;
                    s.A(int(bx), int(by)) = Scale(s.A(int(bx), int(by)), 0.55f);
                }
            }
        }
    }
}

// ---- emblems and decorations -----------------------------------------------

std::vector<Point> Place(const std::vector<Point>& shape, float cx, float cy, float scale, bool mirror = false) {
    std::vector<Point> out;
    // Mirroring flips x before scaling and moving, so one outline drawn around the origin serves
    // for both wings.
    for (const Point& p : shape) out.push_back({cx + (mirror ? -p.x : p.x) * scale, cy + p.y * scale});
    return out;
}

// The raven of the castle's lords, wings spread; about 40 x 34 at scale 1.
void DrawRaven(Canvas& c, float cx, float cy, float scale, Rgb color) {
    static const std::vector<Point> wing = {{-2, -4},  {-8, -9},  {-15, -13}, {-20, -14}, {-18, -10}, {-21, -8},
                                            {-17, -6}, {-20, -3}, {-15, -2},  {-17, 1},   {-11, 1},   {-12, 4},
                                            {-6, 3},   {-3, 5}};
    // All parts share one colour, so their overlaps vanish and only the common silhouette shows.
    FillPolygon(c, Place(wing, cx, cy, scale), color);
    FillPolygon(c, Place(wing, cx, cy, scale, true), color);
    FillEllipse(c, cx, cy + 2 * scale, 4 * scale, 9 * scale, color);
    FillEllipse(c, cx, cy - 8 * scale, 3.5f * scale, 3.5f * scale, color);
    FillPolygon(c, Place({{-1.5f, -9}, {-6.5f, -6.5f}, {-1, -6}}, cx, cy, scale), color);  // beak
    FillPolygon(c, Place({{-3, 9}, {3, 9}, {6, 17}, {1, 14}, {0, 17}, {-1, 14}, {-6, 17}}, cx, cy, scale), color);
}

std::vector<Point> ShieldShape(float cx, float top, float w, float h) {
    std::vector<Point> pts = {{cx - w / 2, top}, {cx + w / 2, top}};
    // A quarter ellipse from the right side, 45 percent of the way down, to the point at (cx, top
    // + h).
    for (int i = 0; i <= 10; ++i) {  // right side, down to the point
        float a = i / 10.0f * 1.5708f;
        pts.push_back({cx + w / 2 * std::cos(a), top + h * 0.45f + h * 0.55f * std::sin(a)});
    }
    // Starts at 9 because the point itself was already added by the loop above, then climbs the
    // mirrored curve to the left side.
    for (int i = 9; i >= 0; --i) {  // left side, back up
        float a = i / 10.0f * 1.5708f;
        pts.push_back({cx - w / 2 * std::cos(a), top + h * 0.45f + h * 0.55f * std::sin(a)});
    }
    return pts;
}

void DrawShield(Canvas& c, float cx, float top, float w, float h, Rgb field, Rgb rim, Rgb emblem) {
    // The rim is the same shape, 4 pixels wider and higher and moved up by 2. The field drawn over
    // it leaves a narrow border.
    FillPolygon(c, ShieldShape(cx, top - 2, w + 4, h + 4), rim);
    FillPolygon(c, ShieldShape(cx, top, w, h), [&](int x, int y) {
        float shade = 1.15f - 0.5f * (y - top) / h - 0.2f * (x - cx) / w;
        return Scale(field, shade);
    });
    // Ties the raven to the shield's width: a 30 wide shield gives scale 0.625, and the 40 unit
    // bird becomes 25 pixels wide.
    DrawRaven(c, cx, top + h * 0.42f, w / 48.0f, emblem);
}

// Soft dark copy of a prop's silhouette cast on the wall behind it.
void DropShadow(Canvas& wall, const Canvas& prop, int dx, int dy, float factor) {
    // Works from the finished silhouette, so each wall pixel is darkened at most once however many
    // parts of the prop overlap there.
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if (prop.IsOpaque(x - dx, y - dy)) wall.At(x, y) = Scale(wall.At(x, y), factor);
}

void Composite(Canvas& wall, const Canvas& prop, int shadowX = 3, int shadowY = 3, float shadow = 0.55f) {
    // The shadow goes first so that the prop covers the part lying directly behind it. A factor of
    // 1 or more draws none.
    if (shadow < 1) DropShadow(wall, prop, shadowX, shadowY, shadow);
    Paste(wall, prop, 0, 0);
}

// A warm light falling on the wall around (cx, cy).
void Glow(Canvas& c, float cx, float cy, float radius, Rgb tint, float strength) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float dx = (x - cx) / radius, dy = (y - cy) / radius;
            // Falls from 1 at the centre to 0 at the radius, and is squared below for a soft edge.
            // Callers apply the glow before Composite, so it lights the wall but leaves the prop's
            // own colours alone.
            float f = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
            if (f <= 0) continue;
            Rgb base = c.At(x, y);
            c.At(x, y) = Add(Scale(base, 1 + strength * f * f), Scale(tint, strength * f * f * 0.4f));
        }
}

Rgb ClothShade(Rgb base, int x, int left, int right, int folds) {
    float t = float(x - left) / float(right - left);
    // One full light and dark wave per fold across the cloth. With the slow darkening to the
    // right, brightness stays between 0.47 and 1.07 of the base. The two edges must differ, as
    // their distance is the divisor.
    float fold = std::sin(t * folds * 6.283f) * 0.5f + 0.5f;
    return Scale(base, 0.62f + 0.45f * fold - 0.15f * t);
}

void Banner(Canvas& c, Rgb cloth, Rgb trim, Rgb emblemColor) {
    Canvas prop(N, N);
    int left = 38, right = 90;
    // The fourth point lies 12 pixels above the lower corners and cuts the notch in the bottom
    // edge.
    FillPolygon(prop, {{float(left), 10}, {float(right), 10}, {float(right), 108}, {64, 96}, {float(left), 108}},
                [&](int x, int) { return ClothShade(cloth, x, left, right, 3); });
    // Gold trim along the edges and across the top.
    for (int y = 10; y < 108; ++y) {
        prop.Set(left + 2, y, trim);
        prop.Set(right - 3, y, Scale(trim, 0.8f));
    }
    FillRect(prop, left, 14, right - left, 3, trim);
    DrawShield(prop, 64, 30, 30, 38, Scale(cloth, 0.55f), trim, emblemColor);
    // The rod and its finials.
    FillRect(prop, left - 6, 7, right - left + 12, 4, Rgb{90, 70, 40});
    FillRect(prop, left - 6, 7, right - left + 12, 1, Rgb{150, 120, 70});
    FillEllipse(prop, float(left - 7), 9, 3, 3, trim);
    FillEllipse(prop, float(right + 7), 9, 3, 3, trim);
    Composite(c, prop, 3, 2, 0.6f);
}

// A painting in a gilt frame: a landscape (hills under an evening sky) or a
// dark portrait of a stern lord.
void Painting(Canvas& c, int x0, int y0, int w, int h, int kind, std::uint32_t seed) {
    Canvas prop(N, N);
    Rgb gold{176, 136, 60};
    // Fills the whole area including the picture; painting the picture on top later leaves a frame
    // 6 pixels wide.
    FillRect(prop, x0 - 6, y0 - 6, w + 12, h + 12, gold);
    Bevel(prop, x0 - 6, y0 - 6, w + 12, h + 12, 2, Rgb{230, 196, 110}, Rgb{110, 80, 30});
    Bevel(prop, x0 - 2, y0 - 2, w + 4, h + 4, 2, Rgb{110, 80, 30}, Rgb{220, 180, 100});
    if (kind == 0) {
        FillRect(prop, x0, y0, w, h, [&](int, int y) {
            float t = float(y - y0) / h;
            return Mix(Rgb{60, 70, 130}, Rgb{230, 150, 90}, std::min(1.0f, t * 1.6f));
        });
        Rng rng(seed);
        // Hills go from far to near. Each layer starts lower, at 0.5, 0.65 and 0.8 of the height,
        // and fills down to the lower edge, so it hides the foot of the one behind. Colours move
        // from hazy violet to dark green.
        for (int layer = 0; layer < 3; ++layer) {
            float base = y0 + h * (0.5f + 0.15f * layer);
            Rgb color = Mix(Rgb{90, 80, 120}, Rgb{40, 60, 30}, layer / 2.0f);
            float phase = rng.Between(0, 6.28f);
            for (int x = x0; x < x0 + w; ++x) {
                // Two waves of different length add up to a crest at most 9 pixels above or below
                // the layer's base line. The random phase makes each layer differ.
                float top = base - 6 * std::sin(x * 0.09f + phase) - 3 * std::sin(x * 0.23f + phase * 2);
                for (int y = int(top); y < y0 + h; ++y) prop.Set(x, y, Scale(color, 0.9f + 0.1f * std::sin(y * 0.7f)));
            }
        }
        FillEllipse(prop, x0 + w * 0.72f, y0 + h * 0.3f, 4, 4, Rgb{250, 230, 170});
    } else {
        FillRect(prop, x0, y0, w, h, [&](int x, int y) {
            // Distance from the sitter's head in picture widths; the background darkens outwards
            // but keeps at least 0.3 of its brightness.
            float d = std::hypot(x - (x0 + w / 2.0f), y - (y0 + h * 0.4f)) / w;
            return Scale(Rgb{70, 50, 36}, std::max(0.3f, 1.1f - d));
        });
        float cx = x0 + w / 2.0f;
        // From here on the order matters: neck over coat, head over neck, then hair and features
        // on top of the face.
        FillEllipse(prop, cx, y0 + h * 0.95f, w * 0.45f, h * 0.35f, Rgb{40, 30, 50});     // coat
        FillRect(prop, int(cx - 3), int(y0 + h * 0.55f), 6, int(h * 0.2f), Rgb{170, 130, 100});  // neck
        FillEllipse(prop, cx, y0 + h * 0.4f, w * 0.2f, h * 0.2f, [&](int x, int) {
            // Shades the face from 1.1 at its left side to 0.6 at its right.
            return Scale(Rgb{200, 150, 115}, 1.1f - 0.5f * (x - cx + w * 0.2f) / (w * 0.4f));
        });
        FillEllipse(prop, cx, y0 + h * 0.27f, w * 0.21f, h * 0.09f, Rgb{50, 36, 28});  // hair
        prop.Set(int(cx - 4), int(y0 + h * 0.38f), Rgb{30, 20, 20});
        prop.Set(int(cx + 3), int(y0 + h * 0.38f), Rgb{30, 20, 20});
        DrawLine(prop, cx - 3, y0 + h * 0.5f, cx + 3, y0 + h * 0.5f, 1, Rgb{120, 60, 50});
        FillRect(prop, int(cx - 2), int(y0 + h * 0.7f), 4, 4, Rgb{200, 170, 80});  // medal
    }
    Composite(c, prop, 3, 3, 0.55f);
}

void Torch(Canvas& c, float cx, float cy) {
    // Centred on the flame, which spans 3 to 21 units above the mount; at 1.8 pixels per unit that
    // is about 5 to 38 pixels. Drawn on the wall before the torch is pasted.
    Glow(c, cx, cy - 26, 56, Rgb{255, 170, 80}, 0.6f);
    Canvas prop(N, N);
    Scene scene;
    int iron = scene.AddMaterial({Rgb{70, 66, 62}, 0.5f, 20});
    int wood = scene.AddMaterial({Rgb{110, 70, 36}});
    int flame = scene.AddMaterial({Rgb{255, 210, 90}, 0, 1, true});
    int core = scene.AddMaterial({Rgb{255, 250, 200}, 0, 1, true});
    int red = scene.AddMaterial({Rgb{240, 110, 30}, 0, 1, true});
    scene.Box({0, -4, 2}, {}, {6, 8, 2}, iron);             // wall plate
    scene.Limb({0, -8, 0}, {0, -2, -8}, 1.6f, 1.6f, iron);  // bracket arm
    scene.Frustum({0, -2, -9}, {0, 4, -9}, 2.5f, 4.2f, iron);  // cup
    scene.Limb({0, -14, -9}, {0, 6, -9}, 2.2f, 2.2f, wood);    // torch
    scene.Ellipsoid({0, 12, -9}, {}, {4.5f, 9, 4.5f}, red);
    scene.Ellipsoid({0, 10, -10}, {}, {3.2f, 6.5f, 3.2f}, flame);
    scene.Ellipsoid({0, 8, -11}, {}, {1.8f, 3.5f, 1.8f}, core);
    Camera cam;
    cam.originX = cx;
    cam.originY = cy;
    cam.scale = 1.8f;
    RenderScene(scene, cam, prop);
    Composite(c, prop, 4, 3, 0.6f);
}

// An iron-barred cell opening, optionally with a heap of bones inside.
void CellBars(Canvas& c, bool bones) {
    // The dark cell behind, a recess with a lighter floor.
    FillRect(c, 20, 14, 88, 114, [&](int x, int y) {
        // Very dark throughout, from 0.18 at the top to 0.28 at the bottom, so the bones and bars
        // stand out.
        float depth = 0.18f + 0.1f * (y - 14) / 114.0f;
        return Scale(Rgb{80, 90, 110}, depth * (0.9f + 0.2f * HashUnit(std::uint32_t(x), std::uint32_t(y), 3)));
    });
    FillRect(c, 20, 108, 88, 20, Rgb{36, 34, 36});
    Bevel(c, 18, 12, 92, 116, 2, Rgb{40, 40, 50}, Rgb{130, 140, 160});
    Canvas prop(N, N);
    if (bones) {
        Scene bonesScene;
        int bone = bonesScene.AddMaterial({Rgb{210, 200, 170}, 0.2f});
        int dark = bonesScene.AddMaterial({Rgb{30, 25, 20}});
        bonesScene.Sphere({-14, 14, 10}, 7, bone);  // skull
        // Dark spheres that poke through the front of the skull read as eye sockets; solids are
        // only ever added, never cut away.
        bonesScene.Sphere({-16.5f, 15, 4}, 1.8f, dark);
        bonesScene.Sphere({-11.5f, 15, 4}, 1.8f, dark);
        bonesScene.Box({-14, 8, 5}, {}, {4.5f, 1.5f, 3}, bone);
        bonesScene.Limb({-4, 2, 8}, {14, 5, 6}, 1.6f, 1.6f, bone);
        bonesScene.Limb({2, 2, 4}, {20, 1, 10}, 1.5f, 1.5f, bone);
        bonesScene.Limb({6, 8, 8}, {12, 2, 2}, 1.4f, 1.4f, bone);
        for (int r = 0; r < 4; ++r) bonesScene.Limb({-2.0f + 3 * r, 3, 14}, {0.0f + 3 * r, 12, 12}, 1, 1, bone);
        Camera cam;
        cam.originX = 64;
        // Puts height 0 of the bone scene on row 122, inside the lighter floor strip that starts
        // at row 108.
        cam.originY = 122;
        Canvas inside(N, N);
        // The bones get a canvas of their own and are pasted without a shadow. The bars follow
        // later and so stand in front of them.
        RenderScene(bonesScene, cam, inside);
        Paste(c, inside, 0, 0);
    }
    Scene scene;
    int iron = scene.AddMaterial({Rgb{72, 74, 80}, 0.6f, 24});
    for (int i = 0; i < 7; ++i) {
        // Seven bars 12 pixels apart, on columns 28 to 100 of the opening, which runs from 20 to
        // 107.
        float x = -36 + i * 12.0f;
        scene.Frustum({x, -2, 0}, {x, 116, 0}, 2.2f, 2.2f, iron);
    }
    // The crossbars sit slightly nearer to the viewer, so they pass in front of the upright bars.
    // Heights 100 and 20 land on rows 28 and 108.
    scene.Box({0, 100, -1}, {}, {44, 2.5f, 2.5f}, iron);
    scene.Box({0, 20, -1}, {}, {44, 2.5f, 2.5f}, iron);
    Camera cam;
    cam.originX = 64;
    cam.originY = 128;
    RenderScene(scene, cam, prop);
    Composite(c, prop, 3, 2, 0.5f);
}

void StainedGlass(Canvas& c, std::uint32_t seed) {
    // Pointed arch window; panes coloured by a rough grid, lead lines dark.
    int left = 36, right = 92, top = 12, bottom = 112;
    float cx = (left + right) / 2.0f, half = (right - left) / 2.0f;
    auto inside = [&](float x, float y) {
        if (x < left || x >= right || y >= bottom) return false;
        if (y >= top + half) return true;
        // Two arcs meeting in a point at the top.
        float r = half * 1.4f;
        // The curved part is the overlap of two circles of radius 39.2, whose centres lie 11.2 to
        // either side of the middle on row 40. Each circle just touches the opposite side of the
        // window, so the curve joins the straight sides without a step.
        float dl = std::hypot(x - (cx + r - half), y - (top + half));
        float dr = std::hypot(x - (cx - r + half), y - (top + half));
        return dl <= r && dr <= r && y >= top;
    };
    static const Rgb kPanes[6] = {{200, 40, 40}, {50, 80, 200}, {230, 190, 60}, {60, 160, 80}, {150, 60, 170}, {90, 150, 210}};
    for (int y = top - 4; y < bottom + 4; ++y)
        for (int x = left - 4; x < right + 4; ++x) {
            if (!inside(float(x), float(y))) {
                // A pixel outside the window but within 3 pixels of it, straight across or up and
                // down, becomes part of the stone surround. Anything farther away keeps the wall.
                if (inside(float(x - 3), float(y)) || inside(float(x + 3), float(y)) || inside(float(x), float(y + 3)) ||
                    inside(float(x), float(y - 3)))
                    c.Set(x, y, Scale(Rgb{130, 126, 120}, 1.05f - 0.3f * (x - left) / (right - left)));
                continue;
            }
            // Bends the coordinates before the grid is applied, so the lead lines waver and the
            // panes look cut by hand.
            float wx = x + 3 * std::sin(y * 0.2f), wy = y + 3 * std::sin(x * 0.25f);
            int cellX = int((wx - left) / 9), cellY = int((wy - top) / 11);
            bool lead = std::fmod(wx - left, 9.0f) < 1.2f || std::fmod(wy - top, 11.0f) < 1.2f || std::fabs(x - cx) < 1;
            // The colour comes from the cell number, so all pixels of a pane agree; the seed gives
            // another arrangement.
            Rgb pane = kPanes[Hash(seed, std::uint32_t(cellX), std::uint32_t(cellY)) % 6];
            float light = 0.85f + 0.35f * (1 - float(y - top) / (bottom - top));
            c.Set(x, y, lead ? Rgb{30, 28, 26} : Scale(pane, light));
        }
    // Sill.
    FillRect(c, left - 6, bottom + 3, right - left + 12, 5, Rgb{140, 136, 128});
    FillRect(c, left - 6, bottom + 7, right - left + 12, 1, Rgb{60, 58, 56});
}

void WallMap(Canvas& c, std::uint32_t seed) {
    Canvas prop(N, N);
    int x0 = 26, y0 = 22, w = 76, h = 62;
    FillRect(prop, x0, y0, w, h, [&](int x, int y) {
        float n = TileFractal(float(x), float(y), N, 16, 3, seed);
        // The outer three pixels are darker, like a worn paper edge.
        float edge = std::min({x - x0, x0 + w - 1 - x, y - y0, y0 + h - 1 - y}) < 3 ? 0.8f : 1.0f;
        return Scale(Rgb{214, 190, 140}, (0.85f + 0.25f * n) * edge);
    });
    Rng rng(seed);
    // A coast line, a river and roads between towns.
    float yy = y0 + 20.0f;
    for (int x = x0 + 4; x < x0 + w - 4; ++x) {
        // The coast wanders by up to 1.2 pixels per column and is held between 8 and 40 pixels
        // from the top edge. Everything above it becomes sea.
        yy += rng.Between(-1.2f, 1.2f);
        yy = std::clamp(yy, float(y0 + 8), float(y0 + 40));
        for (int y = y0 + 4; y < int(yy); ++y) prop.Set(x, y, Rgb{120, 150, 170});
        prop.Set(x, int(yy), Rgb{70, 60, 50});
    }
    float rx = x0 + 30.0f;
    for (int y = int(y0 + 30); y < y0 + h - 4; ++y) {
        rx += rng.Between(-1, 1);
        prop.Set(int(rx), y, Rgb{80, 110, 150});
    }
    Point towns[4] = {{float(x0 + 12), float(y0 + 50)}, {float(x0 + 46), float(y0 + 44)}, {float(x0 + 64), float(y0 + 54)},
                      {float(x0 + 56), float(y0 + 30)}};
    // Three roads link the four towns in order. The town squares come next and cover the road
    // ends.
    for (int i = 0; i < 3; ++i) DrawLine(prop, towns[i].x, towns[i].y, towns[i + 1].x, towns[i + 1].y, 1, Rgb{140, 70, 50});
    for (const Point& t : towns) FillRect(prop, int(t.x) - 1, int(t.y) - 1, 3, 3, Rgb{60, 30, 20});
    DrawLine(prop, float(x0 + 60), float(y0 + 46), float(x0 + 68), float(y0 + 54), 1.5f, Rgb{190, 30, 20});
    DrawLine(prop, float(x0 + 68), float(y0 + 46), float(x0 + 60), float(y0 + 54), 1.5f, Rgb{190, 30, 20});
    FillEllipse(prop, float(x0 + 3), float(y0 + 3), 2, 2, Rgb{180, 40, 30});  // pins
    FillEllipse(prop, float(x0 + w - 4), float(y0 + 3), 2, 2, Rgb{180, 40, 30});
    Composite(c, prop, 2, 2, 0.6f);
}

void Vent(Canvas& c) {
    Canvas prop(N, N);
    FillRect(prop, 32, 40, 64, 44, Rgb{96, 102, 108});
    Bevel(prop, 32, 40, 64, 44, 2, Rgb{150, 156, 162}, Rgb{50, 52, 56});
    for (int i = 0; i < 8; ++i) {
        // Eight slots 4 pixels apart: a dark gap of two rows with a light edge beneath it suggests
        // a slanted slat.
        int y = 46 + i * 4;
        FillRect(prop, 36, y, 56, 2, Rgb{20, 20, 22});
        FillRect(prop, 36, y + 2, 56, 1, Rgb{140, 146, 150});
    }
    // k % 2 picks left or right and k / 2 upper or lower, so four values reach the four corners.
    // Plaque, Lantern and BuildDoor place their corner pieces in the same way.
    for (int k = 0; k < 4; ++k) FillEllipse(prop, k % 2 ? 92.5f : 35.5f, k / 2 ? 80.5f : 43.5f, 1.5f, 1.5f, Rgb{170, 170, 170});
    Composite(c, prop, 2, 2, 0.6f);
}

void WarningStripes(Canvas& c, int y0, int h) {
    FillRect(c, 0, y0, N, h, [&](int x, int y) {
        // Pixels with the same x + y share a colour, which gives diagonal stripes 10 pixels wide
        // measured along a row.
        bool yellow = ((x + y) / 10) % 2 == 0;
        Rgb base = yellow ? Rgb{210, 170, 30} : Rgb{26, 24, 22};
        return Scale(base, 0.85f + 0.25f * HashUnit(std::uint32_t(x), std::uint32_t(y), 41));
    });
    // These border lines lie just outside the band: a call with y0 = 96 and h = 14 touches rows 95
    // to 110.
    FillRect(c, 0, y0 - 1, N, 1, Rgb{40, 40, 40});
    FillRect(c, 0, y0 + h, N, 1, Rgb{40, 40, 40});
}

// The exit switch: a steel housing with a lever, and a lamp that turns from
// red to green when it is thrown.
void ExitSwitch(Canvas& c, bool thrown) {
    Canvas prop(N, N);
    Scene scene;
    int steel = scene.AddMaterial({Rgb{120, 126, 134}, 0.5f, 20});
    int dark = scene.AddMaterial({Rgb{30, 30, 34}});
    int handle = scene.AddMaterial({Rgb{200, 40, 30}, 0.6f, 30});
    // The lit lamp is red before the switch is thrown and green after; the unlit one takes the dim
    // shade of the other colour. Further down, the left lamp is lit in the first state and the
    // right lamp in the second.
    int lampOn = scene.AddMaterial({thrown ? Rgb{90, 255, 90} : Rgb{255, 70, 50}, 0, 1, true});
    int lampOff = scene.AddMaterial({thrown ? Rgb{70, 20, 18} : Rgb{20, 60, 20}});
    scene.Box({0, 0, 0}, {}, {20, 30, 4}, steel);
    scene.Box({0, -4, -4.2f}, {}, {3, 18, 0.5f}, dark);  // slot
    float angle = thrown ? -35.0f : 35.0f;
    // End of a 20 unit lever turned about its pivot. 35 degrees raises it by about 11.5 and brings
    // it 16.4 towards the viewer; thrown, it drops by the same 11.5.
    Vec3 tip = {0, 20 * std::sin(angle * 3.14159f / 180), -4 - 20 * std::cos(angle * 3.14159f / 180)};
    scene.Sphere({0, -4, -4}, 3.5f, steel);
    scene.Limb({0, -4, -4}, {0, -4 + tip.y, tip.z}, 1.8f, 1.8f, steel);
    scene.Sphere({0, -4 + tip.y, tip.z}, 4, handle);
    scene.Sphere({-10, 22, -4}, 3, thrown ? lampOff : lampOn);
    scene.Sphere({10, 22, -4}, 3, thrown ? lampOn : lampOff);
    Camera cam;
    cam.originX = 64;
    cam.originY = 66;
    cam.scale = 1.6f;
    RenderScene(scene, cam, prop);
    // The glow sits on the lit lamp: 10 units right and 22 up at 1.6 pixels per unit from (64, 66)
    // is about (80, 31). It has to move along if the camera or the lamps change.
    if (thrown) Glow(c, 80, 31, 22, Rgb{80, 255, 80}, 0.7f);
    else Glow(c, 48, 31, 22, Rgb{255, 60, 40}, 0.7f);
    Composite(c, prop, 3, 3, 0.55f);
    // Arrows pointing at the lever on both sides.
    for (int side = -1; side <= 1; side += 2) {
        float x = 64 + side * 40.0f;
        // The point lies 40 pixels from the middle and the base 10 pixels farther out, so both
        // arrows aim inwards.
        FillPolygon(c, {{x, 72}, {x + side * 10.0f, 64}, {x + side * 10.0f, 80}}, Rgb{230, 190, 40});
    }
}

void ElevatorPanels(Surface& s, std::uint32_t seed) {
    SteelPlates(s, Rgb{128, 136, 146}, 32, seed, 0);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Column 16 of every 32 is the first column of the plate joint, because SteelPlates
            // shifts its joints by half a plate. It ends up shallower than the second column but
            // darker, at 0.45 * 0.75 = 0.34.
            if (x % 32 == 16) {
                s.H(x, y) = 0.2f;
                s.A(x, y) = Scale(s.A(x, y), 0.75f);
            }
        }
}

void Pipes(Canvas& c) {
    Canvas prop(N, N);
    Scene scene;
    int copper = scene.AddMaterial({Rgb{150, 96, 60}, 0.6f, 18});
    int iron = scene.AddMaterial({Rgb{90, 92, 96}, 0.5f, 18});
    // The pipes run past both page edges, so their ends never show.
    scene.Frustum({-70, 30, 0}, {70, 30, 0}, 6, 6, copper);
    scene.Frustum({-70, 50, 0}, {70, 50, 0}, 4, 4, iron);
    scene.Frustum({24, -10, -2}, {24, 140, -2}, 5, 5, iron);
    // Short, wider cylinders around the same axis make the collars.
    for (float x : {-40.0f, 0.0f, 40.0f}) scene.Frustum({x - 2, 30, 0}, {x + 2, 30, 0}, 7.5f, 7.5f, iron);
    scene.Frustum({24, 70, -2}, {24, 74, -2}, 6.5f, 6.5f, copper);
    scene.Frustum({24, 96, -8}, {24, 96, -14}, 2, 2, copper);  // valve stem
    scene.Frustum({18, 96, -14}, {30, 96, -14}, 1.5f, 1.5f, copper);
    scene.Frustum({24, 90, -14}, {24, 102, -14}, 1.5f, 1.5f, copper);
    Camera cam;
    cam.originX = 64;
    cam.originY = 128;
    RenderScene(scene, cam, prop);
    Composite(c, prop, 3, 3, 0.5f);
}

void Plaque(Canvas& c, Rgb metal, std::uint32_t seed) {
    Canvas prop(N, N);
    FillRect(prop, 34, 36, 60, 36, [&](int, int y) { return Scale(metal, 1.1f - 0.4f * (y - 36) / 36.0f); });
    Bevel(prop, 34, 36, 60, 36, 2, Scale(metal, 1.5f), Scale(metal, 0.5f));
    Rng rng(seed);
    for (int line = 0; line < 4; ++line) {
        int y = 44 + line * 6;
        int x = 40;
        // Fills the line with bars of 3 to 9 pixels and gaps of 3, like words too small to read. A
        // word that would pass column 88 ends the line, which leaves a ragged right margin.
        while (x < 86) {
            int word = rng.Range(3, 9);
            if (x + word > 88) break;
            FillRect(prop, x, y, word, 2, Scale(metal, 0.45f));
            x += word + 3;
        }
    }
    for (int k = 0; k < 4; ++k) FillEllipse(prop, k % 2 ? 90.5f : 37.5f, k / 2 ? 68.5f : 39.5f, 1.2f, 1.2f, Scale(metal, 0.6f));
    Composite(c, prop, 2, 2, 0.55f);
}

void Wreath(Canvas& c) {
    Canvas prop(N, N);
    Scene scene;
    int leaf = scene.AddMaterial({Rgb{50, 110, 50}, 0.2f});
    int leafDark = scene.AddMaterial({Rgb{30, 80, 40}, 0.2f});
    int ribbon = scene.AddMaterial({Rgb{190, 30, 30}, 0.3f});
    Rng rng(88);
    for (int i = 0; i < 48; ++i) {
        float a = i * 6.283f / 48;
        float r = 24 + rng.Between(-2, 2);
        // Leaves stand 7.5 degrees apart on a ring of radius 22 to 26. The angle is in radians,
        // hence the 57.3 for RotatedFrame, and the extra 60 degrees slants each leaf the same way
        // against the ring.
        scene.Ellipsoid({r * std::cos(a), r * std::sin(a), 0}, RotatedFrame(0, 0, a * 57.3f + 60), {6, 3, 2},
                        i % 3 ? leaf : leafDark);
    }
    scene.Box({-5, -26, -3}, RotatedFrame(0, 0, 20), {3, 12, 1}, ribbon);
    scene.Box({5, -26, -3}, RotatedFrame(0, 0, -20), {3, 12, 1}, ribbon);
    scene.Sphere({0, -22, -4}, 4, ribbon);
    Camera cam;
    cam.originX = 64;
    cam.originY = 60;
    RenderScene(scene, cam, prop);
    Composite(c, prop, 3, 3, 0.6f);
}

void BloodStain(Canvas& c, std::uint32_t seed) {
    Rng rng(seed);
    Rgb blood{120, 10, 8};
    for (int i = 0; i < 10; ++i) {
        float x = rng.Between(30, 98), y = rng.Between(30, 80), r = rng.Between(2, 9);
        FillEllipse(c, x, y, r, r * rng.Between(0.6f, 1.2f), Scale(blood, rng.Between(0.8f, 1.2f)));
        if (rng.Unit() < 0.7f) {  // a drip
            int length = rng.Range(10, 40);
            // The drip starts at the lower edge of the spot and fades from 0.9 to about 0.6 of the
            // blood colour.
            for (int d = 0; d < length; ++d) c.Set(int(x), int(y + r) + d, Scale(blood, 0.9f - 0.3f * d / length));
        }
    }
}

void InfirmarySign(Canvas& c) {
    FillRect(c, 40, 34, 48, 48, Rgb{230, 230, 224});
    Bevel(c, 40, 34, 48, 48, 2, Rgb{255, 255, 250}, Rgb{140, 140, 136});
    // Two bars of 12 by 32 pixels, both centred on (64, 58), form the cross.
    FillRect(c, 58, 42, 12, 32, Rgb{30, 150, 70});
    FillRect(c, 48, 52, 32, 12, Rgb{30, 150, 70});
}

void HazardSign(Canvas& c) {
    FillPolygon(c, {{64, 28}, {96, 84}, {32, 84}}, Rgb{24, 22, 20});
    // A smaller triangle inside the dark one leaves the border visible.
    FillPolygon(c, {{64, 34}, {91, 81}, {37, 81}}, Rgb{220, 180, 30});
    FillRect(c, 61, 48, 6, 20, Rgb{24, 22, 20});
    FillRect(c, 61, 71, 6, 6, Rgb{24, 22, 20});
}

void BarredWindow(Canvas& c) {
    FillRect(c, 40, 20, 48, 60, [](int, int y) { return Mix(Rgb{30, 40, 90}, Rgb{110, 80, 110}, (y - 20) / 60.0f); });
    // The rounded top takes the colour the gradient starts with, so no seam shows where the two
    // shapes meet.
    FillEllipse(c, 64, 20, 24, 14, Rgb{30, 40, 90});
    // Multiplying and taking the remainder scatters nine stars without a random generator. As 37
    // and 40 share no factor, no two stars share a column.
    for (int i = 0; i < 9; ++i) c.Set(44 + (i * 37) % 40, 24 + (i * 23) % 30, Rgb{230, 230, 200});
    Bevel(c, 38, 20, 52, 62, 2, Rgb{50, 30, 25}, Rgb{160, 100, 80});
    Canvas prop(N, N);
    Scene scene;
    int iron = scene.AddMaterial({Rgb{60, 60, 66}, 0.5f, 20});
    for (int i = 0; i < 4; ++i) scene.Frustum({-15.0f + i * 10, 46, -1}, {-15.0f + i * 10, 116, -1}, 1.6f, 1.6f, iron);
    scene.Frustum({-26, 80, -2}, {26, 80, -2}, 1.4f, 1.4f, iron);
    Camera cam;
    cam.originX = 64;
    cam.originY = 128;
    RenderScene(scene, cam, prop);
    Composite(c, prop, 2, 2, 0.6f);
}

void Bookshelf(Canvas& c, std::uint32_t seed) {
    Rng rng(seed);
    FillRect(c, 6, 4, 116, 120, Rgb{50, 32, 18});
    for (int shelf = 0; shelf < 4; ++shelf) {
        // Four shelves 29 pixels apart, each with 24 pixels of room, which is also the tallest
        // book drawn.
        int y0 = 8 + shelf * 29, y1 = y0 + 24;
        int x = 10;
        while (x < 116) {
            int w = rng.Range(3, 7), h = rng.Range(16, 24);
            // Stops when the next book would not fit, leaving a small gap at the right end.
            if (x + w > 118) break;
            static const Rgb kBooks[6] = {{130, 30, 30}, {40, 60, 110}, {50, 90, 50}, {120, 90, 40}, {90, 40, 90}, {150, 140, 110}};
            Rgb b = kBooks[rng.Range(0, 5)];
            for (int bx = 0; bx < w; ++bx)
                for (int by = y1 - h; by < y1; ++by) {
                    // Half a sine wave across the width rounds the spine: 0.7 at the edges, up to
                    // 1.2 in the middle. The added 0.5 samples pixel centres, so both edges come
                    // out alike.
                    float shade = 0.7f + 0.5f * std::sin(3.14159f * (bx + 0.5f) / w);
                    c.Set(x + bx, by, Scale(b, shade));
                }
            FillRect(c, x, y1 - h + 3, w, 1, Rgb{200, 170, 80});
            x += w + (rng.Unit() < 0.1f ? 4 : 0);
        }
        FillRect(c, 6, y1, 116, 4, Rgb{110, 74, 40});
        FillRect(c, 6, y1, 116, 1, Rgb{150, 104, 60});
    }
    Bevel(c, 4, 2, 120, 124, 3, Rgb{130, 90, 50}, Rgb{50, 32, 18});
}

void WeaponRack(Canvas& c) {
    Canvas prop(N, N);
    Scene scene;
    int steel = scene.AddMaterial({Rgb{170, 176, 186}, 0.9f, 40});
    int grip = scene.AddMaterial({Rgb{80, 40, 20}});
    int brass = scene.AddMaterial({Rgb{200, 160, 60}, 0.7f, 30});
    for (int side = -1; side <= 1; side += 2) {
        Vec3 a{side * 30.0f, -30, -2}, b{-side * 30.0f, 40, -2};
        Vec3 dir = Normalize(b - a);
        scene.Box(Lerp(a, b, 0.55f), FrameFromAxis(Cross(dir, {0, 0, 1})), {1, 1.5f, 30}, steel);
        Vec3 guard = a + dir * 18.0f;
        scene.Box(guard, FrameFromAxis(Cross(dir, {0, 0, 1})), {9, 1.5f, 1.5f}, brass);
        scene.Limb(a, a + dir * 16.0f, 2, 2, grip);
        scene.Sphere(a, 3, brass);
    }
    scene.Ellipsoid({0, 2, -5}, {}, {18, 22, 3}, scene.AddMaterial({Rgb{120, 30, 30}, 0.3f}));
    scene.Sphere({0, 2, -7}, 6, brass);
    Camera cam;
    cam.originX = 64;
    cam.originY = 64;
    RenderScene(scene, cam, prop);
    Composite(c, prop, 3, 3, 0.55f);
}

void ControlPanel(Canvas& c, std::uint32_t seed) {
    FillRect(c, 16, 24, 96, 66, Rgb{60, 66, 72});
    Bevel(c, 16, 24, 96, 66, 2, Rgb{120, 126, 132}, Rgb{26, 28, 30});
    // Two screens.
    for (int i = 0; i < 2; ++i) {
        int x0 = 22 + i * 46;
        FillRect(c, x0, 30, 38, 26, Rgb{10, 30, 20});
        for (int y = 32; y < 54; y += 3) {
            // Rows of 6 to 34 pixels that start 2 pixels in, so the longest still ends inside the
            // 38 pixel screen.
            int len = int(6 + 28 * HashUnit(seed, std::uint32_t(i), std::uint32_t(y)));
            FillRect(c, x0 + 2, y, len, 1, Rgb{60, 220, 110});
        }
        Bevel(c, x0, 30, 38, 26, 1, Rgb{20, 20, 20}, Rgb{140, 140, 140});
    }
    // Buttons and lamps.
    static const Rgb kLamps[4] = {{255, 60, 40}, {60, 255, 80}, {255, 210, 50}, {80, 160, 255}};
    for (int i = 0; i < 8; ++i) {
        Rgb lamp = kLamps[Hash(seed, std::uint32_t(i)) % 4];
        FillEllipse(c, 26.0f + i * 11, 66, 3, 3, lamp);
        c.Set(25 + i * 11, 65, Rgb{255, 255, 255});
        FillRect(c, 23 + i * 11, 74, 7, 9, Rgb{40, 42, 46});
        // The switch knobs repeat three positions, 0, 2 and 4 pixels down, so the row does not
        // look uniform.
        FillRect(c, 24 + i * 11, 75 + (i % 3) * 2, 5, 3, Rgb{170, 170, 170});
    }
}

void Hatch(Canvas& c) {
    Canvas prop(N, N);
    Scene scene;
    int steel = scene.AddMaterial({Rgb{100, 110, 104}, 0.5f, 16});
    int red = scene.AddMaterial({Rgb{160, 40, 30}, 0.5f, 20});
    scene.Box({0, 0, 0}, {}, {34, 42, 2}, steel);
    for (int i = 0; i < 24; ++i) {
        float a0 = i * 6.283f / 24, a1 = (i + 1) * 6.283f / 24;
        // The wheel's rim is a ring of 24 short limbs, each ending where the next begins; the last
        // one closes the circle.
        scene.Limb({14 * std::cos(a0), 14 * std::sin(a0), -5}, {14 * std::cos(a1), 14 * std::sin(a1), -5}, 1.8f, 1.8f, red);
    }
    for (int i = 0; i < 3; ++i) {
        // 2.094 radians is a third of a turn, so the three spokes are evenly spread.
        float a = i * 2.094f;
        scene.Limb({0, 0, -4}, {14 * std::cos(a), 14 * std::sin(a), -5}, 1.4f, 1.4f, red);
    }
    scene.Sphere({0, 0, -5}, 3.5f, red);
    for (float y : {-30.0f, 30.0f}) scene.Box({36, y, -1}, {}, {4, 6, 3}, steel);
    Camera cam;
    cam.originX = 64;
    cam.originY = 64;
    RenderScene(scene, cam, prop);
    Composite(c, prop, 3, 3, 0.5f);
}

void Roots(Canvas& c, std::uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < 6; ++i) {
        float x = rng.Between(0, N), y = 0, angle = 1.5708f + rng.Between(-0.3f, 0.3f);
        float width = rng.Between(2.5f, 4.5f);
        // The root grows 2 pixels per step and loses 0.03 of its width each time. It ends at the
        // lower edge or when it gets too thin: one that starts 2.5 wide lasts about 63 steps.
        while (y < N && width > 0.6f) {
            float nx = x + std::cos(angle) * 2, ny = y + std::sin(angle) * 2;
            DrawLine(c, x, y, nx, ny, width, Rgb{64, 44, 28});
            DrawLine(c, x - width * 0.3f, y, nx - width * 0.3f, ny, 1, Rgb{100, 76, 50});
            x = nx;
            y = ny;
            angle += rng.Between(-0.25f, 0.25f);
            // Keeps the direction between 46 and 132 degrees, where 90 points straight down. Every
            // step therefore gains height downwards and the loop comes to an end.
            angle = std::clamp(angle, 0.8f, 2.3f);
            width -= 0.03f;
        }
    }
}

void SkullNiche(Canvas& c) {
    FillEllipse(c, 64, 52, 20, 16, Rgb{26, 24, 24});
    FillRect(c, 44, 52, 40, 26, Rgb{26, 24, 24});
    FillRect(c, 40, 78, 48, 5, Rgb{120, 116, 110});
    Canvas prop(N, N);
    Scene scene;
    int bone = scene.AddMaterial({Rgb{214, 204, 176}, 0.3f, 10});
    int dark = scene.AddMaterial({Rgb{20, 16, 14}});
    scene.Sphere({0, 12, 2}, 10, bone);
    scene.Box({0, 3, 0}, {}, {6, 3, 5}, bone);
    scene.Sphere({-4, 12, -6.5f}, 3, dark);
    scene.Sphere({4, 12, -6.5f}, 3, dark);
    scene.Box({0, 7, -8}, {}, {1, 1.5f, 1}, dark);
    for (int t = -2; t <= 2; ++t) scene.Box({t * 2.2f, 2, -5.2f}, {}, {0.8f, 1.2f, 0.5f}, dark);
    Camera cam;
    cam.originX = 64;
    // Height 0 falls on row 78, the top of the ledge, so the jaw rests on it.
    cam.originY = 78;
    RenderScene(scene, cam, prop);
    Glow(c, 64, 60, 22, Rgb{255, 140, 60}, 0.2f);
    Composite(c, prop, 2, 2, 0.6f);
}

void Chains(Canvas& c) {
    Canvas prop(N, N);
    Scene scene;
    int iron = scene.AddMaterial({Rgb{86, 84, 82}, 0.7f, 24});
    for (int chain = 0; chain < 2; ++chain) {
        float x = chain ? 28.0f : -30.0f;
        int links = chain ? 13 : 9;
        for (int i = 0; i < links; ++i) {
            // Links are 9.6 units high but only 7 apart, so neighbours overlap and the chain looks
            // connected.
            float y = 62 - i * 7.0f;
            // Even links face the viewer and odd ones are turned edge-on, as in a real chain.
            if (i % 2 == 0) scene.Ellipsoid({x, y, -2}, {}, {3.2f, 4.8f, 1.2f}, iron);
            else scene.Ellipsoid({x, y, -2}, {}, {1.2f, 4.8f, 3.2f}, iron);
        }
    }
    scene.Frustum({-30, -34, -4}, {-30, -30, -4}, 6, 6, iron);  // shackle
    Camera cam;
    cam.originX = 64;
    cam.originY = 64;
    RenderScene(scene, cam, prop);
    Composite(c, prop, 4, 3, 0.5f);
}

void Lantern(Canvas& c) {
    Glow(c, 64, 60, 44, Rgb{255, 190, 100}, 0.6f);
    Canvas prop(N, N);
    Scene scene;
    int iron = scene.AddMaterial({Rgb{50, 48, 46}, 0.5f, 20});
    int glass = scene.AddMaterial({Rgb{255, 220, 130}, 0, 1, true});
    scene.Limb({0, 40, 0}, {0, 40, -12}, 1.5f, 1.5f, iron);
    scene.Limb({0, 40, -12}, {0, 30, -12}, 1.2f, 1.2f, iron);
    scene.Frustum({0, 30, -12}, {0, 25, -12}, 2, 8, iron);
    scene.Box({0, 14, -12}, {}, {6, 10, 6}, glass);
    // Four thin posts at the corners of the glass box, just outside its faces.
    for (int k = 0; k < 4; ++k) scene.Frustum({k % 2 ? 6.5f : -6.5f, 4, k / 2 ? -5.5f : -18.5f}, {k % 2 ? 6.5f : -6.5f, 24, k / 2 ? -5.5f : -18.5f}, 1, 1, iron);
    scene.Frustum({0, 4, -12}, {0, 1, -12}, 8, 5, iron);
    Camera cam;
    cam.originX = 64;
    cam.originY = 80;
    RenderScene(scene, cam, prop);
    Composite(c, prop, 4, 4, 0.6f);
}

void GoldTrim(Canvas& c) {
    for (int band : {20, 100}) {
        FillRect(c, 0, band, N, 8, [&](int x, int y) {
            float t = float(y - band) / 8;
            // Brightest about a third of the way down the band and darker to both sides, which
            // makes the flat strip look rounded.
            float shine = 1.25f - std::fabs(t - 0.35f) * 1.4f;
            bool notch = (x % 16 == 0) || (y - band == 4 && x % 8 == 4);
            return Scale(Rgb{196, 150, 60}, notch ? 0.6f : shine);
        });
    }
}

void Runes(Surface& s, std::uint32_t seed) {
    Rng rng(seed);
    for (int row = 0; row < 3; ++row) {
        int y0 = 28 + row * 28;
        for (int col = 0; col < 6; ++col) {
            int x0 = 14 + col * 18;
            int strokes = rng.Range(2, 4);
            for (int k = 0; k < strokes; ++k) {
                // Strokes join random points in a field of about 11 by 17 pixels. They are cut
                // into the height map, so this has to run before Relief, which then shades them
                // like the stone.
                float ax = x0 + rng.Range(0, 10), ay = y0 + rng.Range(0, 16);
                float bx = x0 + rng.Range(0, 10), by = y0 + rng.Range(0, 16);
                // Twenty-one samples are enough to leave no gaps in strokes this short. Samples
                // falling on the same pixel deepen it further.
                for (int t = 0; t <= 20; ++t) {
                    int x = int(ax + (bx - ax) * t / 20), y = int(ay + (by - ay) * t / 20);
                    for (int dx = 0; dx < 2; ++dx) {
                        s.H(x + dx, y) -= 0.45f;
                        s.A(x + dx, y) = Scale(s.A(x + dx, y), 0.7f);
                    }
                }
            }
        }
    }
}

void ArrowSlit(Canvas& c) {
    FillRect(c, 60, 20, 8, 80, [](int, int y) { return Mix(Rgb{60, 80, 150}, Rgb{200, 130, 90}, (y - 20) / 80.0f); });
    FillRect(c, 52, 52, 24, 8, Rgb{110, 90, 110});
    Bevel(c, 58, 18, 12, 84, 2, Rgb{40, 38, 36}, Rgb{150, 146, 140});
}

void IronGrating(Canvas& c) {
    FillRect(c, 0, 0, N, N, [](int x, int y) {
        float deep = 0.15f + 0.1f * std::sin(x * 0.05f) * std::sin(y * 0.07f);
        return Scale(Rgb{90, 80, 70}, deep);
    });
    Canvas prop(N, N);
    Scene scene;
    int iron = scene.AddMaterial({Rgb{84, 80, 76}, 0.5f, 16});
    for (int i = 0; i <= 8; ++i) {
        float p = -64 + i * 16.0f;
        scene.Box({p, 0, -1}, {}, {2, 70, 2}, iron);
        scene.Box({0, p + 64, -3}, {}, {70, 2, 1.5f}, iron);
    }
    Camera cam;
    cam.originX = 64;
    cam.originY = 64;
    RenderScene(scene, cam, prop);
    Composite(c, prop, 2, 2, 0.7f);
}

void Soot(Canvas& c, std::uint32_t seed) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float n = TileFractal(float(x), float(y), N, 4, 4, seed);
            // A bell-shaped column around the middle of the page that weakens downwards, to about
            // a fifth at the last row.
            float plume = std::exp(-std::pow((x - 64) / 30.0f, 2.0f)) * (1 - y / 160.0f);
            // The upper limit leaves at least a quarter of the wall's colour, so the stones still
            // show through the soot.
            float f = std::clamp(0.3f * n + 0.8f * plume - 0.2f, 0.0f, 0.75f);
            c.At(x, y) = Scale(c.At(x, y), 1 - f);
        }
}

void CrystalCluster(Canvas& c) {
    Canvas prop(N, N);
    Scene scene;
    int crystal = scene.AddMaterial({Rgb{110, 200, 230}, 1.2f, 40});
    int deep = scene.AddMaterial({Rgb{60, 120, 200}, 1.0f, 40});
    Rng rng(5);
    for (int i = 0; i < 9; ++i) {
        Vec3 base{rng.Between(-26, 26), rng.Between(-8, 4), 0};
        // The negative z tilts the tips towards the viewer, since the camera looks along +z.
        Vec3 tip = base + Vec3{rng.Between(-14, 14), rng.Between(16, 34), -rng.Between(0, 10)};
        scene.Frustum(base, tip, rng.Between(4, 6.5f), 0.6f, i % 2 ? crystal : deep);
    }
    Camera cam;
    cam.originX = 64;
    cam.originY = 100;
    RenderScene(scene, cam, prop);
    Glow(c, 64, 80, 40, Rgb{100, 200, 255}, 0.35f);
    Composite(c, prop, 2, 2, 0.6f);
}

void FlutedColumn(Canvas& c) {
    for (int y = 0; y < N; ++y)
        for (int x = 36; x < 92; ++x) {
            float t = (x - 64) / 28.0f;
            // Profile of a cylinder: 1 in the middle, 0 at the edges. The max keeps the root valid
            // at the outermost columns.
            float round = std::sqrt(std::max(0.0f, 1 - t * t));
            // One wave every 7 pixels puts exactly eight flutes on the 56 pixel wide shaft.
            float flute = 0.8f + 0.2f * std::cos((x - 36) * 6.283f / 7);
            float light = (0.45f + 0.7f * round * (1 - 0.4f * t)) * flute;
            c.Set(x, y, Scale(Rgb{206, 200, 190}, light));
        }
    for (int band : {0, 116}) FillRect(c, 30, band, 68, 12, [&](int x, int y) {
        float t = (x - 64) / 34.0f;
        return Scale(Rgb{196, 190, 180}, (0.5f + 0.6f * std::sqrt(std::max(0.0f, 1 - t * t))) * (y % 4 == 0 ? 0.7f : 1.0f));
    });
}

// ---- the wall table --------------------------------------------------------

Canvas Stone(std::uint32_t seed) {
    Surface s;
    Blocks(s, GreyStone(seed));
    return Relief(s, 1.1f);
}

Canvas BuildWall(int code) {
    // Gives each wall number its own seed for decorations and cracks. Materials that several walls
    // share are given fixed seeds instead, or their patterns would not match.
    std::uint32_t seed = std::uint32_t(code) * 7919u;
    Surface s;
    switch (code) {
        case 1: return Stone(1);
        case 2: { Canvas c = Stone(1); Banner(c, {150, 28, 24}, {210, 170, 70}, {20, 16, 16}); return c; }
        case 3: { Canvas c = Stone(1); Banner(c, {34, 50, 140}, {200, 190, 170}, {230, 200, 90}); return c; }
        case 4: { Canvas c = Stone(1); Painting(c, 36, 26, 56, 64, 1, seed); return c; }
        case 5: Blocks(s, BlueStone(5)); return Relief(s, 1.1f);
        // Two codes share one body and differ only in a flag; cells with and without bones
        // therefore have identical bars and stones.
        case 6: case 7: {
            Blocks(s, BlueStone(5));
            Canvas c = Relief(s, 1.1f);
            CellBars(c, code == 7);
            return c;
        }
        case 8: WoodPanelling(s, {116, 76, 42}, seed); return Relief(s, 0.9f);
        case 9: {
            // 8 * 7919 is the seed that case 8 computes for itself. Writing it out gives this wall
            // the grain of the plain panelling; using `seed` here would break the match.
            WoodPanelling(s, {116, 76, 42}, 8 * 7919u);
            Canvas c = Relief(s, 0.9f);
            Canvas prop(N, N);
            DrawShield(prop, 64, 22, 40, 50, {140, 30, 24}, {200, 160, 60}, {24, 20, 20});
            Composite(c, prop, 3, 3, 0.55f);
            return c;
        }
        case 10: {
            WoodPanelling(s, {116, 76, 42}, 8 * 7919u);
            Canvas c = Relief(s, 0.9f);
            Painting(c, 28, 22, 72, 50, 0, seed);
            return c;
        }
        case 11: Blocks(s, Brick({118, 76, 46}, {84, 76, 66}, 11)); return Relief(s, 1.0f);
        case 12: {
            // Must repeat the arguments of case 11 exactly, so that the decorated wall continues
            // the plain one.
            Blocks(s, Brick({118, 76, 46}, {84, 76, 66}, 11));
            Canvas c = Relief(s, 1.0f);
            Torch(c, 64, 70);
            return c;
        }
        case 13: Blocks(s, Brick({142, 54, 40}, {96, 90, 82}, 13)); return Relief(s, 1.0f);
        case 14: {
            Blocks(s, Brick({142, 54, 40}, {96, 90, 82}, 13));
            Canvas c = Relief(s, 1.0f);
            Wreath(c);
            return c;
        }
        case 15: SteelPlates(s, {104, 112, 120}, 64, 15, 0.1f); return Relief(s, 1.0f);
        case 16: {
            SteelPlates(s, {104, 112, 120}, 64, 15, 0.1f);
            Canvas c = Relief(s, 1.0f);
            Vent(c);
            return c;
        }
        case 17: {
            SteelPlates(s, {104, 112, 120}, 64, 15, 0.1f);
            Canvas c = Relief(s, 1.0f);
            WarningStripes(c, 96, 14);
            return c;
        }
        case 18: Concrete(s, {128, 124, 116}, 18); return Relief(s, 1.2f);
        case 19: Concrete(s, {128, 124, 116}, 18); AddCracks(s, 5, seed); return Relief(s, 1.2f);
        case 20: ElevatorPanels(s, 20); return Relief(s, 1.0f);
        // The state before and after the exit switch is thrown. Everything except the lever, the
        // lamps and their glow is the same, so swapping the pages changes nothing else.
        case 21: case 22: {
            ElevatorPanels(s, 20);
            Canvas c = Relief(s, 1.0f);
            ExitSwitch(c, code == 22);
            return c;
        }
        case 23: Blocks(s, GreyStone(23)); AddMoss(s, 0.45f, 23); return Relief(s, 1.1f);
        case 24: {
            Blocks(s, GreyStone(23));
            // The same stones as case 23 with more moss and another moss seed, so the two walls
            // fit side by side without looking copied.
            AddMoss(s, 0.6f, 24);
            Canvas c = Relief(s, 1.1f);
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) {
                    float streak = TileNoiseXY(float(x), float(y), N, 16, 1, 24);
                    // Slime only where the streak noise passes 0.62, blending in gradually: 0.72
                    // mixes in a quarter of the green.
                    if (streak > 0.62f) c.At(x, y) = Mix(c.At(x, y), Rgb{30, 100, 20}, (streak - 0.62f) * 2.5f);
                }
            return c;
        }
        case 25: {
            BlockStyle st = GreyStone(25);
            st.base = {40, 112, 112};  // teal sea stone
            st.mortar = {16, 44, 44};
            st.rowHeight = 32;
            st.minWidth = 30;
            st.maxWidth = 50;
            Blocks(s, st);
            return Relief(s, 1.2f);
        }
        case 26: Blocks(s, GreyStone(1)); AddCracks(s, 6, seed); return Relief(s, 1.1f);
        case 27: Tiles(s, 16, {212, 212, 206}, {140, 140, 134}, 27, 0.04f); return Relief(s, 0.8f);
        case 28: {
            Tiles(s, 16, {212, 212, 206}, {140, 140, 134}, 27, 0.04f);
            Canvas c = Relief(s, 0.8f);
            BloodStain(c, seed);
            return c;
        }
        case 29: Mosaic(s, 29); return Relief(s, 0.8f);
        case 30: { Canvas c = Stone(1); StainedGlass(c, seed); return c; }
        case 31: Rock(s, {100, 84, 66}, 31); return Relief(s, 1.0f);
        case 32: { Rock(s, {100, 84, 66}, 31); Canvas c = Relief(s, 1.0f); CrystalCluster(c); return c; }
        case 33: { Canvas c = Stone(1); WallMap(c, seed); return c; }
        case 34: { Blocks(s, Brick({118, 76, 46}, {84, 76, 66}, 11)); Canvas c = Relief(s, 1.0f); Pipes(c); return c; }
        case 35: {
            Blocks(s, Brick({118, 76, 46}, {84, 76, 66}, 11));
            Canvas c = Relief(s, 1.0f);
            Plaque(c, {170, 120, 60}, seed);
            return c;
        }
        case 36: Blocks(s, Sandstone()); return Relief(s, 0.9f);
        case 37: Logs(s, {110, 74, 42}, 37); return Relief(s, 0.6f);
        case 38: Marble(s, {206, 200, 192}, {120, 110, 110}, 64, 64, 38); return Relief(s, 0.6f);
        case 39: {
            Marble(s, {206, 200, 192}, {120, 110, 110}, 64, 64, 38);
            Canvas c = Relief(s, 0.6f);
            FlutedColumn(c);
            return c;
        }
        case 40: Tiles(s, 16, {66, 130, 96}, {40, 60, 50}, 40, 0.08f); return Relief(s, 0.8f);
        case 41: {
            Tiles(s, 16, {66, 130, 96}, {40, 60, 50}, 40, 0.08f);
            Canvas c = Relief(s, 0.8f);
            InfirmarySign(c);
            return c;
        }
        case 42: SteelPlates(s, {110, 90, 70}, 64, 42, 0.55f); return Relief(s, 1.0f);
        case 43: { SteelPlates(s, {110, 90, 70}, 64, 42, 0.55f); Canvas c = Relief(s, 1.0f); HazardSign(c); return c; }
        case 44: {
            Blocks(s, BlueStone(5));
            Canvas c = Relief(s, 1.1f);
            Banner(c, {120, 20, 24}, {210, 170, 70}, {20, 16, 16});
            return c;
        }
        case 45: { Canvas c = Stone(1); Torch(c, 64, 70); return c; }
        case 46: {
            Blocks(s, Brick({142, 54, 40}, {96, 90, 82}, 13));
            Canvas c = Relief(s, 1.0f);
            BarredWindow(c);
            return c;
        }
        case 47: { WoodPanelling(s, {116, 76, 42}, 8 * 7919u); Canvas c = Relief(s, 0.9f); Bookshelf(c, seed); return c; }
        case 48: { WoodPanelling(s, {116, 76, 42}, 8 * 7919u); Canvas c = Relief(s, 0.9f); WeaponRack(c); return c; }
        case 49: {
            SteelPlates(s, {104, 112, 120}, 64, 15, 0.1f);
            Canvas c = Relief(s, 1.0f);
            ControlPanel(c, seed);
            return c;
        }
        case 50: { Concrete(s, {128, 124, 116}, 18); Canvas c = Relief(s, 1.2f); Hatch(c); return c; }
        case 51: {
            Blocks(s, GreyStone(23));
            AddMoss(s, 0.45f, 23);
            Canvas c = Relief(s, 1.1f);
            Roots(c, seed);
            return c;
        }
        case 52: { Canvas c = Stone(1); SkullNiche(c); return c; }
        case 53: {
            BlockStyle st = GreyStone(53);
            st.base = {62, 60, 60};
            st.mortar = {26, 24, 24};
            Blocks(s, st);
            Canvas c = Relief(s, 1.2f);
            Chains(c);
            return c;
        }
        case 54: {
            BlockStyle st = GreyStone(54);
            st.base = {116, 92, 70};
            st.mortar = {56, 44, 34};
            st.rowHeight = 32;
            Blocks(s, st);
            Canvas c = Relief(s, 1.1f);
            Lantern(c);
            return c;
        }
        case 55: {
            Marble(s, {206, 200, 192}, {120, 110, 110}, 64, 64, 38);
            Canvas c = Relief(s, 0.6f);
            GoldTrim(c);
            return c;
        }
        case 56: {
            Blocks(s, BlueStone(5));
            Canvas c = Relief(s, 1.1f);
            Canvas prop(N, N);
            DrawShield(prop, 64, 28, 44, 54, {200, 160, 60}, {60, 50, 40}, {24, 20, 20});
            Composite(c, prop, 3, 3, 0.55f);
            return c;
        }
        case 57: {
            Blocks(s, Sandstone());
            // Cut into the surface between laying the stones and lighting them; on the finished
            // canvas the runes could no longer be shaded.
            Runes(s, seed);
            return Relief(s, 0.9f);
        }
        case 58: Plaster(s, {176, 164, 140}, 58); return Relief(s, 1.0f);
        case 59: { Plaster(s, {176, 164, 140}, 58); Canvas c = Relief(s, 1.0f); Painting(c, 30, 20, 68, 52, 0, seed); return c; }
        case 60: { Canvas c = Stone(1); ArrowSlit(c); return c; }
        case 61: { Canvas c = Stone(1); IronGrating(c); return c; }
        case 62: { Blocks(s, Brick({142, 54, 40}, {96, 90, 82}, 13)); Canvas c = Relief(s, 1.0f); Soot(c, seed); return c; }
        case 63: {
            Blocks(s, GreyStone(1));
            AddMoss(s, 0.2f, 63);
            return Relief(s, 1.1f);
        }
        // Not reached from BuildWallPages, which passes 1 to 63; it keeps any other code on plain
        // stone.
        default: return Stone(1);
    }
}

// ---- doors -----------------------------------------------------------------

// A sliding steel door; `kind` 0 plain, 1 elevator, 2 locked.
Canvas BuildDoor(int kind) {
    Surface s;
    Rgb base = kind == 1 ? Rgb{150, 156, 164} : kind == 2 ? Rgb{86, 96, 110} : Rgb{70, 94, 98};
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float brushed = TileNoiseXY(float(x), float(y), N, 2, 64, 150 + kind);
            float dirt = TileFractal(float(x), float(y), N, 8, 3, 151 + kind);
            // A border of 6 pixels stays at full height around the lower leaf, whatever the kind.
            bool frame = x < 6 || x >= 122 || y < 6 || y >= 122;
            float h = frame ? 1.0f : 0.6f;
            Rgb color = Scale(base, (0.88f + 0.14f * brushed) * (0.85f + 0.25f * dirt));
            if (kind == 0 && !frame) {
                // Horizontal ribs.
                int ly = (y - 6) % 16;
                // The comma joins both assignments under the one condition, so height and colour
                // change together. The lines for the other kinds of door use the same form.
                if (ly < 3) h = 0.9f, color = Scale(color, 1.05f);
            }
            if (kind == 1 && !frame) {
                if (x == 63 || x == 64) h = 0, color = Scale(color, 0.3f);  // the seam of the two leaves
                if (y % 32 == 0) h = 0.4f;
            }
            if (kind == 2 && !frame) {
                // The inner area is 116 pixels wide and high, so a period of 58 makes exactly two
                // by two raised panels.
                int lx = (x - 6) % 58, ly = (y - 6) % 58;
                float edge = float(std::min({lx, 57 - lx, ly, 57 - ly}));
                h = 0.5f + 0.3f * std::min(1.0f, edge / 4);
            }
            s.H(x, y) = h;
            s.A(x, y) = color;
        }
    Canvas c = Relief(s, 1.0f);
    if (kind == 0) {
        // Handle and kick plate.
        FillRect(c, 100, 56, 8, 18, Rgb{40, 40, 44});
        FillRect(c, 102, 58, 4, 14, Rgb{170, 170, 160});
        FillRect(c, 6, 104, 116, 18, [](int x, int y) { return Scale(Rgb{120, 120, 116}, 0.8f + 0.2f * HashUnit(std::uint32_t(x), std::uint32_t(y))); });
        for (int x = 10; x < 122; x += 12) FillEllipse(c, float(x), 113, 1.3f, 1.3f, Rgb{190, 190, 180});
    } else if (kind == 1) {
        // Floor indicator arrows and a small window strip.
        FillRect(c, 30, 20, 68, 10, Rgb{20, 20, 24});
        // The third of the five lamps is lit.
        for (int i = 0; i < 5; ++i) FillRect(c, 34 + i * 13, 23, 8, 4, i == 2 ? Rgb{255, 190, 60} : Rgb{80, 60, 30});
        for (int side = 0; side < 2; ++side) FillRect(c, side ? 70 : 52, 60, 6, 30, Rgb{200, 204, 210});
    } else {
        // A heavy lock plate with a keyhole, and warning bands.
        WarningStripes(c, 10, 8);
        WarningStripes(c, 110, 8);
        FillRect(c, 86, 46, 28, 40, Rgb{180, 140, 60});
        Bevel(c, 86, 46, 28, 40, 2, Rgb{240, 200, 110}, Rgb{100, 70, 20});
        FillEllipse(c, 100, 60, 4, 4, Rgb{16, 14, 12});
        FillPolygon(c, {{98, 61}, {102, 61}, {104, 74}, {96, 74}}, Rgb{16, 14, 12});
        for (int k = 0; k < 4; ++k) FillEllipse(c, k % 2 ? 110.5f : 89.5f, k / 2 ? 82.5f : 49.5f, 1.2f, 1.2f, Rgb{90, 70, 30});
    }
    return c;
}

// The jamb a door slides into: a steel channel with a rubber seal.
Canvas BuildDoorFrame() {
    Surface s;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float brushed = TileNoiseXY(float(x), float(y), N, 2, 64, 160);
            // Everything depends on the distance from the middle column: the dark seal below 6, a
            // step up to 14, then the outer face. The profile is therefore symmetrical.
            int d = std::abs(x - 64);
            float h = d < 6 ? 0.0f : d < 14 ? 0.5f : 1.0f;
            Rgb color = d < 6 ? Rgb{24, 24, 26} : Scale(Rgb{96, 100, 106}, 0.85f + 0.2f * brushed);
            if (y % 32 < 2 && d >= 14) h = 0.8f, color = Scale(color, 0.7f);
            s.H(x, y) = h;
            s.A(x, y) = color;
        }
    Canvas c = Relief(s, 1.0f);
    // Rivets on rows 8, 40, 72 and 104, between the joints that cross the face every 32 rows.
    for (int y = 8; y < N; y += 32)
        for (int side = -1; side <= 1; side += 2) FillEllipse(c, 64 + side * 30.0f, float(y), 1.5f, 1.5f, Rgb{170, 170, 170});
    return c;
}

// ---- sky panorama ----------------------------------------------------------

// A 2048 x 128 night horizon cut into 16 pages: stars above, pale clouds,
// far mountains and the towers of a hill fort with lit windows.
std::vector<Canvas> BuildSkyPanorama() {
    constexpr int W = 2048;
    std::vector<Rgb> sky(std::size_t(W) * N);
    // Adds four layers of smoothed random values, each with twice as many cells and half the
    // height of the one before. The total stays below 1.875 times the amplitude, so an amplitude
    // of 26 keeps the far ridge between rows 47 and 96.
    auto ridge = [&](int x, int period, float amplitude, std::uint32_t seed) {
        float v = 0;
        for (int o = 0; o < 4; ++o) {
            int cells = period << o;
            float fx = float(x) * cells / W;
            int i = int(fx);
            float t = fx - i;
            t = t * t * (3 - 2 * t);
            // The cell number wraps at the end of the panorama, so the last column leads back to
            // the first and the horizon closes in a full circle.
            float a = HashUnit(std::uint32_t(i % cells), seed, std::uint32_t(o));
            float b = HashUnit(std::uint32_t((i + 1) % cells), seed, std::uint32_t(o));
            v += (a + (b - a) * t) * amplitude / float(1 << o);
        }
        return v;
    };
    for (int x = 0; x < W; ++x) {
        float farTop = 96 - ridge(x, 6, 26, 1);
        float nearTop = 112 - ridge(x, 10, 14, 2);
        // Towers of the fort on a stretch of the near ridge.
        bool tower = false;
        float towerTop = nearTop;
        for (int t = 0; t < 7; ++t) {
            // Towers stand at 300, 334, 368 and 402, then after a wider gap at 476, 510 and 544.
            // Even ones are 17 pixels wide and odd ones 11.
            int centre = 300 + t * 34 + (t > 3 ? 40 : 0);
            int half = t % 2 ? 5 : 8;
            if (std::abs(x - centre) <= half) {
                float top = 58 + 8 * (t % 3);
                // Every second group of three columns rises 4 pixels, which forms the battlements.
                if (std::abs(x - centre) <= half && ((x - centre + half) / 3) % 2 == 0) top -= 4;  // merlons
                towerTop = std::min(towerTop, top);
                tower = true;
            }
        }
        // The wall joins the towers at row 84. The min keeps the towers, whose tops lie higher.
        if (x > 290 && x < 560) towerTop = std::min(towerTop, 84.0f);  // curtain wall
        for (int y = 0; y < N; ++y) {
            // A moonlit night in the palette's blues: deep at the top, paler
            // towards the horizon, with pale clouds drifting across.
            float t = y / 127.0f;
            // From here each layer overwrites the one before: sky, clouds, stars, far mountains,
            // fort and near ridge, then windows. Moving a line would, for example, put stars in
            // front of the mountains.
            Rgb color = Mix(Rgb{0, 0, 44}, Rgb{30, 34, 150}, t * t);
            // Four times the row squeezes the noise vertically, so the clouds become long flat
            // banks.
            float cloud = TileFractal(float(x), float(y) * 4, W, 32, 4, 7);
            // Limits the clouds to a soft belt around row 58.
            float band = std::exp(-std::pow((y - 58) / 20.0f, 2.0f));
            float amount = std::clamp((cloud - 0.5f) * 4, 0.0f, 1.0f) * band;
            color = Mix(color, Mix(Rgb{60, 64, 170}, Rgb{150, 150, 230}, 1 - t), amount * 0.75f);
            if (y < 70 && HashUnit(std::uint32_t(x), std::uint32_t(y), 99) > 0.996f) color = Rgb{230, 230, 255};
            if (y >= farTop) color = Mix(Rgb{0, 0, 72}, Rgb{0, 0, 50}, std::min(1.0f, (y - farTop) / 30));
            if (y >= towerTop || y >= nearTop) color = Rgb{10, 10, 28};
            // Windows are three pixels high, 6 rows below the top of the tower, and only on every
            // seventh column. The hash leaves some of them dark.
            if (tower && y >= towerTop + 6 && y < towerTop + 9 && (x % 7 == 3) && HashUnit(std::uint32_t(x), 5) > 0.4f)
                color = Rgb{250, 220, 90};  // lit windows
            sky[std::size_t(y) * W + x] = color;
        }
    }
    std::vector<Canvas> pages;
    for (int p = 0; p < 16; ++p) {
        Canvas c(N, N, Rgb{});
        // Page p copies columns p * 128 to p * 128 + 127; 16 pages use up the 2048 columns, and
        // neighbours continue each other.
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) c.At(x, y) = sky[std::size_t(y) * W + p * N + x];
        pages.push_back(c);
    }
    return pages;
}

// ---- floors and ceilings ---------------------------------------------------

Canvas BuildFloorTexture(int index) {
    Surface s;
    switch (index) {
        case 0: {  // flagstones
            BlockStyle st = GreyStone(142);
            st.rowHeight = 32;
            st.minWidth = 28;
            st.maxWidth = 44;
            st.base = {104, 98, 90};
            Blocks(s, st);
            return Relief(s, 1.0f);
        }
        case 1: {  // wooden floorboards
            Planks(s, 16, {124, 84, 48}, 143);
            for (int x = 0; x < N; ++x) {  // joints in the boards
                // The row depends only on the board, so all 16 columns of one board share a
                // straight joint while the boards differ from each other.
                int joint = int(HashUnit(143, std::uint32_t(x / 16)) * N);
                s.H(x, joint) = 0;
                s.A(x, joint) = Scale(s.A(x, joint), 0.4f);
            }
            return Relief(s, 0.8f);
        }
        case 2: {  // chequered marble
            Canvas c(N, N, Rgb{});
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) {
                    // Four squares each way is an even number, so the chequers still alternate
                    // where the tile repeats.
                    bool dark = ((x / 32) + (y / 32)) % 2;
                    float vein = std::fabs(std::sin((x + 0.5f * y + TileFractal(float(x), float(y), N, 4, 3, 144) * 30) * 0.12f));
                    Rgb base = dark ? Rgb{44, 42, 48} : Rgb{210, 206, 198};
                    Rgb color = Mix(base, dark ? Rgb{90, 90, 100} : Rgb{150, 146, 140}, std::clamp(1 - vein * 5, 0.0f, 1.0f) * 0.5f);
                    if (x % 32 == 0 || y % 32 == 0) color = Scale(color, 0.75f);
                    c.At(x, y) = color;
                }
            return c;
        }
        case 3: {  // dirt with grass
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) {
                    float n = TileFractal(float(x), float(y), N, 8, 4, 145);
                    float grass = TileFractal(float(x), float(y), N, 4, 3, 146);
                    float blade = Grain(x, y, 147);
                    Rgb dirt = Scale(Rgb{100, 76, 50}, 0.7f + 0.5f * n);
                    Rgb green = Scale(Rgb{60, 96, 38}, 0.6f + 0.6f * blade);
                    // Bare dirt up to a noise value of 0.45, full grass from 0.65, and a blend
                    // between.
                    float g = std::clamp((grass - 0.45f) * 5, 0.0f, 1.0f);
                    s.H(x, y) = 0.5f * n + g * 0.3f * blade;
                    s.A(x, y) = Mix(dirt, green, g);
                }
            return Relief(s, 1.0f);
        }
        case 4: {  // diamond plate
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) {
                    int lx = x % 16, ly = y % 16;
                    // Two flat studs per 16 pixel cell: this one is about three times as wide as
                    // high, the next is the same shape standing upright.
                    bool diamondA = std::abs(lx - 4) + std::abs((ly - 4) * 3) < 6 && (lx - ly) > -8;
                    bool diamondB = std::abs(lx - 12) * 3 + std::abs(ly - 12) < 6;
                    float n = TileFractal(float(x), float(y), N, 8, 3, 148);
                    s.H(x, y) = (diamondA || diamondB) ? 1.0f : 0.2f;
                    s.A(x, y) = Scale(Rgb{120, 124, 128}, 0.75f + 0.35f * n);
                }
            return Relief(s, 1.0f);
        }
        case 5: {  // red carpet with a gold border
            Canvas c(N, N, Rgb{});
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) {
                    int dx = std::min(x, N - 1 - x), dy = std::min(y, N - 1 - y);
                    // Distance to the nearest side. The border is 8 pixels wide with gold lines at
                    // 2 and 5; repeated tiles join border to border.
                    int edge = std::min(dx, dy);
                    float fuzz = 0.85f + 0.3f * Grain(x, y, 149);
                    Rgb color = Rgb{130, 22, 26};
                    if (edge < 8) color = (edge == 2 || edge == 5) ? Rgb{200, 160, 60} : Rgb{80, 14, 18};
                    int mx = std::abs(x - 64), my = std::abs(y - 64);
                    // Sums of both distances draw diamonds: a gold outline from 23 to 27 and,
                    // below 10, a blue centre.
                    if (mx + my < 28 && mx + my > 22) color = Rgb{200, 160, 60};
                    if (mx + my < 10) color = Rgb{40, 40, 110};
                    c.At(x, y) = Scale(color, fuzz);
                }
            return c;
        }
        case 6: {  // ceiling: dark boards under a crossbeam
            Planks(s, 16, {80, 54, 32}, 150);
            for (int y = 52; y < 76; ++y)
                for (int x = 0; x < N; ++x) {
                    // Far above the boards, whose height stays below 0.8, so Relief draws strong
                    // edges along both sides of the beam.
                    s.H(x, y) = 2.0f + 0.1f * Grain(x, y, 151);
                    s.A(x, y) = Scale(Rgb{70, 46, 26}, 0.8f + 0.3f * TileNoiseXY(float(x), float(y), N, 32, 4, 152));
                }
            return Relief(s, 0.8f);
        }
        default: {  // ceiling: plaster panels around a light
            Plaster(s, {186, 180, 168}, 153);
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x) {
                    if (x % 64 == 32 || y % 64 == 32) {  // joints away from the edges, so the tile repeats
                        s.H(x, y) = -0.3f;
                        s.A(x, y) = Scale(s.A(x, y), 0.7f);
                    } else if (y >= 112) {
                        // Replaces the skirting board that Plaster puts on these rows, which has
                        // no place on a ceiling.
                        s.H(x, y) = 0.25f * TileFractal(float(x), float(y), N, 8, 4, 153);
                        s.A(x, y) = Scale(Rgb{186, 180, 168}, 0.9f);
                    }
                }
            Canvas c = Relief(s, 1.0f);
            FillRect(c, 22, 22, 20, 20, Rgb{255, 250, 220});
            Bevel(c, 20, 20, 24, 24, 2, Rgb{120, 120, 110}, Rgb{220, 220, 210});
            return c;
        }
    }
}

}  // namespace

// ---- BuildWallPages --------------------------------------------------------

std::vector<bk::WallTexture> BuildWallPages() {
    std::vector<bk::WallTexture> pages;
    // Two pages for each of 63 walls, 16 of sky, 8 of floors and ceilings, and two for each of 4
    // door pages: 126 + 16 + 8 + 8 = 158.
    pages.reserve(158);
    // The order of the pages is their numbering: wall code n takes indices 2n - 2 (light) and 2n -
    // 1 (dark). Sky follows at 126, floors at 142 and doors at 150, so an extra page in an earlier
    // group moves all later ones.
    for (int code = 1; code <= 63; ++code) {
        Canvas light = BuildWall(code);
        Canvas dark = light;
        for (Rgb& c : dark.color) c = Scale(c, kVerticalFaceShade);
        pages.push_back(ToWallTexture(light, kWallDither));
        pages.push_back(ToWallTexture(dark, kWallDither));
    }
    for (const Canvas& page : BuildSkyPanorama()) pages.push_back(ToWallTexture(page, 5.0f));
    for (int i = 0; i < 8; ++i) pages.push_back(ToWallTexture(BuildFloorTexture(i), kWallDither));
    // Doors in the ray caster's order: plain, frame, elevator, locked; each
    // horizontal face, then the darker vertical one.
    const Canvas doors[4] = {BuildDoor(0), BuildDoorFrame(), BuildDoor(1), BuildDoor(2)};
    for (const Canvas& door : doors) {
        Canvas dark = door;
        for (Rgb& c : dark.color) c = Scale(c, kVerticalFaceShade);
        pages.push_back(ToWallTexture(door, kWallDither));
        pages.push_back(ToWallTexture(dark, kWallDither));
    }
    return pages;
}

}  // namespace stock::art
