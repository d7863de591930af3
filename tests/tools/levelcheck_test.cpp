// The level checker on small maps: one sound level, and broken variants of
// it, each of which must be reported.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mkdata/levelcheck.h"
#include "mkdata/maps/codes.h"
#include "mkdata/maps/design.h"
#include "mkdata/maps/themes.h"

namespace {

namespace c = stock::codes;
using stock::design::LevelPlan;

// A tiny floor with everything a floor needs: a guard, food, a clip, the
// gold key before the gold door, a push-wall with a closet behind it
// holding a cross, and the exit switch past the door.
const std::vector<const char*> kSound = {
    "###########",
    "#@.r.#..$.#",
    "#.f.aP....#",
    "#...k#....#",
    "###[#######",
    "##..X######",
    "###########",
};

using Sketch = std::vector<const char*>;

// Every sketch goes through this one plan, so cases differ only in their rows and features. The
// legend is left empty; a test that needs a letter of its own, as the boss test does for 'B', must
// fill in a LevelPlan itself.
bk::MapLevel Build(const Sketch& sketch, stock::design::Features features = {}) {
    LevelPlan plan{"fixture", &stock::themes::kKeep, c::kEast, features, sketch, {}};
    return stock::design::BuildPlannedLevel(plan);
}

// The sketch's origin in the map (the builder centres it).
int OriginX(const Sketch& s) { return (64 - static_cast<int>(std::string(s[0]).size())) / 2; }
// The division drops the remainder: the 11 by 7 sound sketch starts at column (64 - 11) / 2 = 26
// and row (64 - 7) / 2 = 28. Both functions must agree with the builder's centring, or At would
// change the wrong tiles.
int OriginY(const Sketch& s) { return (64 - static_cast<int>(s.size())) / 2; }

// Takes sketch coordinates, x across and y down from the sketch's top left corner, and returns the
// map word itself so a case can overwrite it. The origin is that of kSound, so this fits only
// levels built from that sketch: one 13 columns wide would start at column 25, and every x would
// be off by one. Plane 0 holds walls, doors and floor areas, plane 1 objects, plane 2 floor
// textures.
std::uint16_t& At(bk::MapLevel& level, int plane, int x, int y) {
    return level.planes[plane][(OriginY(kSound) + y) * 64 + OriginX(kSound) + x];
}

// Gives an empty string for no faults. The tests of sound levels compare with "" rather than
// counting, so a failure prints the faults themselves.
std::string Joined(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    return all;
}

// The starting rules for every case. Cases about a boss or an exit marker that ends the episode
// replace them with RulesForFloor(0, 8).
stock::LevelRules Ordinary() { return stock::RulesForFloor(0, 1); }

// The baseline for the cases that poke the sound sketch: as long as this passes, a fault reported
// there comes from the poke or the changed rules.
TEST(LevelCheck, SoundFixtureHasNoFaults) {
    EXPECT_EQ(Joined(stock::CheckLevel(Build(kSound), Ordinary())), "");
}

// Two hounds going round one loop the same way never meet.
TEST(LevelCheck, PatrolsMayShareALoop) {
    // The four arrows turn the hounds around a ring of 14 tiles. The hounds start seven steps
    // apart, half the ring, and keep that distance because both go clockwise. Compare the case
    // with two hounds on one corridor, whose arrows send them back and forth over the same tiles.
    const Sketch sketch = {
        "###########", "#@.r.#..$.#", "#.f.aP....#", "#...k#....#", "#>.h..v####", "#.####.####",
        "#^..h.<####", "###[#######", "##..X######", "###########",
    };
    EXPECT_EQ(Joined(stock::CheckLevel(Build(sketch), Ordinary())), "");
}

// One broken level. A case breaks the sketch, the built map or the rules, and leaves the other
// parts empty or null so that they keep their sound values.
struct Case {
    const char* name;
    Sketch sketch;                                      // empty: the sound one
    std::function<void(bk::MapLevel&)> poke;            // changes after building, or null
    std::function<void(stock::LevelRules&)> rules;      // changes to the ordinary rules, or null
    const char* expected;                               // part of one fault
};

// Pokes count tiles from the sketch's corner. The case of the door without its frame copies the
// floor at (2, 3) over the wall at (2, 4), just west of the door at (3, 4). In the case of the
// block resting on the treasure, the push-wall at column 5 slides three tiles and stops at column
// 8, where the treasure lies.
const Case kCases[] = {
    {"key only behind its door",
     {"###########", "#@.r.#..$.#", "#.f.aP....#", "#....#....#", "###[#######", "##k.X######", "###########"},
     nullptr, nullptr, "locked door whose key cannot be found before it"},
    {"exit behind a locked door without key",
     {"###########", "#@.r.#..$.#", "#.f.aP....#", "#....#....#", "###[#######", "##..X######", "###########"},
     nullptr, nullptr, "no exit switch can be reached"},
    {"no player start",
     {"###########", "#..r.#..$.#", "#.f.aP....#", "#...k#....#", "###[#######", "##..X######", "###########"},
     nullptr, nullptr, "no player start"},
    {"two player starts",
     {"###########", "#@.r@#..$.#", "#.f.aP....#", "#...k#....#", "###[#######", "##..X######", "###########"},
     nullptr, nullptr, "more than one player start"},
    {"push-wall with rock behind it",
     {"###########", "#@.r.######", "#.f.aP#####", "#...k######", "###[#######", "##..X######", "###########"},
     nullptr, nullptr, "push-wall that cannot be pushed"},
    {"push-wall held by a guard behind it",
     {"###########", "#@.r.#..$.#", "#.f.aPr...#", "#...k#....#", "###[#######", "##..X######", "###########"},
     nullptr, nullptr, "push-wall that cannot be pushed"},
    {"treasure sealed in",
     {"###########", "#@.r.#..$.#", "#.f.a#....#", "#...k#....#", "###[#######", "##..X######", "###########"},
     nullptr, nullptr, "pickup out of reach"},
    {"pushed block comes to rest on the treasure",
     {"###########", "#@.r.#####", "#.f.aP..$#", "#...k#####", "###[#######", "##..X######", "###########"},
     nullptr, nullptr, "pickup out of reach"},
    {"exit switch worked only from the north",
     {"###########", "#@.r.#..$.#", "#.f.aP....#", "#...k#....#", "###[#######", "###.#######", "###X#######", "###########"},
     nullptr, nullptr, "exit switch without floor to its east or west"},
    {"hound patrol into a wall", 
     {"###########", "#@.r.#..$.#", "#.f.aP....#", "#...k#....#", "#>h....####", "###[#######", "##..X######", "###########"},
     nullptr, nullptr, "patrol is stopped"},
    {"hound patrol through a door",
     {"#############", "#@.r.#..$...#", "#.f.aP......#", "#...k#......#", "#>h..+....<.#", "###[#########", "##..X########", "#############"},
     nullptr, nullptr, "patrol is stopped"},
    {"two hounds on one corridor",
     {"###########", "#@.r.#..$.#", "#.f.aP....#", "#...k#....#", "#>h...h.<##", "###[#######", "##..X######", "###########"},
     nullptr, nullptr, "patrol route crosses"},
    {"door without its frame", {},
     [](bk::MapLevel& l) { At(l, 0, 2, 4) = At(l, 0, 2, 3); }, nullptr, "door needs walls west and east"},
    {"door with an ambush tile on its north side", {},
     [](bk::MapLevel& l) { At(l, 0, 3, 3) = c::kAmbushFloor; }, nullptr, "door must lead from a floor area"},
    {"unknown wall-plane code", {},
     [](bk::MapLevel& l) { At(l, 0, 2, 2) = 70; }, nullptr, "wall-plane code 70 means nothing"},
    {"object code that makes nothing", {},
     [](bk::MapLevel& l) { At(l, 1, 2, 2) = 73; }, nullptr, "object code 73 makes nothing"},
    {"treasure inside a wall", {},
     [](bk::MapLevel& l) { At(l, 1, 0, 0) = c::StaticCode(47); }, nullptr, "on a tile that is not floor"},
    {"floor on the map's border", {},
     [](bk::MapLevel& l) { l.planes[0][5] = c::AreaCode(3); }, nullptr, "the map's border must be wall"},
    {"ambush tile walled in", {},
     [](bk::MapLevel& l) { At(l, 0, 9, 5) = c::kAmbushFloor; },
     nullptr, "ambush tile without a floor area beside it"},
    {"floor texture from a sprite page", {},
     [](bk::MapLevel& l) { At(l, 2, 1, 1) = 200; }, nullptr, "page 200 is not a wall page"},
    {"secret exit missing where one is due", {}, nullptr,
     [](stock::LevelRules& r) { r.secretExit = true; }, "no secret exit can be reached"},
    {"secret exit on a floor that should have none",
     {"###########", "#@.r.#..$.#", "#.f.aP...Z#", "#...k#....#", "###[#######", "##..X######", "###########"},
     nullptr, nullptr, "a secret exit on a floor that should have none"},
    {"exit marker on an ordinary floor",
     {"###########", "#@.r.#..$.#", "#.f.aP....#", "#..!k#....#", "###[#######", "##..X######", "###########"},
     nullptr, nullptr, "an exit marker would end the episode"},
    {"exit marker hard by a wall",
     {"###########", "#@.r.#..$.#", "#.f.aP....#", "#..!k#....#", "###[#######", "##..X######", "###########"},
     nullptr, [](stock::LevelRules& r) { r = stock::RulesForFloor(0, 8); }, "the victory run needs open floor"},
    {"boss floor without a boss", {}, nullptr,
     [](stock::LevelRules& r) { r = stock::RulesForFloor(0, 8); }, "the boss floor has no boss"},
    {"no enemy at the easiest difficulty",
     {"###########", "#@.R.#..$.#", "#.f.aP....#", "#...k#....#", "###[#######", "##..X######", "###########"},
     nullptr, nullptr, "no ordinary enemies at difficulty 0"},
    {"no food",
     {"###########", "#@.r.#..$.#", "#...aP....#", "#...k#....#", "###[#######", "##..X######", "###########"},
     nullptr, nullptr, "no food"},
    {"shade code without a definition", {},
     [](bk::MapLevel& l) { l.planes[0][0] = 5; }, nullptr, "shade code 5 has no definition"},
    {"cloud sky without a definition", {},
     [](bk::MapLevel& l) {
         // These are map corners, not sketch tiles: index 63 is the top right tile and 63 * 64 the
         // bottom left. The first switches the sky on, the second gives its number, which the
         // expected fault repeats.
         l.planes[0][63] = c::kFeatureClouds;
         l.planes[0][63 * 64] = 10;
     },
     nullptr, "cloud sky 10 has no definition"},
    {"parallax sky running into the sprites", {},
     [](bk::MapLevel& l) {
         // The same two corners as for the clouds, but here the bottom left one holds the sky's
         // first page.
         l.planes[0][63] = c::kFeatureParallax;
         l.planes[0][63 * 64] = 150;
     },
     nullptr, "parallax sky from page 150 runs past the wall pages"},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; otherwise it
// would dump the raw bytes of the struct.
void PrintTo(const Case& k, std::ostream* os) { *os << k.name; }

class LevelCheckFaults : public testing::TestWithParam<Case> {};

TEST_P(LevelCheckFaults, AreReported) {
    const Case& k = GetParam();
    // Built afresh for each case, so a poke cannot leak into the next one. The poke has to come
    // after the build because it edits the finished planes, which lets it place codes that no
    // sketch letter stands for.
    bk::MapLevel level = Build(k.sketch.empty() ? kSound : k.sketch);
    if (k.poke) k.poke(level);
    stock::LevelRules rules = Ordinary();
    if (k.rules) k.rules(rules);
    std::string faults = Joined(stock::CheckLevel(level, rules));
    // Looks for one fault among however many are reported, since a single break often causes
    // others: a missing key also puts the exit out of reach.
    EXPECT_NE(faults.find(k.expected), std::string::npos) << k.name << "\nfaults:\n" << faults;
}

// Each entry of the table becomes a test of its own, so a new case needs only a new entry.
INSTANTIATE_TEST_SUITE_P(Cases, LevelCheckFaults, testing::ValuesIn(kCases));

// In plain mode a push-wall slides two tiles instead of three, so a closet
// entered from the middle of the block's path stays shut.
TEST(LevelCheck, PushWallTravelDependsOnPlainMode) {
    // The push-wall starts at column 5 and the treasure lies north of column 7. After three tiles
    // the block rests at column 8 and leaves column 7 open; after two it rests at column 7 itself
    // and shuts the treasure off.
    const Sketch sketch = {
        "###########", "#@.r.##$###", "#.f.aP...##", "#...k######", "###[#######", "##..X######", "###########",
    };
    EXPECT_EQ(Joined(stock::CheckLevel(Build(sketch), Ordinary())), "");
    stock::design::Features plain;
    plain.plain = 1;
    EXPECT_NE(Joined(stock::CheckLevel(Build(sketch, plain), Ordinary())).find("pickup out of reach"),
              std::string::npos);
}

// The keys a warlord drops open the way to the exit marker.
TEST(LevelCheck, BossFloorEndsAtTheExitMarkerBehindTheDroppedKey) {
    // No key is drawn, so the door can open only with what the boss drops. The long corridor
    // beyond gives the marker six open tiles to its north, room for the victory run.
    const Sketch sketch = {
        "###########", "#@.r.#..$.#", "#.f.aP....#", "#..B.#....#", "###[#######",
        "###.#######", "###.#######", "###.#######", "###.#######", "###.#######", "###.#######",
        "###!#######", "###.#######", "###########",
    };
    LevelPlan plan{"boss", &stock::themes::kKeep, c::kEast, {}, sketch,
                   {{'B', stock::design::Code(c::kWarlord)}}};
    EXPECT_EQ(Joined(stock::CheckLevel(stock::design::BuildPlannedLevel(plan), stock::RulesForFloor(0, 8))), "");
    // Only the meaning of 'B' changes. Without the warlord there is no boss and no dropped key, so
    // the door stays shut and the marker cannot be reached: one change, two faults.
    plan.legend = {{'B', stock::design::Code(c::kCaptain)}};
    std::string faults = Joined(stock::CheckLevel(stock::design::BuildPlannedLevel(plan), stock::RulesForFloor(0, 8)));
    EXPECT_NE(faults.find("the boss floor has no boss"), std::string::npos) << faults;
    EXPECT_NE(faults.find("the episode cannot end"), std::string::npos) << faults;
}

TEST(LevelCheck, LimitsOfDoorsAndStatics) {
    // 66 doors in three rows between corridors, and a hall of hanging lights.
    std::vector<std::string> rows;
    // Every row is 61 wide: two walls and 59 tiles between them.
    rows.push_back(std::string(61, '#'));
    rows.push_back("#@" + std::string(58, '.') + "#");
    for (int r = 0; r < 3; ++r) {
        std::string doors = "#";
        for (int i = 0; i < 22; ++i) doors += "+#";
        // The 22 doors with walls between them take 45 columns; the rest is filled with wall so
        // that the row is as wide as the others. Three such rows make the 66 doors.
        doors.resize(61, '#');
        rows.push_back(doors);
        rows.push_back("#" + std::string(59, '.') + "#");
    }
    // 20 rows of 59 lights make the 1180 statics.
    for (int r = 0; r < 20; ++r) rows.push_back("#" + std::string(59, '*') + "#");
    rows.push_back(std::string(61, '#'));
    Sketch sketch;
    // The sketch only borrows these pointers, so rows must be complete before this loop and
    // outlive the build.
    for (const std::string& r : rows) sketch.push_back(r.c_str());
    std::string faults = Joined(stock::CheckLevel(Build(sketch), Ordinary()));
    EXPECT_NE(faults.find("66 doors, more than the 64"), std::string::npos) << faults;
    EXPECT_NE(faults.find("1180 statics, more than the 999"), std::string::npos) << faults;
}

}  // namespace
