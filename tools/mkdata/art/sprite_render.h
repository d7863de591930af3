// Shared finishing of sprite shapes: every sprite scene is rendered at
// twice the resolution, averaged down to the 128 x 128 grid, outlined and
// reduced to the palette here, so all sprites share one look.
#pragma once

#include <functional>
#include <vector>

#include "mkdata/art/solids.h"
#include "writers/content.h"

namespace stock::art {

constexpr int kSpriteSupersample = 2;

// Where the finished shape is moved: not at all, down onto the floor line
// (row 127), or up against the ceiling (row 0).
enum class Anchor { none, floor, ceiling };

// A camera for sprite scenes: world origin at the bottom centre of the grid
// (the floor under the object), one world unit per texel.
Camera SpriteCamera(float yaw, float pitch);

// Renders, outlines and converts. `touchUp`, when given, draws 2D details on
// the full-resolution canvas before it is averaged down.
bk::SpriteImage FinishSprite(const Scene& scene, const Camera& camera, Anchor anchor,
                             const std::function<void(Canvas&)>& touchUp = {});
// The same for a canvas drawn by hand at full resolution (2x).
bk::SpriteImage FinishCanvas(Canvas big, Anchor anchor);

}  // namespace stock::art
