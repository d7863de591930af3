// The stock themes: wall codes, textures and decorations.
#include "mkdata/maps/themes.h"

namespace stock::themes {

using design::Item;
using design::Legend;

namespace {

// Item-table entries of the decorations, by what they show.
enum Decoration {
    // The numbers are positions in the item table, to be passed through Item, not object codes for
    // the map plane.
    kCobwebY = 10, kCobwebX = 11, kCrates = 12, kColumn = 13, kBench = 14, kSacks = 15, kBrazier = 16,
    // themes.h has a kLantern too, wall code 54. Inside this unnamed namespace the name means
    // entry 17; in the theme tables below, outside it, the bare name would be ambiguous.
    kLantern = 17, kPuddle = 18, kDrum = 19, kFloorLamp = 21, kChandelier = 22, kHangingSkeleton = 23,
    kMarblePillar = 25, kPottedTree = 26, kSkeleton = 27, kSink = 28, kPottedPlant = 29, kUrn = 30,
    kBareTable = 31, kCeilingLight = 32, kHangingPans = 33, kArmour = 34, kCage = 35, kCageSkeleton = 36,
    kBonePile = 37, kBasket = 41, kBarrel = 53, kWell = 54, kDryWell = 55, kFlag = 57, kBust = 58,
    kPotsAndPans = 62, kStove = 63, kSpearRack = 64, kDeadTree = 67, kBoulders = 68, kOilDrum = 70,
    kLocker = 71, kMetalBench = 72, kMilitaryCrates = 73, kSandbags = 74, kMachinery = 75, kRubble = 77,
    kSkullPile = 87, kTableAndChairs = 89, kBarsY = 90, kBarsX = 91, kLatticeY = 94, kLatticeX = 95,
    kFenceY = 96, kFenceX = 97,
};

// The symbols every theme shares; a theme's own entries come first and win.
Legend Decorations(Legend own) {
    // These 24 entries are the fallback: a theme lists only the symbols it shows differently.
    Legend base = {
        {'o', Item(kColumn)},      {'O', Item(kBarrel)},       {'T', Item(kTableAndChairs)}, {'i', Item(kFloorLamp)},
        {'*', Item(kLantern)},     {'p', Item(kPottedPlant)},  {'t', Item(kBasket)},         {';', Item(kBonePile)},
        {'u', Item(40)},           {'y', Item(kArmour)},       {'w', Item(kWell)},           {'c', Item(kCageSkeleton)},
        {'e', Item(kHangingSkeleton)}, {'l', Item(kLocker)},   {'q', Item(kMachinery)},      {'j', Item(kSandbags)},
        {'|', Item(kBarsY)},       {'-', Item(kBarsX)},        {':', Item(kCobwebY)},        {'~', Item(kCobwebX)},
        {'1', Item(0)}, {'2', Item(1)}, {'3', Item(2)}, {'4', Item(3)},
    };
    // Appending leaves both entries of an overridden symbol in the list, so order alone decides.
    // In kKeep '*' appears first as kChandelier (22) and again later as kLantern (17); putting
    // base in front would undo every override.
    own.insert(own.end(), base.begin(), base.end());
    return own;
}

}  // namespace

// The extern declarations in themes.h give these const tables external linkage, which plans need
// to point at them. The wall list is positional: '%' is index 1, here kRedBanner, code 2. The
// decorations are vectors filled at start-up, so another file's static initialiser must not read
// them.
const design::Theme kKeep = {
    "keep", {kGreyStone, kRedBanner, kPortrait, kStoneTorch}, kElevatorPanels, kBeams, kFlagstones, kGrass,
    Decorations({{'*', Item(kChandelier)}, {'p', Item(kUrn)}, {'w', Item(kStove)}, {'t', Item(kPotsAndPans)}}),
};

// Symbols missing from the list keep the shared meaning: '*' is still the lantern here, while 'i'
// changes from floor lamp to brazier.
const design::Theme kDungeon = {
    "dungeon", {kBlueStone, kCell, kCellBones, kChains}, kElevatorPanels, kBeams, kFlagstones, kGrass,
    Decorations({{'i', Item(kBrazier)}, {'t', Item(kCage)}, {';', Item(kSkeleton)}, {'p', Item(kUrn)},
                 {'T', Item(kBareTable)}}),
};

const design::Theme kManor = {
    "manor", {kWood, kWoodCrest, kWoodPainting, kBookshelf}, kElevatorPanels, kPlasterCeiling, kCarpet, kGrass,
    Decorations({{'*', Item(kChandelier)}, {'p', Item(kPottedTree)}, {'y', Item(kBust)}, {'w', Item(kStove)}}),
};

const design::Theme kBrick = {
    "brick", {kBrownBrick, kBrickTorch, kBrickPlaque, kRedBrick}, kElevatorPanels, kBeams, kPlanks, kGrass,
    Decorations({{'w', Item(kStove)}, {'t', Item(kPotsAndPans)}, {'y', Item(kSpearRack)}}),
};

// kSteelPlates is a wall code (15) and kSteelPlate a floor page (146); both fit the byte fields,
// so the compiler would not notice a swap. '|' and '-' are overridden together so that bars and
// fences don't mix.
const design::Theme kBunker = {
    "bunker", {kConcrete, kSteelPlates, kSteelVent, kSteelStripes}, kElevatorPanels, kPlasterCeiling, kSteelPlate, kGrass,
    Decorations({{'O', Item(kOilDrum)}, {'T', Item(kBareTable)}, {'*', Item(kCeilingLight)}, {'t', Item(kCage)},
                 {';', Item(kPuddle)}, {'y', Item(kFlag)}, {'w', Item(kSink)}, {'|', Item(kFenceY)},
                 {'-', Item(kFenceX)}}),
};

// Two pairs of symbols coincide here: 'O' and the shared 'l' both give a locker, 'o' and the
// shared 'q' both give machinery.
const design::Theme kWard = {
    "ward", {kWhiteTiles, kGreenTiles, kInfirmarySign, kBloodyTiles}, kElevatorPanels, kPlasterCeiling, kChequer, kGrass,
    Decorations({{'w', Item(kSink)}, {';', Item(kPuddle)}, {'*', Item(kCeilingLight)}, {'T', Item(kBareTable)},
                 {'O', Item(kLocker)}, {'t', Item(kCage)}, {'o', Item(kMachinery)}}),
};

// Indoor and outdoor floors use the same grass page, so only the ceiling tells the two apart.
const design::Theme kCaves = {
    "caves", {kCaveRock, kCrystalRock, kLogWall, kRootStone}, kElevatorPanels, kBeams, kGrass, kGrass,
    Decorations({{'o', Item(kBoulders)}, {'i', Item(kBrazier)}, {'p', Item(kDeadTree)}, {';', Item(kSkullPile)},
                 {'t', Item(kRubble)}, {'T', Item(kBareTable)}, {'w', Item(kDryWell)}}),
};

// The one theme whose outdoor floor is flagstones instead of grass.
const design::Theme kTemple = {
    "temple", {kMarble, kMarbleColumn, kMosaic, kGoldTrim}, kElevatorPanels, kPlasterCeiling, kChequer, kFlagstones,
    Decorations({{'o', Item(kMarblePillar)}, {'y', Item(kBust)}, {'p', Item(kPottedTree)}, {'*', Item(kChandelier)},
                 {'i', Item(kBrazier)}, {'|', Item(kLatticeY)}, {'-', Item(kLatticeX)}}),
};

// '=' draws kGreyStone, the same wall as '#' in kKeep.
const design::Theme kRampart = {
    "rampart", {kWeatheredStone, kArrowSlit, kGrating, kGreyStone}, kElevatorPanels, kBeams, kFlagstones, kGrass,
    Decorations({{'p', Item(kDeadTree)}, {'i', Item(kBrazier)}, {'t', Item(kSacks)}}),
};

}  // namespace stock::themes
