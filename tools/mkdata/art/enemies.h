// Sprites of everything that moves: the soldiers and the hound with their
// eight views, the phantoms, the bosses, their projectiles and effects
// (shells, flames, rockets, smoke, blasts) and the victory runner. Each
// routine fills its sprite numbers in `sprites` (501 entries).
#pragma once

#include <vector>

#include "writers/content.h"

namespace stock::art {

void AddSoldierSprites(std::vector<bk::SpriteImage>& sprites);
void AddHoundAndPhantomSprites(std::vector<bk::SpriteImage>& sprites);
void AddBossSprites(std::vector<bk::SpriteImage>& sprites);
void AddProjectileSprites(std::vector<bk::SpriteImage>& sprites);
void AddRunnerSprites(std::vector<bk::SpriteImage>& sprites);

}  // namespace stock::art
