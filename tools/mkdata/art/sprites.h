// Sprite shapes of the stock data set, by sprite number 0..500: the demo
// and victory signs, every static of the item table, every enemy, boss,
// projectile and effect frame, the victory runner and the player's weapons.
#pragma once

#include <vector>

#include "writers/content.h"

namespace stock::art {

std::vector<bk::SpriteImage> BuildSprites();

}  // namespace stock::art
