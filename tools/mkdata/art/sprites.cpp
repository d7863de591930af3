// Sprite shapes 0..500: see sprites.h. Every number gets a shape; the
// generators fill theirs and the few numbers nothing uses keep a small
// marker so that no page is empty. No state.
#include "mkdata/art/sprites.h"

#include "mkdata/art/enemies.h"
#include "mkdata/art/items.h"
#include "mkdata/art/weapons.h"

namespace stock::art {

std::vector<bk::SpriteImage> BuildSprites() {
    std::vector<bk::SpriteImage> sprites(501);
    AddSignSprites(sprites);
    AddItemSprites(sprites);
    AddSoldierSprites(sprites);
    AddHoundAndPhantomSprites(sprites);
    AddBossSprites(sprites);
    AddProjectileSprites(sprites);
    AddRunnerSprites(sprites);
    AddWeaponSprites(sprites);
    // Anything left empty gets a small grey marker on the floor.
    for (bk::SpriteImage& sprite : sprites) {
        bool empty = true;
        for (std::int16_t p : sprite.pixels) empty = empty && p < 0;
        if (!empty) continue;
        for (int y = 120; y < 128; ++y)
            for (int x = 60; x < 68; ++x) sprite.pixels[y * 128 + x] = 24;
    }
    return sprites;
}

}  // namespace stock::art
