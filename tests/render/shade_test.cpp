// Distance shading: the table a height selects, the colour maps of the
// shade definitions worked out against the palette, and the refusal of a
// shade code that has no definition.
#include <gtest/gtest.h>

#include "data/data_dir.h"
#include "render/palette.h"
#include "render/shade.h"
#include "render/view.h"
#include "support/exit_watch.h"
#include "support/screen.h"
#include "world/world.h"

namespace {

class Shading : public ::testing::Test {
protected:
    void SetUp() override {
        OpenTestScreen(320, 240);
        SetViewWindow(320, 240);
        shadeDistance = 0;
    }
    void Build(int code) {
        levelShadeCode = static_cast<std::uint16_t>(code);
        BuildShadeTables();
    }
};

TEST_F(Shading, HeightSelectsTheTable) {
    struct Case {
        int viewW;
        std::int32_t distance;
        std::int32_t height;
        int table;
    } cases[] = {
        // 320 wide, distance 0: c = half-height in pixels = h / 8.
        {320, 0, 160, 12},  // 20 pixels tall: 32 - 20
        {320, 0, 8, 31},
        {320, 0, 248, 1},
        {320, 0, 256, 0},   // c = 32
        {320, 0, 264, 0},   // c above 32
        {320, 0, 100000, 0},
        {320, 0, 7, 31},    // c = 0
        {320, 0, 0, 31},
        {320, 0, -40, 31},
        // A larger distance or a wider view pushes the fog back.
        {320, 5, 160, 24},  // d = 9: c = 8
        {640, 0, 160, 22},  // d = 8: c = 10
        {1280, 0, 160, 27}, // d = 16: c = 5
    };
    for (const Case& c : cases) {
        OpenTestScreen(static_cast<std::uint32_t>(c.viewW), 240);
        SetViewWindow(c.viewW, 240);
        shadeDistance = c.distance;
        EXPECT_EQ(ShadeForHeight(c.height), c.table)
            << "width " << c.viewW << " distance " << c.distance << " height " << c.height;
    }
}

TEST_F(Shading, WithoutShadingEveryTableIsTheIdentityAndTheDistanceStays) {
    Build(1);
    ASSERT_NE(shadeTables[31][15], 15);
    shadeDistance = 7;
    Build(0);
    EXPECT_EQ(shadeDistance, 7);
    for (int t = 0; t < kShadeSteps; ++t) {
        for (int c = 0; c < 256; ++c) ASSERT_EQ(shadeTables[t][c], c) << "table " << t << " colour " << c;
    }
}

TEST_F(Shading, NearestTableMapsEachColourToItsFirstEqualEntry) {
    Build(3);
    EXPECT_EQ(shadeDistance, 0);
    for (int c = 0; c < 256; ++c) {
        int first = 0;
        while (gamePaletteColors[first].red != gamePaletteColors[c].red ||
               gamePaletteColors[first].green != gamePaletteColors[c].green ||
               gamePaletteColors[first].blue != gamePaletteColors[c].blue) {
            ++first;
        }
        EXPECT_EQ(shadeTables[0][c], first) << "colour " << c;
    }
}

TEST_F(Shading, FarTablesMoveColoursTowardsTheFog) {
    // White (255) moved t/40 of the way to the fog, truncated, then the
    // nearest palette grey: black fog at t = 31 leaves 57 (0x38 of entry 10 is
    // nearest); grey fog 40 at t = 12 gives 190 (entry 23, BEBEBE exactly)
    // and at t = 31 gives 88 (entry 183, 595959).
    struct Case {
        int definition, table, colour, expected;
        std::int32_t distance;
    } cases[] = {
        {1, 31, 15, 10, 0},
        {3, 12, 15, 23, 0},
        {3, 31, 15, 183, 0},
        {2, 31, 15, 10, 5},
        {4, 0, 15, 15, 5},
    };
    for (const Case& c : cases) {
        Build(c.definition);
        EXPECT_EQ(shadeTables[c.table][c.colour], c.expected)
            << "definition " << c.definition << " table " << c.table;
        EXPECT_EQ(shadeDistance, c.distance);
    }
    // Black stays black under black fog at every distance.
    Build(1);
    for (int t = 0; t < kShadeSteps; ++t) EXPECT_EQ(shadeTables[t][0], 0) << t;
}

// FNV-1a over all 32 tables.
std::uint32_t TablesDigest() {
    std::uint32_t h = 2166136261u;
    for (const auto& table : shadeTables) {
        for (const std::uint8_t b : table) h = (h ^ b) * 16777619u;
    }
    return h;
}

TEST_F(Shading, EveryDefinitionGivesTheSameTablesWhateverCameBefore) {
    // The digests of the tables as the nearest-colour search makes them
    // (black fog is the same at either distance; 0 is the identity),
    // pinned so that a faster search or a kept copy cannot drift from it.
    const std::uint32_t expected[kShadeDefs] = {4250140101u, 1335145354u, 1335145354u, 3524830429u,
                                                1812926647u};
    // Each definition first, again after the others, and again after the
    // unshaded one, in an order that visits each from a different one.
    for (const int code : {1, 2, 3, 4, 0, 4, 3, 2, 1, 0, 3, 1, 4, 2}) {
        Build(code);
        EXPECT_EQ(TablesDigest(), expected[code]) << "definition " << code;
        EXPECT_EQ(shadeDistance, code == 0 ? shadeDistance : shadeDefs[code].distance);
    }
}

TEST_F(Shading, ShadeCodesOutsideTheDefinitionsAreRefused) {
    levelShadeCode = 4;
    EXPECT_EQ(GetShadeDefID(), 4);
    levelShadeCode = 5;
    EXPECT_QUITS(GetShadeDefID(), "GetShadeDefID: Illegal shade definition 5");
    levelShadeCode = 65535;
    EXPECT_QUITS(BuildShadeTables(), "GetShadeDefID: Illegal shade definition 65535");
}

}  // namespace
