// The view's tables and window: tangent and sine entries worked out from
// their definitions, the projection of a 320-wide view, the column angles,
// and the window every view size gives on several screens.
#include <gtest/gtest.h>

#include <cstdlib>

#include "render/video.h"
#include "render/view.h"
#include "support/screen.h"

namespace {

// The halves tell the rounding apart from other kinds: -1.5 gives -1 where rounding away from zero
// would give -2, and 28.5 gives 29 where cutting off would give 28. The last case has a raw
// product of 2^32, so the multiplication needs a wider type than its operands.
TEST(FixedMul, RoundsTheProductToNearestWithHalvesUp) {
    struct Case {
        std::int32_t a, b, product;
    } cases[] = {
        {0x10000, 0x10000, 0x10000},
        {0x8000, 3, 2},          // 1.5 rounds up
        {0x8000, -3, -1},        // -1.5 rounds up as well
        {-57, 0x8000, -28},
        {57, 0x8000, 29},
        {0x5700, 65536, 0x5700},
        {75098708, 65536, 75098708},  // the largest tangent stays exact
        {0x40000000, 4, 0x10000},     // no 32-bit overflow on the way
    };
    for (const Case& c : cases) EXPECT_EQ(FixedMul(c.a, c.b), c.product) << c.a << " * " << c.b;
}

TEST(TrigTables, HoldTheTabulatedTangentsAndSines) {
    BuildTrigTables();
    // tan((i + 0.5) fine angles) * 65536 below 450, the cotangent of the
    // mirrored index above; the sines accumulate their degree in single
    // precision, which is why 30 degrees gives 32767.
    struct Entry {
        int index;
        std::int32_t value;
    };
    // A fine angle is a tenth of a degree, so entry 0 is tan(0.05 degrees) * 65536 = 57.2, cut to
    // 57. The pair 449 and 450 straddles the switch to the cotangent, where entry 450 mirrors
    // entry 449.
    const Entry tangents[] = {{0, 57}, {1, 171}, {449, 65421}, {450, 65650}, {898, 25032852}, {899, 75098708}};
    for (const Entry& e : tangents) EXPECT_EQ(tangentTable[e.index], e.value) << "tangent " << e.index;
    const Entry sines[] = {
        {0, 0},       {1, 1143},     {30, 32767},   {45, 46340},   {60, 56755},  {89, 65526},
        {90, 65536},  {91, 65526},   {150, 32767},  {180, 0},      {210, -32767}, {269, -65526},
        {270, -65536}, {271, -65526}, {330, -32767}, {360, 0},     {390, 32767}, {449, 65526},
    };
    // The table runs on past 360 and repeats its first quarter: entry 390 equals entry 30, and 449
    // is the sine index that matches a cosine of 359 degrees.
    for (const Entry& e : sines) EXPECT_EQ(sineByDegree[e.index], e.value) << "sine " << e.index;
    EXPECT_EQ(cosineByDegree[0], 65536);
    EXPECT_EQ(cosineByDegree[60], 32767);
    EXPECT_EQ(cosineByDegree[180], -65536);
    EXPECT_EQ(cosineByDegree[359], sineByDegree[89]);
}

// A positive first entry and strict growth together rule out a zero anywhere in the table.
TEST(TrigTables, TangentsGrowStrictlyAndAreNeverZero) {
    BuildTrigTables();
    EXPECT_GT(tangentTable[0], 0);
    for (int i = 1; i < kQuarterFine; ++i) EXPECT_GT(tangentTable[i], tangentTable[i - 1]) << i;
}

// Code n from 1 up takes pages 2(n - 1) and 2(n - 1) + 1, so code 63 gets 124 and 125. Code 0 gets
// page 0 for both faces instead of a negative page.
TEST(WallPageTables, GiveEachCodeItsPairOfPages) {
    InitWallPageTables();
    EXPECT_EQ(northSouthFacePage[0], 0);
    EXPECT_EQ(eastWestFacePage[0], 0);
    EXPECT_EQ(northSouthFacePage[1], 0);
    EXPECT_EQ(eastWestFacePage[1], 1);
    EXPECT_EQ(northSouthFacePage[2], 2);
    EXPECT_EQ(eastWestFacePage[2], 3);
    EXPECT_EQ(northSouthFacePage[63], 124);
    EXPECT_EQ(eastWestFacePage[63], 125);
}

TEST(ViewWindow, ProjectsAFullScreenView) {
    OpenTestScreen(320, 240);
    ASSERT_TRUE(SetViewWindow(320, 240));
    EXPECT_EQ(viewWidth, 320);
    EXPECT_EQ(viewHeight, 240);
    EXPECT_EQ(viewCentreX, 159);
    EXPECT_EQ(aimHalfWidth, 32);
    EXPECT_EQ(screenOffset, 0);
    EXPECT_EQ(eyeSetback, 0x5700);
    // 320 * 44800 / 65536 = 218.75, cut to 218; the height scale below is 218 * 1024.
    EXPECT_EQ(projScale, 218);
    EXPECT_EQ(heightScale, 223232);
}

TEST(ViewWindow, ColumnAnglesMirrorAboutTheCentre) {
    OpenTestScreen(320, 240);
    SetViewWindow(320, 240);
    // atan(((i << 16) / 320) / 44800) in fine angles, from the centre out.
    EXPECT_EQ(columnAngle[159], 0);
    EXPECT_EQ(columnAngle[158], 2);
    EXPECT_EQ(columnAngle[79], 200);
    EXPECT_EQ(columnAngle[0], 360);
    // An even width has two middle columns, 159 and 160, both at angle 0, so column 159 - i pairs
    // with 160 + i.
    for (int i = 0; i < 160; ++i) EXPECT_EQ(columnAngle[159 - i], -columnAngle[160 + i]) << i;
    // Angles fall from left to right, but neighbours may be equal, as the two middle columns are.
    for (int x = 1; x < 320; ++x) EXPECT_LE(columnAngle[x], columnAngle[x - 1]) << x;

    // A narrower window recomputes them for its own width.
    SetViewWindow(160, 96);
    EXPECT_EQ(columnAngle[79], 0);
    EXPECT_EQ(columnAngle[0], 358);
    EXPECT_EQ(columnAngle[159], -358);
}

TEST(ViewWindow, EveryViewSizeFollowsTheSizeRule) {
    struct Case {
        std::uint32_t screenW, screenH;
        int size;
        int width, height, left, top;
    } cases[] = {
        // The whole screen; full width over the status bar; v * 16 wide and
        // v * 16 * screenHeight / 400 high, centred above the bar.
        {320, 240, 21, 320, 240, 0, 0},
        {320, 240, 20, 320, 200, 0, 0},
        {320, 240, 19, 304, 182, 8, 9},
        {320, 240, 10, 160, 96, 80, 52},
        {320, 240, 1, 16, 8, 152, 96},
        {640, 480, 21, 640, 480, 0, 0},
        {640, 480, 20, 640, 400, 0, 0},
        {640, 480, 19, 608, 364, 16, 18},
        {640, 480, 13, 416, 248, 112, 76},
        {1280, 800, 21, 1280, 800, 0, 0},
        {1280, 800, 20, 1280, 640, 0, 0},
        {1280, 800, 17, 1088, 544, 96, 48},
        // 140 wide rounds down to 128, 67 high to 66.
        {400, 240, 7, 128, 66, 136, 67},
    };
    // Size 13 at 640x480 shows the rounding: 208 * 480 / 400 = 249.6 becomes the even 248, and the
    // top is (400 - 248) / 2 = 76.
    for (const Case& c : cases) {
        OpenTestScreen(c.screenW, c.screenH);
        NewViewSize(c.size);
        SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH << " size " << c.size);
        EXPECT_EQ(viewSize, c.size);
        EXPECT_EQ(viewWidth, c.width);
        EXPECT_EQ(viewHeight, c.height);
        EXPECT_EQ(viewLeft, c.left);
        EXPECT_EQ(viewTop, c.top);
        // The offset counts pixels to the window's top left corner: size 19 at 320x240 gives 9 *
        // 320 + 8 = 2888.
        EXPECT_EQ(screenOffset, c.top * static_cast<int>(c.screenW) + c.left);
        EXPECT_EQ(viewCentreX, c.width / 2 - 1);
    }
}

TEST(ViewWindow, EverySizeGivesACentredWindowAboveTheStatusBar) {
    for (std::uint32_t screenH : {200u, 240u, 480u}) {
        const std::uint32_t screenW = screenH == 480 ? 640 : 320;
        OpenTestScreen(screenW, screenH);
        // The bar's height grows with the screen, so it is worked out after each screen is opened.
        const int bar = 40 * static_cast<int>(scaleFactor);
        int previousWidth = 0;
        for (int size = 1; size <= 21; ++size) {
            SCOPED_TRACE(testing::Message() << screenW << "x" << screenH << " size " << size);
            NewViewSize(size);
            EXPECT_EQ(viewWidth % 16, 0);
            EXPECT_EQ(viewHeight % 2, 0);
            // Widths may repeat: sizes 20 and 21 both fill the screen's width and differ only in
            // height.
            EXPECT_GE(viewWidth, previousWidth);
            previousWidth = viewWidth;
            EXPECT_EQ(viewLeft * 2 + viewWidth, static_cast<int>(screenW));
            if (size == 21) {
                EXPECT_EQ(viewHeight, static_cast<int>(screenH));
                EXPECT_EQ(screenOffset, 0);
            } else {
                EXPECT_GE(viewTop, 0);
                EXPECT_LE(viewTop + viewHeight, static_cast<int>(screenH) - bar);
                // Twice the top plus the height equals the space above the bar when the window is
                // centred; the 1 allows for an odd remainder halved in whole pixels.
                EXPECT_LE(std::abs(2 * viewTop + viewHeight - (static_cast<int>(screenH) - bar)), 1);
            }
        }
    }
}

TEST(ViewWindow, SizesOutsideTheRangeAreLimitedAndTheWindowStaysOnTheScreen) {
    OpenTestScreen(320, 240);
    NewViewSize(0);
    // The limited size is what gets stored, not the one asked for.
    EXPECT_EQ(viewSize, 1);
    EXPECT_EQ(viewWidth, 16);
    NewViewSize(40);
    EXPECT_EQ(viewSize, 21);
    EXPECT_EQ(viewWidth, 320);
    EXPECT_EQ(viewHeight, 240);

    // Called directly with pixels, the window has limits of its own: the screen above, and 16 by 2
    // below, which are the steps that widths and heights keep to.
    SetViewWindow(1000, 1000);
    EXPECT_EQ(viewWidth, 320);
    EXPECT_EQ(viewHeight, 240);
    SetViewWindow(-5, 0);
    EXPECT_EQ(viewWidth, 16);
    EXPECT_EQ(viewHeight, 2);
}

}  // namespace
