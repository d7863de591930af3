// Sprite finishing: see sprite_render.h. No state.
#include "mkdata/art/sprite_render.h"

#include <algorithm>

namespace stock::art {

namespace {
constexpr int kGrid = bk::kTextureSize;
constexpr int kBig = kGrid * kSpriteSupersample;

void Shift(Canvas& c, int dy) {
    if (dy == 0) return;
    // Rows go to a second canvas, so a shift in either direction never overwrites a row still to
    // be read. A positive dy moves the picture down, and rows pushed past an edge are lost.
    Canvas moved(c.width, c.height);
    for (int y = 0; y < c.height; ++y) {
        int from = y - dy;
        if (from < 0 || from >= c.height) continue;
        for (int x = 0; x < c.width; ++x) {
            int i = from * c.width + x;
            if (!c.opaque[i]) continue;
            moved.Set(x, y, c.color[i]);
            moved.depth[y * c.width + x] = c.depth[i];
        }
    }
    c = moved;
}
}  // namespace

Camera SpriteCamera(float yaw, float pitch) {
    Camera cam;
    cam.yaw = yaw;
    cam.pitch = pitch;
    cam.scale = kSpriteSupersample;
    cam.originX = kBig / 2.0f;
    cam.originY = kBig - 1.0f;
    return cam;
}

bk::SpriteImage FinishCanvas(Canvas big, Anchor anchor) {
    Canvas c = Downsample(big, kSpriteSupersample);
    Outline(c, 0.45f, 4.0f, 0.78f);
    int top = c.height, bottom = -1;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.opaque[y * c.width + x]) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // An empty canvas leaves bottom at -1 and is not moved. Otherwise the lowest covered row lands
    // on the last row: on a 128 grid, bottom = 100 shifts by 27.
    if (bottom >= 0 && anchor == Anchor::floor) Shift(c, kGrid - 1 - bottom);
    if (bottom >= 0 && anchor == Anchor::ceiling) Shift(c, -top);
    return ToSprite(c, 4.0f);
}

bk::SpriteImage FinishSprite(const Scene& scene, const Camera& camera, Anchor anchor,
                             const std::function<void(Canvas&)>& touchUp) {
    Canvas big(kBig, kBig);
    RenderScene(scene, camera, big);
    // Runs before averaging, so its coordinates are those of the doubled canvas.
    if (touchUp) touchUp(big);
    return FinishCanvas(big, anchor);
}

}  // namespace stock::art
