// The item table and static placement.
#include "world/statics.h"

#include "base/quit.h"
#include "frame/game.h"
#include "world/world.h"

namespace {

// The extra flags the table uses: full brightness, and the directional panel
// (512 places it across the tile; 2048 turns it a quarter).
constexpr std::uint32_t kBright = kStaticFullBright;
constexpr std::uint32_t kPanel = 512;
constexpr std::uint32_t kPanelTurned = 512 | 2048;

}  // namespace

// A row's position is its entry number, which PlaceStatic uses as a direct index, so inserting or
// reordering rows changes what every later entry places. PlaceItemType searches by kind instead
// and takes the first match: kind 2 stands at entries 52 and 56, so a drop of kind 2 shows sprite
// 36 from entry 52. Kinds 22 and 23 share sprite 28 but remain separate kinds.
const ItemEntry itemTable[kNumItemEntries + 1] = {
    // sprite kind flags         entry
    {436, 13, 0},             // 0
    {437, 14, 0},             // 1
    {438, 15, 0},             // 2
    {439, 16, 0},             // 3
    {440, 17, 0},             // 4
    {441, 18, 0},             // 5
    {442, 19, 0},             // 6
    {443, 20, 0},             // 7
    {444, 29, 0},             // 8
    {445, 21, kBright},       // 9
    {446,  0, kPanelTurned},  // 10
    {447,  0, kPanel},        // 11
    {448,  1, 0},             // 12
    {449,  1, 0},             // 13
    {450,  1, 0},             // 14
    {451,  1, 0},             // 15
    {452,  1, kBright},       // 16
    {453,  0, kBright},       // 17
    {  2,  0, 0},             // 18
    {  3,  1, 0},             // 19
    {476, 32, 0},             // 20
    {  5,  1, kBright},       // 21
    {  6,  0, kBright},       // 22
    {  7,  1, 0},             // 23
    {  8,  3, 0},             // 24
    {  9,  1, 0},             // 25
    { 10,  1, 0},             // 26
    { 11,  0, 0},             // 27
    { 12,  1, 0},             // 28
    { 13,  1, 0},             // 29
    { 14,  1, 0},             // 30
    { 15,  1, 0},             // 31
    { 16,  0, kBright},       // 32
    { 17,  0, 0},             // 33
    { 18,  1, 0},             // 34
    { 19,  1, 0},             // 35
    { 20,  1, 0},             // 36
    { 21,  0, 0},             // 37
    { 22,  5, 0},             // 38
    { 23,  6, 0},             // 39
    { 24,  1, 0},             // 40
    { 25,  0, 0},             // 41
    { 26, 27, 0},             // 42
    { 27,  4, 0},             // 43
    { 28, 22, 0},             // 44
    { 29, 25, 0},             // 45
    { 30, 26, 0},             // 46
    { 31,  9, 0},             // 47
    { 32, 10, 0},             // 48
    { 33, 11, 0},             // 49
    { 34, 12, 0},             // 50
    { 35, 28, kBright},       // 51
    { 36,  2, 0},             // 52
    { 37,  1, 0},             // 53
    { 38,  1, 0},             // 54
    { 39,  1, 0},             // 55
    { 40,  2, 0},             // 56
    { 41,  1, 0},             // 57
    { 42,  1, 0},             // 58
    { 43,  0, 0},             // 59
    { 44,  0, 0},             // 60
    { 45,  0, 0},             // 61
    { 46,  0, 0},             // 62
    { 47,  1, 0},             // 63
    { 48,  1, 0},             // 64
    { 49,  0, 0},             // 65
    { 28, 23, 0},             // 66
    {454,  1, 0},             // 67
    {455,  1, 0},             // 68
    {456, 24, 0},             // 69
    {457,  1, 0},             // 70
    {458,  1, 0},             // 71
    {459,  1, 0},             // 72
    {460,  1, 0},             // 73
    {461,  1, 0},             // 74
    {462,  1, 0},             // 75
    {463,  1, 0},             // 76
    {464,  0, 0},             // 77
    {465,  7, 0},             // 78
    {466,  8, 0},             // 79
    {467,  1, 0},             // 80
    {468,  1, 0},             // 81
    {469,  1, 0},             // 82
    {470,  1, 0},             // 83
    {471,  1, 0},             // 84
    {472,  1, 0},             // 85
    {473,  1, 0},             // 86
    {474,  0, 0},             // 87
    {475,  1, 0},             // 88
    {  4,  1, 0},             // 89
    {481,  1, kPanelTurned},  // 90
    {482,  1, kPanel},        // 91
    {480,  1, 0},             // 92
    {483,  1, 0},             // 93
    {484,  1, kPanelTurned},  // 94
    {485,  1, kPanel},        // 95
    {486,  1, kPanelTurned},  // 96
    {487,  1, kPanel},        // 97
    {499,  1, 0},             // 98
    {500,  1, 0},             // 99
    { -1,  0, 0},               // end of the table
};

// Appends at laststatobj without looking for freed slots, unlike PlaceItemType. The arguments
// index the table and the tile maps directly, so `entry` must be 0..99 and (x, y) must lie inside
// the map.
void PlaceStatic(int x, int y, int entry) {
    const ItemEntry& item = itemTable[entry];
    StaticObject* slot = laststatobj;
    slot->tileX = static_cast<std::uint8_t>(x);
    slot->tileY = static_cast<std::uint8_t>(y);
    slot->spriteNum = item.sprite;
    // A pointer to the tile's visibility cell, not a copy of its value, so it has to be set again
    // whenever a slot moves to another tile.
    slot->seenCell = &visibleTiles[x][y];
    slot->itemKind = item.kind;

    switch (item.kind) {
    case 1:
        slot->staticFlags = 0;
        // The static itself carries no blocking flag; the mark in actorMap is what records it,
        // replacing whatever the cell held.
        actorMap[x][y] = kBlockingStaticCell;
        break;
    case 2: case 3: case 4: case 5: case 6: case 7: case 8:
    case 22: case 24: case 25: case 26: case 27: case 29: case 30:
        slot->staticFlags = kStaticPickup;
        break;
    // Same flag as the group above, but these kinds also count towards the level's treasure total.
    // With restoredFromSave set the total is left alone, so placing the statics does not add to it
    // again.
    case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 16:
    case 17: case 18: case 19: case 20: case 21: case 28:
        slot->staticFlags = kStaticPickup;
        if (!restoredFromSave) progress.treasureTotal += 1;
        break;
    case 31:
        slot->staticFlags = kStaticAnimated;
        break;
    case 32:
        slot->staticFlags = kStaticAnimated;
        actorMap[x][y] = kBlockingStaticCell;
        break;
    // Takes kind 0 and any kind not listed above, such as 23, which gets the pickup flag only
    // through PlaceItemType.
    default:
        slot->staticFlags = 0;
        break;
    }
    // Must follow the switch, whose cases assign the flags outright and would wipe these bits.
    // Entry 51, for example, has kind 28 and ends up with kStaticPickup and kBright together.
    slot->staticFlags |= item.flags;

    laststatobj += 1;
    if (laststatobj == staticList + kMaxStatics) Quit("Too many static objects!\n");
}

// Leaves actorMap and the treasure total untouched, so a dropped treasure kind does not raise the
// number the level counts.
void PlaceItemType(int kind, int x, int y) {
    const ItemEntry* item = nullptr;
    for (int i = 0; i < kNumItemEntries; ++i) {
        if (itemTable[i].kind == kind) {
            item = &itemTable[i];
            break;
        }
    }
    // The code below dereferences `item`, so it relies on Quit not returning.
    if (item == nullptr) Quit("PlaceItemType: couldn't find type!");

    // A spriteNum of -1 marks a free slot. The first one is reused, and the list grows only when
    // the search reaches its end.
    StaticObject* slot = staticList;
    while (slot < laststatobj && slot->spriteNum != -1) ++slot;
    if (slot == laststatobj) {
        // Unlike PlaceStatic, this may fill the very last slot; it gives up only when a further
        // one would be needed.
        if (laststatobj == staticList + kMaxStatics) return;
        laststatobj += 1;
    }

    slot->spriteNum = item->sprite;
    slot->seenCell = &visibleTiles[x][y];
    slot->tileX = static_cast<std::uint8_t>(x);
    slot->tileY = static_cast<std::uint8_t>(y);
    // Assigned whole, so no flag of the slot's former item survives. The pickup bit is set
    // whatever the kind, without the switch in PlaceStatic.
    slot->staticFlags = item->flags | kStaticPickup;
    // The cast loses nothing, because `kind` has just matched a std::uint8_t in the table.
    slot->itemKind = static_cast<std::uint8_t>(kind);
}
