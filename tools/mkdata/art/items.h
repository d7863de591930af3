// Sprites of the statics of the item table: decorations, blocking
// furniture, the directional panels, treasure, food, keys, ammunition and
// weapons lying on the floor, and the tables whose items are taken by hand.
// Fills its sprite numbers in `sprites` (501 entries).
#pragma once

#include <vector>

#include "writers/content.h"

namespace stock::art {

void AddItemSprites(std::vector<bk::SpriteImage>& sprites);

}  // namespace stock::art
