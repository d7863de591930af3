// The player's weapons as seen from behind (sprites 416..435: hand weapon,
// pistol, machine gun, gatling gun, five frames each: rest, then the four
// attack frames) and the two overlay signs (0 demo, 1 victory). All are
// drawn over the full height of the view.
#pragma once

#include <vector>

#include "writers/content.h"

namespace stock::art {

void AddWeaponSprites(std::vector<bk::SpriteImage>& sprites);
void AddSignSprites(std::vector<bk::SpriteImage>& sprites);

}  // namespace stock::art
