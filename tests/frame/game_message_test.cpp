// The view message over a stock floor: in the view's top-left corner at
// every view size, never under the border drawn around a smaller view, and
// at (8, 2) of the screen when the view fills it; golden frames of a pickup
// message at the default view size and at full screen.
#include <gtest/gtest.h>

#include "render/stock_views.h"

namespace {

using stockviews::StockViews;

constexpr const char* kPickupText = "25 health restored by medkit.";

// The message's white lettering: where it lies on the screen.
struct Extent {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

Extent WhiteInRows(int top, int bottom) {
    Extent e;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < drawBuffer->w; ++x) {
            if (BufferPixel(x, y) != 15) continue;
            e.left = std::min(e.left, x);
            e.top = std::min(e.top, y);
            e.right = std::max(e.right, x);
            e.bottom = std::max(e.bottom, y);
        }
    }
    return e;
}

TEST_F(StockViews, TheViewMessageShowsInsideTheViewAtEverySize) {
    for (int size = 1; size <= kFullScreenViewSize; ++size) {
        SCOPED_TRACE("view size " + std::to_string(size));
        FillSurface(drawBuffer, 0);
        BuildFirstFloor();
        NewViewSize(size);
        DrawGameScreen();
        gameInProgress = true;
        // Facing a wall close by, so that no white of the view itself is in
        // the message's rows.
        PlaceViewer(31.5, 43.5, 270);
        progress.weapon = -1;
        RenderFrame();
        const Extent before = WhiteInRows(viewTop, viewTop + 12);
        ShowViewMessage(kPickupText);
        RenderFrame();
        const Extent message = WhiteInRows(viewTop, viewTop + 12);
        ASSERT_TRUE(before.Empty()) << "the view itself has white where the message goes";
        ASSERT_FALSE(message.Empty()) << "no message";
        EXPECT_GE(message.left, viewLeft);
        EXPECT_GE(message.top, viewTop);
        EXPECT_LT(message.right, viewLeft + viewWidth);
        EXPECT_LT(message.bottom, viewTop + viewHeight);
        if (viewWidth >= 160) {
            // Wide enough for the whole text, 8 pixels in and 2 down.
            EXPECT_EQ(message.left - viewLeft, 8);
            EXPECT_LE(message.top - viewTop, 4);
        }
        // The default view and the full screen, looking down the hall: the
        // frames as a player sees them.
        if (size == 19 || size == 21) {
            PlaceViewer(31.5, 43.5, 90);
            progress.weapon = 1;
            ShowViewMessage(kPickupText);
            RenderFrame();
            ExpectGolden(size == 19 ? "stock_message_size19" : "stock_message_size21");
        }
        gameInProgress = false;
    }
}

}  // namespace
