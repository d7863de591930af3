// The hero's face in the status bar and on the difficulty screen: a shaded
// head rendered large and averaged down, with blood and bruises drawn on by
// damage step, the eyes glancing left or right, and a few expressions.
#pragma once

#include "mkdata/art/raster.h"

namespace stock::art {

enum class Expression { plain, grin, worried, fierce, dead, charred, calm };

struct FaceLook {
    int damage = 0;   // 0 healthy .. 6 nearly dead
    int glance = 0;   // -1 to the viewer's left, 0 ahead, 1 to the right
    Expression expression = Expression::plain;
    Rgb background{24, 24, 30};
};

// A face picture of the given size (the head fills most of it).
Canvas RenderFace(const FaceLook& look, int width, int height);

}  // namespace stock::art
