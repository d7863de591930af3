// The vocabulary of the two map planes, as the level set-up reads them.
//
// Wall plane: wall codes, door codes, the ambush floor and the 42 floor
// areas. Object plane: player starts, statics of the item table, enemies of
// every difficulty tier, turn markers, the push-wall and exit markers. The
// level designer writes codes with the makers below; the level checker and
// the hint and demo builders read them back with DecodeObject, which mirrors
// the game's dispatch of object codes for one difficulty.
#pragma once

#include <array>
#include <cstdint>

namespace stock::codes {

constexpr int kMapSize = 64;

// Wall plane -----------------------------------------------------------------
constexpr std::uint16_t kLastWall = 63;
constexpr std::uint16_t kExitSwitch = 21;        // 22 is the same switch thrown
constexpr std::uint16_t kFirstDoor = 90, kLastDoor = 101;
constexpr std::uint16_t kAmbushFloor = 106;
constexpr std::uint16_t kFirstArea = 107;        // area a is code 107 + a
constexpr int kAreaCount = 42;
constexpr std::uint16_t kSecretExitFloor = 107;  // area 0: a switch used from here is the secret exit

// Lock kinds of doors: 0 plain, 1..4 need key bit lock - 1, 5 elevator door.
constexpr int kLockElevator = 5;

// A vertical door has its wall neighbours north and south and joins the
// areas west and east of it; a horizontal door the other way round.
constexpr std::uint16_t DoorCode(int lock, bool vertical) {
    return static_cast<std::uint16_t>(kFirstDoor + 2 * lock + (vertical ? 0 : 1));
}
constexpr bool IsWall(std::uint16_t c) { return c >= 1 && c <= kLastWall; }
constexpr bool IsDoor(std::uint16_t c) { return c >= kFirstDoor && c <= kLastDoor; }
constexpr bool IsDoorVertical(std::uint16_t c) { return (c - kFirstDoor) % 2 == 0; }
constexpr int DoorLock(std::uint16_t c) { return (c - kFirstDoor) / 2; }
constexpr bool IsArea(std::uint16_t c) { return c >= kFirstArea && c < kFirstArea + kAreaCount; }
constexpr std::uint16_t AreaCode(int area) { return static_cast<std::uint16_t>(kFirstArea + area); }

// Level features in the corner tiles of the wall plane.
constexpr std::uint16_t kFeatureStars = 1, kFeatureParallax = 2, kFeatureClouds = 4;
constexpr std::uint16_t kFeatureRain = 16, kFeatureSnow = 32;
constexpr std::uint16_t kAllFeatures = 1 | 2 | 4 | 16 | 32;
constexpr int kShadeDefinitions = 5;   // shade codes 0..4
constexpr int kCloudSkies = 10;        // cloud sky codes 0..9
constexpr int kParallaxPages = 16;     // a parallax sky spans 16 wall pages
constexpr int kSpriteStartPage = 158;  // wall pages lie below it

// Object plane ---------------------------------------------------------------
// Player start facing north, east, south, west.
constexpr std::uint16_t kStartNorth = 19, kStartEast = 20, kStartSouth = 21, kStartWest = 22;
constexpr std::uint16_t kFirstTurnMarker = 90;   // 90 + heading (0 east .. 7 south-east)
constexpr std::uint16_t kPushWall = 98;
constexpr std::uint16_t kExitMarker = 99;
constexpr std::uint16_t kCorpse = 124;

// Difficulty tiers of the gated enemy codes.
enum class Tier : std::uint8_t { All, Medium, Hard };  // every difficulty, 2 and up, 3 only

// Enemy types of the standing and patrolling spawners (actor kind = type + 3).
enum class Soldier : std::uint8_t { Rifleman = 0, Striker = 1, Gunner = 2, Hound = 3, Marksman = 8 };

// Four-way facings as the map writes them: 0 east, 1 north, 2 west, 3 south.
enum Facing : std::uint8_t { kEast = 0, kNorth = 1, kWest = 2, kSouth = 3 };

// Codes of the bosses and their kinds' single spawners.
constexpr std::uint16_t kFlamer = 160, kColossus = 178, kBombardier = 179, kGrenadier = 196;
constexpr std::uint16_t kOverseer = 197, kWarlord = 214, kRocketeer = 215;
constexpr std::uint16_t kCaptain = 249, kCaptainMedium = 250, kCaptainHard = 251;
constexpr std::uint16_t kFirstPhantom = 224;     // 224..227, four variants

// Object code of a standing or patrolling enemy; 0 for combinations the
// spawners do not have (a standing hound).
std::uint16_t StandingCode(Soldier type, Tier tier, int facing);
std::uint16_t PatrollingCode(Soldier type, Tier tier, int facing);

// Object code that places item-table entry 0..99 (at every difficulty).
std::uint16_t StaticCode(int entry);

// Item table: the kind of each of the 100 entries (0 decoration, 1 blocking,
// 2..29 pickups, 32 blocking and animated) and its sprite number.
struct ItemEntry {
    std::int16_t sprite;
    std::uint8_t kind;
};
extern const std::array<ItemEntry, 100> kItems;
bool IsBlockingKind(int kind);
bool IsTreasureKind(int kind);  // counts towards the treasure ratio
bool IsFoodKind(int kind);
bool IsAmmoKind(int kind);
bool IsKeyKind(int kind);       // 5..8, key bit kind - 5

// Sprites of the tables worked with the use command.
constexpr std::int16_t kTableKeyA = 469, kTableKeyB = 470, kTableFood = 471, kTableMedkit = 472;
constexpr std::int16_t kTableAmmo = 473, kTableBelt = 467, kTableBeltSmall = 500, kTableGatling = 499;

// What an object code makes at one difficulty.
struct ObjectEffect {
    enum class Type : std::uint8_t {
        Nothing,     // an empty tile (code 0)
        Invalid,     // a code the set-up ignores at every difficulty: never written by us
        Gated,       // a difficulty-gated enemy that does not appear at this difficulty
        Start, TurnMarker, PushWall, ExitMarker, Static, Standing, Patrolling,
        Corpse, Boss, Phantom,
    };
    Type type = Type::Nothing;
    int entry = -1;    // Static: item-table entry
    int kind = 0;      // Standing/Patrolling/Boss/Phantom: actor kind
    int facing = 0;    // Start: 0 north, 1 east, 2 south, 3 west; enemies: four-way facing;
                       // TurnMarker: heading 0..7
};
ObjectEffect DecodeObject(std::uint16_t code, int difficulty);

// Actor kinds named by the checker and the hint builder.
constexpr int kKindRifleman = 3, kKindStriker = 4, kKindGunner = 5, kKindHound = 6;
constexpr int kKindWarlord = 7, kKindGrenadier = 8, kKindFlamer = 9, kKindColossus = 10;
constexpr int kKindMarksman = 11, kKindPhantom = 15, kKindOverseer = 17, kKindRocketeer = 18;
constexpr int kKindBombardier = 19, kKindCaptain = 29;
bool IsOrdinaryEnemyKind(int kind);   // the soldiers and the hound
bool HasDeathReplay(int kind);        // ends the episode by itself when killed
bool DropsKey(int kind);              // leaves the first key (key bit 0) when killed

// Steps of the eight headings (0 east, 1 north-east, ... 7 south-east).
constexpr std::array<int, 8> kHeadingDx = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr std::array<int, 8> kHeadingDy = {0, -1, -1, -1, 0, 1, 1, 1};

}  // namespace stock::codes
