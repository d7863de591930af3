// Directional sprites.
//
// A panel is projected at its two ends; side and depth are interpolated
// along it at the 129 boundaries of its texel columns, each boundary costing
// one division, and the height is interpolated in screen space, so each
// screen column costs an add and the wall test before any post is read.
#include "render/directional.h"

#include <algorithm>
#include <limits>

#include "base/quit.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/sprites.h"
#include "render/video.h"
#include "render/view.h"
#include "world/world.h"

namespace {

constexpr int kShapeColumns = 128;
constexpr int kPostSize = 6;
// The panel reaches 1/64 tile beyond its tile at both ends.
constexpr std::int32_t kPanelOverhang = 0x400;

std::uint16_t U16At(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::int16_t S16At(const std::uint8_t* p) { return static_cast<std::int16_t>(U16At(p)); }

std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Screen columns far outside the view are kept far outside it, but within
// 32 bits whatever the products were.
std::int32_t ClampColumn(std::int64_t x) {
    constexpr std::int64_t kFar = std::int64_t{1} << 30;
    return static_cast<std::int32_t>(std::clamp(x, -kFar, kFar));
}

std::int32_t ScreenColumn(std::int64_t side, std::int64_t depth) {
    return ClampColumn(viewCentreX + std::int64_t{projScale} * side / depth);
}

struct PanelEnd {
    std::int32_t depth;
    std::int32_t side;
    std::int32_t x;
};

PanelEnd Transform(std::int32_t worldX, std::int32_t worldY) {
    const std::int32_t gx = WrapSub(worldX, eyeX);
    const std::int32_t gy = WrapSub(worldY, eyeY);
    return {WrapSub(FixedMul(gx, eyeCos), FixedMul(gy, eyeSin)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(FixedMul(gy, eyeCos)) +
                                      static_cast<std::uint32_t>(FixedMul(gx, eyeSin))),
            0};
}

// One texel column's posts in screen column x at half-size s, as a
// billboard column is drawn: texel row r starts at row half - s + ((r * s)
// >> 6); empty spans and spans ending at or above row 0 are skipped, spans
// are clipped to the view, and a span reaching below the view ends the post.
void DrawPanelColumn(const std::uint8_t* shape, const std::uint8_t* posts, std::int32_t x, std::int64_t s,
                     const std::uint8_t* shade, std::uint8_t* buffer, std::int32_t pitch) {
    const std::int64_t top = viewHeight / 2 - s;
    for (const std::uint8_t* post = posts;; post += kPostSize) {
        const int endRow = U16At(post) >> 1;
        if (endRow == 0) return;
        const int startRow = U16At(post + 4) >> 1;
        const std::uint8_t* pixels = shape + S16At(post + 2);
        for (int r = startRow; r < endRow; ++r) {
            std::int64_t y0 = top + ((r * s) >> 6);
            std::int64_t y1 = top + (((r + 1) * s) >> 6);
            if (y1 <= y0 || y1 <= 0) continue;
            y0 = std::max<std::int64_t>(y0, 0);
            const bool last = y1 > viewHeight;
            if (last) y1 = viewHeight;
            const std::uint8_t colour = shade[pixels[r]];
            std::uint8_t* dest = buffer + y0 * pitch + x;
            for (std::int64_t y = y0; y < y1; ++y, dest += pitch) *dest = colour;
            if (last) break;
        }
    }
}

}  // namespace

void DrawDirectionalSprite(std::uint8_t* buffer, std::int32_t pitch, const StaticObject* item) {
    std::int32_t offset = 0;
    switch (item->staticFlags & kPanelPositionMask) {
    case 0x200: offset = 0x8000; break;  // the middle of the tile
    case 0x400: offset = 0xFFF0; break;  // just inside the far edge
    case 0x600: offset = 0x10; break;    // just inside the near edge
    default: Quit("Unknown directional 3d sprite position (shapenum = %i)", item->spriteNum);
    }
    // The panel runs from 1/64 tile before its tile's low edge to 1/64 tile
    // beyond its high edge; the ends never coincide with a neighbour's face.
    const std::int32_t tileX = std::int32_t{item->tileX} << 16;
    const std::int32_t tileY = std::int32_t{item->tileY} << 16;
    PanelEnd low, high;
    if ((item->staticFlags & kPanelAlongY) != 0) {
        low = Transform(tileX + offset, tileY - kPanelOverhang);
        high = Transform(tileX + offset, tileY + kTileGlobal + kPanelOverhang);
    } else {
        low = Transform(tileX - kPanelOverhang, tileY + offset);
        high = Transform(tileX + kTileGlobal + kPanelOverhang, tileY + offset);
    }
    if (low.depth < 0 || high.depth < 0) return;
    for (PanelEnd* end : {&low, &high}) {
        if (end->depth < kNearestPanelEnd + 1) end->depth = kNearestPanelEnd;
        end->x = ScreenColumn(end->side, end->depth);
    }
    const PanelEnd& left = low.x <= high.x ? low : high;
    const PanelEnd& right = low.x <= high.x ? high : low;
    DrawSpritePanel(left.x, right.x, item->spriteNum, item->staticFlags, left.side, right.side, left.depth,
                    right.depth, buffer, pitch);
}

void DrawSpritePanel(std::int32_t leftX, std::int32_t rightX, int spriteNum, std::uint32_t flags,
                     std::int32_t leftSide, std::int32_t rightSide, std::int32_t leftDepth, std::int32_t rightDepth,
                     std::uint8_t* buffer, std::int32_t pitch) {
    (void)leftX;
    const std::uint8_t* shape = SpriteShape(spriteNum);
    if (shape == nullptr) return;
    const int leftmost = U16At(shape);
    const int rightmost = U16At(shape + 2);
    if (rightmost < leftmost) return;

    // Side and depth vary linearly along the panel, boundary 0 at the left
    // end and 128 at the right; 64 bits, as the differences are scaled by 256.
    const std::int64_t dS = (std::int64_t{rightSide} - leftSide) * 256;
    const std::int64_t dD = (std::int64_t{rightDepth} - leftDepth) * 256;
    const std::int64_t midSide = leftSide + (dS >> 9);
    const std::int64_t midDepth = leftDepth + (dD >> 9);
    std::int32_t boundaryX[kShapeColumns + 1];
    std::int64_t boundaryDepth[kShapeColumns + 1];
    auto boundary = [&](int j) {
        const std::int64_t side = midSide + ((j * (dS >> 7) - (dS >> 1)) >> 8);
        std::int64_t depth = midDepth + ((j * (dD >> 7) - (dD >> 1)) >> 8);
        // Both ends are at least kNearestPanelEnd deep; the rounding of the
        // interpolation cannot take a boundary to 0 or past it.
        depth = std::max<std::int64_t>(depth, kNearestPanelEnd);
        boundaryDepth[j] = depth;
        boundaryX[j] = ScreenColumn(side, depth);
    };

    // Boundaries up to the first one beyond the right edge of the view.
    boundary(leftmost);
    int last = leftmost;
    while (last <= rightmost && boundaryX[last] <= viewWidth) boundary(++last);
    if (last == leftmost) return;

    const std::int64_t width = std::int64_t{boundaryX[last]} - boundaryX[leftmost];
    if (width == 0) return;
    const std::int64_t h0 = heightScale / (boundaryDepth[leftmost] >> 8);
    const std::int64_t h1 = heightScale / (boundaryDepth[last] >> 8);
    std::int64_t height = h0 * 4096 + 2048;
    const std::int64_t heightStep = ((h1 - h0) * 4096) / width;

    const bool fullBright = (flags & kFullBright) != 0;
    const std::int32_t xmax = std::min(rightX, viewWidth);
    for (int k = leftmost; k < last; ++k) {
        const std::uint8_t* posts = shape + U16At(shape + 4 + 2 * (k - leftmost));
        std::int32_t x = boundaryX[k];
        const std::int32_t end = std::min(boundaryX[k + 1], xmax);
        // Columns left of the view only move the height on.
        if (x < 0 && end > x) {
            const std::int32_t skipped = std::min(end, 0) - x;
            height += heightStep * skipped;
            x += skipped;
        }
        for (; x < end; ++x) {
            height += heightStep;
            const std::int64_t s = height >> 15;  // half-size in pixels
            const std::int64_t h = height >> 12;
            if (s <= 0 || columnHeight[x] >= h) continue;  // the wall wins a tie
            const int shade = fullBright ? 0 : ShadeForHeight(static_cast<std::int32_t>(std::min<std::int64_t>(s * 8, std::numeric_limits<std::int32_t>::max())));
            DrawPanelColumn(shape, posts, x, s, shadeTables[shade], buffer, pitch);
        }
    }
}
