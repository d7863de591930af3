// The real program from start to the title, as a player sees it: started in
// a fixture data directory on a virtual X display (Xvfb), a key pressed at
// the sign-on prompt, the notice screen and the first title screen captured
// from the display and compared with golden images, and a key at the title
// ending the program normally.
//
// Needs Xvfb, xdotool and xwd (the test set-up installs them); without them
// the test is skipped. This one test waits in real time, since the program
// runs on its own clock in its own process.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "render/video.h"
#include "support/png.h"
#include "support/program.h"
#include "support/stock_data.h"
#include "support/xsession.h"

namespace {

class TitleEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = MissingXTools();
        if (!missing.empty()) GTEST_SKIP() << "needs " << missing;
        ASSERT_TRUE(x_.Start(work_.path())) << "no virtual display";
    }

    // Taps the key until the screen no longer shows what `shown` accepts.
    void PressUntilGone(const std::string& key, const std::function<bool(const RgbImage&)>& shown) {
        EXPECT_TRUE(x_.TapUntilGone(key, shown)) << "the screen stays after pressing " << key;
    }

    // Waits for the golden screen (or, when goldens are being made, for the
    // screen to be fully faded in and still, and writes it).
    void ExpectScreen(const std::string& name, const std::function<bool(const RgbImage&)>& fadedIn,
                      RgbImage* shown = nullptr) {
        RgbImage local;
        RgbImage& image = shown != nullptr ? *shown : local;
        const std::string golden = GoldenPath(name);
        if (UpdatingGoldens()) {
            RgbImage previous;
            ASSERT_TRUE(x_.WaitForScreen(
                [&](const RgbImage& now) {
                    const bool still = fadedIn(now) && now.rgb == previous.rgb;
                    previous = now;
                    return still;
                },
                &image, 20))
                << name << " never settled";
            IndexedImage indexed;
            ASSERT_TRUE(IndexCapture(image, gamePalette, &indexed)) << name << ": colours outside the palette";
            ASSERT_TRUE(WriteIndexedPng(golden, indexed));
            return;
        }
        IndexedImage expected;
        ASSERT_TRUE(ReadIndexedPng(golden, &expected)) << "cannot read " << golden;
        std::string difference;
        const bool matched = x_.WaitForScreen(
            [&](const RgbImage& now) {
                difference = CompareWithGolden(now, expected);
                return difference.empty();
            },
            &image, 20);
        if (!matched) {
            const std::string seen = std::string(BRACKMOOR_BINARY_DIR) + "/" + name + "-seen.png";
            WriteRgbPng(seen, image);
            FAIL() << name << " does not match its golden image: " << difference << "; seen in " << seen;
        }
    }

    static bool HasColour(const RgbImage& image, int x, int y, int colour) {
        const std::uint8_t* p = &image.rgb[3 * (static_cast<std::size_t>(y) * image.width + x)];
        const SDL_Color& c = gamePalette[colour];
        return p[0] == c.r && p[1] == c.g && p[2] == c.b;
    }

    ScratchDir work_;
    ScratchDir data_;
    XSession x_;
    ChildProcess game_;
};

TEST_F(TitleEndToEnd, SignOnNoticeAndTitleScreens) {
    const ProgramRun built = BuildStockDataSet(data_.path());
    ASSERT_EQ(built.status, 0) << "mkdata failed: " << built.output;
    const Launch launch = x_.GameLaunch(data_.path(), work_.File("game.out"));
    ASSERT_TRUE(game_.Start(launch));

    // The sign-on prompt: the picture's background behind "Press a key" in
    // yellow at the bottom of the 320 x 200 picture.
    RgbImage image;
    ASSERT_TRUE(x_.WaitForScreen(
        [](const RgbImage& now) {
            if (!HasColour(now, 0, 0, 152)) return false;
            for (int x = 100; x < 220; ++x) {
                for (int y = 190; y < 198; ++y) {
                    if (HasColour(now, x, y, 14)) return true;
                }
            }
            return false;
        },
        &image, 20))
        << "no sign-on prompt; program said: " << work_.Read("game.out");

    auto promptShown = [](const RgbImage& now) { return HasColour(now, 0, 0, 152); };
    PressUntilGone("space", promptShown);
    ExpectScreen("notice_screen", [](const RgbImage& now) {
        return HasColour(now, 0, 0, 41) && HasColour(now, 0, 12, 0) && HasColour(now, 5, 32, 44);
    });

    auto noticeShown = [](const RgbImage& now) { return HasColour(now, 0, 0, 41); };
    PressUntilGone("Return", noticeShown);
    // The first title screen: the two pictures 20 lines down on a cleared
    // 240-line screen (black above and below), the sky's stars lit.
    RgbImage title;
    ExpectScreen(
        "title_screen",
        [](const RgbImage& now) {
            return HasColour(now, 0, 0, 0) && HasColour(now, 0, 239, 0) && !HasColour(now, 160, 60, 0);
        },
        &title);

    // A key at the title opens the control panel and is used up there: Esc
    // leaves the title and the panel stays. Esc in the panel asks whether to
    // quit, and Y ends the program the normal way.
    auto titleShown = [&title](const RgbImage& now) { return now.rgb == title.rgb; };
    PressUntilGone("Escape", titleShown);
    EXPECT_EQ(game_.WaitForExit(2), -1) << "the key that left the title ended the game";
    int status = -1;
    for (int attempt = 0; attempt < 5 && status == -1; ++attempt) {
        ASSERT_TRUE(x_.Hold("Escape", 100));
        status = game_.WaitForExit(1);
        if (status != -1) break;
        ASSERT_TRUE(x_.Hold("y", 100));
        status = game_.WaitForExit(5);
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(work_.Read("game.out"), "");
}

}  // namespace
