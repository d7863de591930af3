// The level-design layer of the stock maps.
//
// A level is drawn as an ASCII sketch, one character per tile, and built
// into the three map planes by BuildPlannedLevel. What a character means
// comes from three legends, searched in this order: the level's own, its
// theme's (decorations and wall textures), and the common legend below.
// The builder works out what a sketch leaves implicit: door orientation,
// the floor areas (rooms between doors), the way standing guards face (into
// the room), the first heading of patrols (along their turn markers), the
// floor and ceiling textures of indoor and outdoor rooms, and the level
// features in the corner tiles.
//
// Common legend:
//   structure  ' ' solid rock (the theme's main wall)   '.' floor   ',' outdoor floor (no ceiling)
//              '#' '%' '&' '=' the theme's walls        'P' 'Q' push-walls in '#' / '%' texture
//              '+' door   '[' ']' '{' '}' doors locked for keys 1..4   'L' elevator door
//              'E' elevator wall   'X' exit switch   'Z' secret exit switch (its room is area 0)
//              '>' '^' '<' 'v' turn markers (east, north, west, south)   '!' exit marker
//   items      '@' player start   '$' cross   'C' chalice   'J' chest of jewels   'W' crown
//              'f' dinner   'F' medkit   'd' dog food   'a' clip   'A' ammo box   'b' bullet belt
//              '(' machine gun   ')' gatling gun   'U' extra life   'k' 'K' keys 1 and 2   '?' book
//              'x' corpse
//   enemies    standing, facing into the room: 'r' rifleman 's' striker 'g' gunner 'm' marksman,
//              upper case from difficulty 2, '5' '6' '7' '8' the same four from difficulty 3;
//              patrolling hounds 'h', 'H' from difficulty 2, '9' from difficulty 3
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "mkdata/demos/route.h"
#include "mkdata/maps/codes.h"
#include "writers/content.h"

namespace stock::design {

using codes::Soldier;
using codes::Tier;

// What one sketch character stands for.
struct Glyph {
    enum class Kind : std::uint8_t {
        Wall,          // value: wall code
        ThemeWall,     // value: index 0..3 of the theme's walls ('#' '%' '&' '=')
        ElevatorWall,  // the theme's elevator wall
        Floor,
        OutdoorFloor,
        Door,          // value: lock kind
        PushWall,      // value: index of the theme wall it looks like
        SecretWall,    // a push-wall drawn with wall code value
        ExitSwitch,
        SecretSwitch,
        Thing,         // value: object code on a floor tile
        Standing,      // value: soldier type; facing -1 = into the room
        Patrolling,    // value: soldier type; facing -1 = along its markers
        Start,         // facing from the plan
        Ambusher,      // a standing soldier on an ambush tile (wakes on sight only)
    };
    Kind kind = Kind::Floor;
    std::uint16_t value = 0;
    Tier tier = Tier::All;
    int facing = -1;
};

struct LegendEntry {
    char symbol;
    Glyph glyph;
};
using Legend = std::vector<LegendEntry>;

// Legend constructors, for readable tables.
Glyph Wall(int code);
Glyph SecretWall(int code);                      // a push-wall that looks like wall code
Glyph Item(int entry);                           // item-table entry on the floor
Glyph Code(int objectCode);                      // any object code on the floor
Glyph Guard(Soldier type, Tier tier = Tier::All, int facing = -1);
Glyph Ambush(Soldier type, Tier tier = Tier::All, int facing = -1);
Glyph Patrol(Soldier type, Tier tier = Tier::All, int facing = -1);

// A look shared by several levels: wall codes, decorations, plane textures.
struct Theme {
    const char* name;
    std::uint8_t walls[4];        // '#' '%' '&' '='
    std::uint8_t elevatorWall;
    std::uint8_t ceilingPage;     // indoor ceiling texture (0: flat colour)
    std::uint8_t floorPage;       // floor texture (0: flat colour)
    std::uint8_t outdoorFloorPage;
    Legend decorations;
};

// Corner-tile features of a level.
struct Features {
    std::uint16_t shade = 0;      // 0..4
    std::uint16_t flags = 0;      // codes::kFeature* bits
    std::uint16_t sky = 0;        // cloud sky 0..9 or the parallax sky's first page
    std::uint16_t plain = 0;      // non-zero: plain mode (other features off)
    bool textured = false;        // use the theme's floor and ceiling textures
};

struct LevelPlan {
    const char* name;
    const Theme* theme;
    int startFacing;              // codes::kNorth etc. (four-way: 0 east, 1 north, 2 west, 3 south)
    Features features;
    std::vector<const char*> sketch;
    Legend legend;                // the level's own symbols
    // The way a newcomer who fights with care takes from the start to the
    // exit switch, in sketch coordinates (column, row), ending with a push
    // of the switch; played at difficulty 2 by the walkthrough test. Empty
    // for a floor without one (the boss floors are played by their own test).
    std::vector<RouteStep> walkthrough = {};
};

// Where the sketch's top left corner lies on the map: the sketch sits in the
// middle of the map, inside its border.
struct MapPoint {
    int x, y;
};
MapPoint SketchOrigin(const LevelPlan& plan);

// Builds the three planes of a plan. A sketch the layer cannot build (an
// unknown symbol, a door without walls on two opposite sides, more rooms
// than areas) is a design fault: the message names the level and the tile,
// and BuildPlannedLevel throws std::runtime_error with it.
bk::MapLevel BuildPlannedLevel(const LevelPlan& plan);

// The common legend and the lookup through the three legends.
const Legend& CommonLegend();
bool LookUpGlyph(const LevelPlan& plan, char symbol, Glyph* glyph);

}  // namespace stock::design
