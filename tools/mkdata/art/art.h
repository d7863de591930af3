// The stock data set's art: every wall, door, sky and floor page, every
// sprite shape, every picture of the graphics file, both fonts and the
// window tiles, all drawn by code in the game palette.
//
// BuildArt is deterministic: the same records on every run. The data-set
// builder hands the records to the writers; WriteArtPreviews renders them to
// PNG files so that people can look at the art.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "writers/content.h"

namespace stock {

// Page-file layout of the art (wall pages, then the sprites).
constexpr int kWallCodePages = 126, kSkyPanoramaFirstPage = 126, kSkyPanoramaPages = 16;
constexpr int kFloorTextureFirstPage = 142, kFloorTexturePages = 8;
constexpr int kDoorFirstPage = 150, kSpriteStartPage = 158, kSpriteCount = 501;

struct ArtSet {
    std::vector<bk::WallTexture> wallPages;                  // pages 0..157, doors included
    std::vector<bk::SpriteImage> sprites;                    // sprite numbers 0..500
    std::array<std::optional<bk::Picture>, 147> pictures;    // chunk numbers 3..146 (0..2 unused)
    std::array<bk::Font, 2> fonts;                           // chunks 1 and 2
    std::vector<bk::Picture> tiles;                          // the 72 8x8 window tiles of chunk 147
};

ArtSet BuildArt();
void WriteArtPreviews(const ArtSet& art, const std::string& directory);  // PNG files

}  // namespace stock
