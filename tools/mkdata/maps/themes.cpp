// The stock themes: wall codes, textures and decorations.
#include "mkdata/maps/themes.h"

namespace stock::themes {

using design::Item;
using design::Legend;

namespace {

// Item-table entries of the decorations, by what they show.
constexpr int kPillar = 19, kBarrel = 23, kTable = 25, kFloorLamp = 21, kCeilingLight = 22;
constexpr int kPlant = 26, kClutter = 27, kBones = 18, kBed = 28, kArmour = 29, kWell = 30;
constexpr int kChandelier = 17, kSink = 31, kStove = 30, kFlag = 36, kCage = 34, kBarrels = 35;
constexpr int kSkeleton = 37, kBasket = 33, kVase = 40, kPots = 41, kBloodPool = 59, kBonesB = 60;
constexpr int kRailingY = 90, kRailingX = 91, kBannerY = 10, kBannerX = 11;

// The symbols every theme shares; a theme overrides the ones that differ.
Legend Decorations(Legend own) {
    Legend base = {
        {'o', Item(kPillar)},  {'O', Item(kBarrel)},       {'T', Item(kTable)},   {'i', Item(kFloorLamp)},
        {'*', Item(kCeilingLight)}, {'p', Item(kPlant)},   {'t', Item(kClutter)}, {';', Item(kBones)},
        {'u', Item(kBed)},     {'y', Item(kArmour)},       {'w', Item(kWell)},
        {'|', Item(kRailingY)}, {'-', Item(kRailingX)},    {':', Item(kBannerY)}, {'~', Item(kBannerX)},
        {'1', Item(0)}, {'2', Item(1)}, {'3', Item(2)}, {'4', Item(3)},
    };
    // Own entries first: the lookup takes the first match.
    own.insert(own.end(), base.begin(), base.end());
    return own;
}

}  // namespace

const design::Theme kKeep = {
    "keep", {kGreyStone, kRedBanner, kPortrait, kStoneTorch}, kElevatorPanels,
    kBeams, kFlagstones, kGrass,
    Decorations({{'*', Item(kChandelier)}, {'y', Item(kArmour)}, {'p', Item(kVase)}}),
};

const design::Theme kDungeon = {
    "dungeon", {kBlueStone, kCell, kCellBones, kChains}, kElevatorPanels,
    kFlagstones, kFlagstones, kDirt,
    Decorations({{'t', Item(kCage)}, {';', Item(kSkeleton)}, {'p', Item(kPots)}}),
};

const design::Theme kManor = {
    "manor", {kWood, kWoodCrest, kWoodPainting, kBookshelf}, kElevatorPanels,
    kPlanks, kCarpet, kGrass,
    Decorations({{'*', Item(kChandelier)}, {'p', Item(kPlant)}, {'t', Item(kBasket)}}),
};

const design::Theme kBrick = {
    "brick", {kBrownBrick, kBrickTorch, kBrickPlaque, kRedBrick}, kElevatorPanels,
    kBeams, kPlanks, kDirt,
    Decorations({{'w', Item(kStove)}, {'O', Item(kBarrels)}}),
};

const design::Theme kBunker = {
    "bunker", {kConcrete, kSteelPlates, kSteelVent, kSteelStripes}, kElevatorPanels,
    kSteel, kSteel, kDirt,
    Decorations({{'O', Item(kBarrels)}, {'t', Item(kCage)}}),
};

const design::Theme kWard = {
    "ward", {kWhiteTiles, kGreenTiles, kInfirmarySign, kBloodyTiles}, kElevatorPanels,
    kTiles, kTiles, kDirt,
    Decorations({{'w', Item(kSink)}, {';', Item(kBloodPool)}}),
};

const design::Theme kCaves = {
    "caves", {kCaveRock, kCrystalRock, kLogWall, kRootStone}, kElevatorPanels,
    kBeams, kDirt, kDirt,
    Decorations({{';', Item(kBonesB)}, {'p', Item(kPots)}}),
};

const design::Theme kTemple = {
    "temple", {kMarble, kMarbleColumn, kMosaic, kGoldTrim}, kElevatorPanels,
    kCarpet, kTiles, kFlagstones,
    Decorations({{'y', Item(kFlag)}, {'p', Item(kVase)}, {'*', Item(kChandelier)}}),
};

const design::Theme kRampart = {
    "rampart", {kWeatheredStone, kArrowSlit, kGrating, kGreyStone}, kElevatorPanels,
    kBeams, kFlagstones, kGrass,
    Decorations({{'O', Item(kBarrels)}}),
};

}  // namespace stock::themes
