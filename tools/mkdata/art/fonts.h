// The two proportional fonts of the graphics file: font 0 (small: message
// line, articles, high scores, save-slot names) and font 1 (menus, message
// boxes). Both hold every printable character; font 0 also holds the text
// cursor (128) and the second set of digits (129..138) of the high-score
// table.
#pragma once

#include <array>

#include "writers/content.h"

namespace stock::art {

std::array<bk::Font, 2> BuildFonts();

}  // namespace stock::art
