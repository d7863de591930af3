// Pictures 3..146 of the graphics file and the 72 window tiles of chunk
// 147. Titles and labels are lettered with the fonts, so they come in.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "writers/content.h"

namespace stock::art {

std::array<std::optional<bk::Picture>, 147> BuildPictures(const std::array<bk::Font, 2>& fonts);
std::vector<bk::Picture> BuildWindowTiles();

}  // namespace stock::art
