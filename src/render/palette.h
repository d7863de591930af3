// The program's fixed 256-colour palette. Every surface carries it as its
// logical palette; fades and flashes change only the display's physical one.
// The data-set tools draw their art in these colours.
#pragma once

#include <cstdint>

struct PaletteColor {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

extern const PaletteColor gamePaletteColors[256];
