// The stock art set: see art.h. Gathers the generators of the wall pages,
// sprites, pictures, fonts and tiles; holds no state.
#include "mkdata/art/art.h"

#include "mkdata/art/fonts.h"
#include "mkdata/art/pictures.h"
#include "mkdata/art/sprites.h"
#include "mkdata/art/walls.h"

namespace stock {

ArtSet BuildArt() {
    ArtSet art;
    art.wallPages = art::BuildWallPages();
    art.sprites = art::BuildSprites();
    art.fonts = art::BuildFonts();
    art.pictures = art::BuildPictures(art.fonts);
    art.tiles = art::BuildWindowTiles();
    return art;
}

}  // namespace stock
