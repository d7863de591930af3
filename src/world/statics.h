// Static objects: the item table, and placing decorations, blocking objects
// and pickups in `staticList`.
//
// Level set-up places the map's statics with PlaceStatic; dying enemies drop
// pickups with PlaceItemType, reusing the slots of collected ones. The
// records themselves are world/world.h's.
#pragma once

#include <cstdint>

// Item kinds: 0 decoration, 1 blocking decoration, 2..29 pickups, 31
// animated, 32 blocking object drawn animated.
struct ItemEntry {
    std::int16_t sprite;  // -1 ends the table
    std::uint8_t kind;
    std::uint32_t flags;  // extra static flags (full brightness, directional panel)
};

constexpr int kNumItemEntries = 100;
// The 100 entries and the end marker.
extern const ItemEntry itemTable[kNumItemEntries + 1];

// Places item entry `entry` (0..99) at tile (x, y). Ends the program when the
// list's last slot gets filled, so a map holds at most 999 statics.
void PlaceStatic(int x, int y, int entry);
// Drops a pickup of item kind `kind` at (x, y); silently nothing when every
// slot is taken.
void PlaceItemType(int kind, int x, int y);
