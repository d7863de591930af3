// Golden images of the level features on stock floors, each at 320 x 240
// and 640 x 480 with the view over the whole screen and the weapon put
// away: textured floors and ceilings in the great hall and the library, the
// moon over the moonlit court, the battlements' night panorama, the mine
// head's clouds at two times as the wind moves them, rain over the fish
// market, snow under the stars in the outer bailey, and the command
// centre's gratings as flat panels seen from three sides.
//
// Each image was looked at by a person before it was committed;
// BRACKMOOR_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixture_floors.h"
#include "render/cloudsky.h"
#include "render/planes.h"
#include "render/weather.h"
#include "stock_views.h"

namespace {

using stockviews::StockViews;

struct FeatureView {
    const char* golden;
    int episode, floor;
    std::uint16_t features;  // what the floor is checked to have, so that a changed map shows
    double x, y;
    int degrees;
};

constexpr FeatureView kFeatureViews[] = {
    {"stock_textured_hall", 0, 3, 0, 41.5, 36.5, 180},      // flagstones and beams
    {"stock_textured_library", 0, 6, 0, 44.5, 39.5, 90},    // carpet, ceiling tiles, pictures on the walls
    {"stock_star_sky", 0, 5, kStarSkyFeature, 24.5, 27.5, 315},  // the moon to the south-east
    {"stock_parallax_sky", 0, 7, kParallaxSkyFeature, 24.5, 41.5, 90},
    {"stock_rain", 4, 1, kRainFeature, 15.5, 44.5, 80},
    {"stock_snow", 3, 1, kStarSkyFeature | kSnowFeature, 26.5, 25.5, 315},  // the moon over the frozen well
    {"stock_panels_ahead", 1, 6, 0, 24.5, 30.5, 90},        // gratings along the room, seen at a slant
    {"stock_panels_slant", 1, 6, 0, 22.2, 29.5, 45},
    {"stock_panels_behind", 1, 6, 0, 26.5, 28.5, 170},      // from their far side, face-on and edge-on
};

struct ScreenSize {
    std::uint32_t width, height;
    const char* suffix;
};
constexpr ScreenSize kSizes[] = {{320, 240, ""}, {640, 480, "_640x480"}};

// What a level start does besides building the floor: its cloud sky is
// made; the weather and the wind are put where they were when the program
// started.
void StartFeatures() {
    if ((levelFeatureFlags & kCloudSkyFeature) != 0) BuildCloudSky();
    weatherPhase = 0;
    cloudOffsetX = cloudOffsetY = 0;
    frameTics = 1;
}

void RenderView(const ScreenSize& size, double x, double y, int degrees) {
    OpenTestScreen(size.width, size.height);
    NewViewSize(kFullScreenViewSize);
    progress.weapon = -1;
    renderfloors::PlaceViewer(x, y, degrees);
    RenderFrame();
}

TEST_F(StockViews, TheLevelFeaturesOnStockFloors) {
    for (const ScreenSize& size : kSizes) {
        for (const FeatureView& v : kFeatureViews) {
            const std::string name = std::string(v.golden) + size.suffix;
            SCOPED_TRACE(name);
            BuildFloor(v.episode, v.floor);
            StartFeatures();
            ASSERT_EQ(levelFeatureFlags, v.features);
            RenderView(size, v.x, v.y, v.degrees);
            ExpectGolden(name);
        }
    }
}

// The mine head's yard under its drifting clouds: the same view as the
// level starts and five seconds of wind later. Only the sky moves.
TEST_F(StockViews, TheCloudSkyDriftsWithTheWind) {
    for (const ScreenSize& size : kSizes) {
        SCOPED_TRACE(size.width);
        BuildFloor(2, 0);
        StartFeatures();
        ASSERT_EQ(levelFeatureFlags, kCloudSkyFeature);
        ASSERT_EQ(levelSkyCode, 0);
        RenderView(size, 29.5, 29.5, 90);
        ExpectGolden(std::string("stock_cloud_sky") + size.suffix);
        const std::vector<std::uint8_t> first = SurfacePixels(drawBuffer);
        frameTics = 350;
        RenderView(size, 29.5, 29.5, 90);
        ExpectGolden(std::string("stock_cloud_sky_drifted") + size.suffix);
        const std::vector<std::uint8_t> later = SurfacePixels(drawBuffer);
        const std::size_t half = first.size() / 2;
        EXPECT_TRUE(std::equal(first.begin() + static_cast<std::ptrdiff_t>(half), first.end(),
                               later.begin() + static_cast<std::ptrdiff_t>(half)));
        EXPECT_FALSE(std::equal(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(half), later.begin()));
    }
}

}  // namespace
