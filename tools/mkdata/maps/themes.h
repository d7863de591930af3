// The looks the stock levels share: which wall codes a theme's '#', '%',
// '&' and '=' draw with, its elevator walls, its floor and ceiling
// textures, and the decorations its sketches may use.
//
// Decoration symbols mean the same thing in every theme, so that sketches
// read alike; each theme picks the statics that fit it:
//   'o' pillar, column or boulders   'O' barrel or drum        'T' table
//   'i' standing lamp or brazier     '*' hanging light         'p' plant, urn or tree
//   't' clutter on the floor         ';' bones or a puddle     'u' bed
//   'y' armour, bust or flag         'w' well, stove or sink   'c' cage with a skeleton
//   'e' hanging skeleton             'l' locker                'q' machinery
//   'j' sandbags
//   '|' '-' bars or fences across the tile (north-south, east-west), blocking
//   ':' '~' cobwebs across the tile (north-south, east-west)
//   '1'..'4' the treasures of the item table's first four entries
#pragma once

#include "mkdata/maps/design.h"

namespace stock::themes {

extern const design::Theme kKeep;      // grey stone castle
extern const design::Theme kDungeon;   // blue stone cells
extern const design::Theme kManor;     // wood panelling and plaster
extern const design::Theme kBrick;     // brick halls and barracks
extern const design::Theme kBunker;    // concrete and steel
extern const design::Theme kWard;      // white and green tiles
extern const design::Theme kCaves;     // rock, timber and moss
extern const design::Theme kTemple;    // marble, mosaic and sandstone
extern const design::Theme kRampart;   // weathered stone under the sky

// First page of the parallax sky panorama.
constexpr int kParallaxSky = 126;

// Page numbers of the floor and ceiling textures (third plane).
constexpr int kFlagstones = 142, kPlanks = 143, kChequer = 144, kGrass = 145;
constexpr int kSteelPlate = 146, kCarpet = 147, kBeams = 148, kPlasterCeiling = 149;

// Wall codes named where levels use them beyond their theme's four.
constexpr int kGreyStone = 1, kRedBanner = 2, kBlueBanner = 3, kPortrait = 4, kBlueStone = 5;
constexpr int kCell = 6, kCellBones = 7, kWood = 8, kWoodCrest = 9, kWoodPainting = 10;
constexpr int kBrownBrick = 11, kBrickTorch = 12, kRedBrick = 13, kRedBrickWreath = 14;
constexpr int kSteelPlates = 15, kSteelVent = 16, kSteelStripes = 17, kConcrete = 18;
constexpr int kCrackedConcrete = 19, kElevatorPanels = 20, kMossyStone = 23, kSlimeStone = 24;
constexpr int kPurpleStone = 25, kCrackedStone = 26, kWhiteTiles = 27, kBloodyTiles = 28;
constexpr int kMosaic = 29, kStainedGlass = 30, kCaveRock = 31, kCrystalRock = 32, kStoneMap = 33;
constexpr int kBrickPipes = 34, kBrickPlaque = 35, kSandstone = 36, kLogWall = 37, kMarble = 38;
constexpr int kMarbleColumn = 39, kGreenTiles = 40, kInfirmarySign = 41, kRustedMetal = 42;
constexpr int kHazardSign = 43, kBlueStoneBanner = 44, kStoneTorch = 45, kBarredWindow = 46;
constexpr int kBookshelf = 47, kWeaponRack = 48, kControlPanel = 49, kHatch = 50, kRootStone = 51;
constexpr int kSkullNiche = 52, kChains = 53, kLantern = 54, kGoldTrim = 55, kBlueCrest = 56;
constexpr int kRunes = 57, kPlaster = 58, kPlasterPainting = 59, kArrowSlit = 60, kGrating = 61;
constexpr int kSootyBrick = 62, kWeatheredStone = 63;

}  // namespace stock::themes
