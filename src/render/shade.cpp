// Distance shading.
//
// Owns the shade definitions, the 32 colour maps and the distance in use.
// BuildShadeTables runs once per level start (the play loop); ShadeForHeight
// is called by every drawing routine of the view for each post, sprite or
// plane row.
#include "render/shade.h"

#include <cstring>

#include "base/quit.h"
#include "render/palette.h"
#include "render/view.h"
#include "world/world.h"

const ShadeDef shadeDefs[kShadeDefs] = {
    // fog r, g, b   distance
    {0,  0,  0,   kNoShading},
    {0,  0,  0,   0},
    {0,  0,  0,   5},
    {40, 40, 40,  0},
    {60, 60, 60,  5},
};

std::uint8_t shadeTables[kShadeSteps][256];
std::int32_t shadeDistance = 0;

int GetShadeDefID() {
    // The code comes from the map's corner tile: a map may hold anything there.
    if (levelShadeCode >= kShadeDefs) {
        Quit("GetShadeDefID: Illegal shade definition %u (the level's shade code)",
             static_cast<unsigned>(levelShadeCode));
    }
    return levelShadeCode;
}

namespace {

// The first palette entry strictly nearest to (r, g, b); ties go to the
// lower index. Channels are whole 8-bit values, so the squared distance is
// exact in integers (at most 3 x 255 x 255, below the starting best).
std::uint8_t NearestPaletteColour(int r, int g, int b) {
    std::int32_t best = 200000;
    int bestIndex = 0;
    for (int i = 0; i < 256; ++i) {
        const std::int32_t dr = r - gamePaletteColors[i].red;
        const std::int32_t dg = g - gamePaletteColors[i].green;
        const std::int32_t db = b - gamePaletteColors[i].blue;
        const std::int32_t distance = dr * dr + dg * dg + db * db;
        if (distance < best) {
            best = distance;
            bestIndex = i;
        }
    }
    return static_cast<std::uint8_t>(bestIndex);
}

// A channel of the moving colour as the palette search takes it: truncated,
// then kept to 8 bits.
int Channel(double value) { return static_cast<int>(value) & 0xFF; }

void SearchFogTables(const ShadeDef& def, std::uint8_t (&tables)[kShadeSteps][256]) {
    const double fog[3] = {static_cast<double>(def.fogRed), static_cast<double>(def.fogGreen),
                           static_cast<double>(def.fogBlue)};
    // Table t moves each colour t/40 of the way to the fog, so even the
    // farthest table keeps a trace of the colour itself.
    for (int colour = 0; colour < 256; ++colour) {
        double q[3] = {static_cast<double>(gamePaletteColors[colour].red),
                       static_cast<double>(gamePaletteColors[colour].green),
                       static_cast<double>(gamePaletteColors[colour].blue)};
        double step[3];
        for (int ch = 0; ch < 3; ++ch) step[ch] = (fog[ch] - q[ch]) * 0.025;
        for (int t = 0; t < kShadeSteps; ++t) {
            tables[t][colour] = NearestPaletteColour(Channel(q[0]), Channel(q[1]), Channel(q[2]));
            for (int ch = 0; ch < 3; ++ch) q[ch] += step[ch];
        }
    }
}

// The definitions and the palette never change while the program runs, so
// each definition's tables are searched for once, the first time a level
// uses it, and copied from here afterwards (five definitions, 40 KB).
std::uint8_t searchedTables[kShadeDefs][kShadeSteps][256];
bool tablesSearched[kShadeDefs];

}  // namespace

void BuildShadeTables() {
    const int id = GetShadeDefID();
    const ShadeDef& def = shadeDefs[id];
    if (def.distance == kNoShading) {
        for (auto& table : shadeTables) {
            for (int c = 0; c < 256; ++c) table[c] = static_cast<std::uint8_t>(c);
        }
        return;
    }
    shadeDistance = def.distance;
    if (!tablesSearched[id]) {
        SearchFogTables(def, searchedTables[id]);
        tablesSearched[id] = true;
    }
    std::memcpy(shadeTables, searchedTables[id], sizeof shadeTables);
}

int ShadeForHeight(std::int32_t height) {
    // A wider view or a larger distance byte stretches the scale, so the fog
    // starts farther away. With a 320-wide view and distance 0, c is the
    // half-height in pixels.
    const std::int32_t d = shadeDistance + ((viewWidth * 3) >> 8) + 1;
    const std::int32_t c = (height >> 1) / d;
    if (c > kShadeSteps) return 0;
    if (c <= 0) return kShadeSteps - 1;
    return kShadeSteps - c;
}
