// The stock levels and their hint texts.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "mkdata/levelcheck.h"
#include "mkdata/maps/codes.h"
#include "mkdata/maps/maps.h"
#include "mkdata/texts/texts.h"

namespace {

namespace c = stock::codes;

// Built on the first call and shared by every test here, so the levels are generated once; the
// const reference keeps one test from changing what another reads.
const bk::MapSet& Maps() {
    static const bk::MapSet maps = stock::BuildMaps();
    return maps;
}

// Planes are stored row by row, 64 cells to a row: x = 5, y = 2 is cell 133.
std::uint16_t Wall(const bk::MapLevel& l, int x, int y) { return l.planes[0][y * 64 + x]; }

TEST(StockMaps, EveryLevelPassesTheChecker) {
    for (int map = 0; map < 60; ++map) {
        // A missing level is reported and skipped, since the check below dereferences it; the
        // remaining levels still get checked.
        if (!Maps()[map]) {
            ADD_FAILURE() << "level " << map << " is missing";
            continue;
        }
        // The index splits into episode and floor, both from 0: level 37 is episode 3, floor 7.
        for (const std::string& fault : stock::CheckLevel(*Maps()[map], stock::RulesForFloor(map / 10, map % 10)))
            ADD_FAILURE() << "level " << map << ": " << fault;
    }
}

// The map file keeps 15 characters of a name.
TEST(StockMaps, NamesAreDistinctAndFitTheMapFile) {
    std::set<std::string> names;
    for (const auto& level : Maps()) {
        ASSERT_TRUE(level);
        EXPECT_LE(level->name.size(), 15u) << level->name;
        // insert() gives false in second when the name is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(names.insert(level->name).second) << level->name << " twice";
    }
}

// Across the set every level feature is switched on somewhere.
TEST(StockMaps, EveryLevelFeatureAppears) {
    std::set<int> shades;
    unsigned flags = 0;
    bool parallaxAtPanorama = false, plain = false, texturedFloor = false, texturedCeiling = false, directional = false;
    for (const auto& level : Maps()) {
        ASSERT_TRUE(level);
        // The corner cells of plane 0 carry the level's settings. A non-zero bottom right corner
        // counts as plain, and the other corners are then not read as shade, feature bits or
        // panorama.
        if (Wall(*level, 63, 63)) {
            plain = true;
        } else {
            shades.insert(Wall(*level, 0, 0));
            std::uint16_t f = Wall(*level, 63, 0);
            flags |= f;
            // Both conditions must hold on the same level; the bit on one level and 126 on another
            // would not count.
            parallaxAtPanorama |= (f & c::kFeatureParallax) && Wall(*level, 0, 63) == 126;
        }
        // A plane 2 cell packs two values, the floor in the low byte and the ceiling in the high
        // one: 0x0500 sets only texturedCeiling.
        for (int t = 0; t < 64 * 64; ++t) {
            texturedFloor |= (level->planes[2][t] & 0xFF) != 0;
            texturedCeiling |= (level->planes[2][t] >> 8) != 0;
            c::ObjectEffect e = c::DecodeObject(level->planes[1][t], 3);
            if (e.type == c::ObjectEffect::Type::Static) {
                int entry = e.entry;
                directional |= entry == 10 || entry == 11 || (entry >= 90 && entry <= 91) || (entry >= 94 && entry <= 97);
            }
        }
    }
    for (int s = 1; s <= 4; ++s) EXPECT_TRUE(shades.count(s)) << "shade code " << s;
    for (unsigned bit : {c::kFeatureStars, c::kFeatureParallax, c::kFeatureClouds, c::kFeatureRain, c::kFeatureSnow})
        EXPECT_TRUE(flags & bit) << "feature bit " << bit;
    EXPECT_TRUE(parallaxAtPanorama);
    EXPECT_TRUE(plain);
    EXPECT_TRUE(texturedFloor);
    EXPECT_TRUE(texturedCeiling);
    EXPECT_TRUE(directional);
}

// Between them the six boss floors hold every boss kind.
TEST(StockMaps, TheBossFloorsUseEveryBossKind) {
    std::set<int> kinds;
    for (int e = 0; e < 6; ++e) {
        const bk::MapLevel& level = *Maps()[e * 10 + 8];
        for (int t = 0; t < 64 * 64; ++t) {
            c::ObjectEffect effect = c::DecodeObject(level.planes[1][t], 3);
            if (effect.type == c::ObjectEffect::Type::Boss) kinds.insert(effect.kind);
        }
    }
    for (int kind : {c::kKindWarlord, c::kKindOverseer, c::kKindCaptain, c::kKindColossus, c::kKindGrenadier,
                     c::kKindRocketeer, c::kKindBombardier, c::kKindFlamer})
        EXPECT_TRUE(kinds.count(kind)) << "boss kind " << kind;
}

// Empty lines in the middle are kept, so an index here is the line number in the file; the final
// newline adds no extra entry.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A book shows line area + 10 x floor of its episode's file: every book has
// a line of its own, short enough for the message box.
TEST(StockHints, EveryBookHasItsOwnLine) {
    std::array<std::string, 6> files;
    ASSERT_NO_THROW(files = stock::BuildHintTexts(Maps()));
    for (int e = 0; e < 6; ++e) {
        ASSERT_FALSE(files[e].empty());
        EXPECT_EQ(files[e].back(), '\n');
        std::vector<std::string> lines = Lines(files[e]);
        for (int floor = 0; floor < 10; ++floor) {
            const bk::MapLevel& level = *Maps()[e * 10 + floor];
            for (int t = 0; t < 64 * 64; ++t) {
                if (level.planes[1][t] != c::StaticCode(9)) continue;
                std::size_t line = level.planes[0][t] - c::kFirstArea + 10u * floor;
                ASSERT_LT(line, lines.size());
                EXPECT_NE(lines[line], "The pages are blank.") << level.name;
            }
        }
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), 99u);
            std::istringstream parts(line);
            // '~' divides a line into parts. Both limits matter: four parts of 28 with their three
            // separators make 115 characters, over the 99 allowed.
            for (std::string part; std::getline(parts, part, '~');) EXPECT_LE(part.size(), 28u) << line;
        }
    }
}

}  // namespace
