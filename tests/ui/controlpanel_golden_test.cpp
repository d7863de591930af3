// Golden images of the control panel's screens on the stock data set, each
// taken as the player sees it just before the next key: the main menu over
// the title and in play, the episode and difficulty screens, sound, control,
// customize, load and save with slot names, the view-size box and the quit
// question.
#include "ui/controlpanel_fixture.h"

namespace {

using panel::StockPanel;
using panel::Tap;

constexpr Tap kDown{SDLK_DOWN}, kEnter{SDLK_RETURN}, kEsc{SDLK_ESCAPE}, kNo{SDLK_n};
constexpr Tap kBack{SDLK_b};

struct ScreenCase {
    const char* name;
    bool inGame;
    int key;                 // the key the panel is opened with
    std::vector<Tap> taps;   // the whole visit
    std::size_t shownBefore; // the tap the screen is waiting for
};

const ScreenCase kScreens[] = {
    {"main_menu_title", false, 0, {kBack, kEnter}, 0},
    {"main_menu_in_play", true, SDLK_ESCAPE, {kBack, kEnter}, 0},
    {"episodes", false, 0, {{SDLK_n}, kEnter, kDown, kDown, kEsc, kBack, kEnter}, 4},
    {"difficulty", false, 0, {{SDLK_n}, kEnter, kEnter, kDown, kEsc, kEsc, kBack, kEnter}, 4},
    {"sound", false, SDLK_F4, {kDown, kEsc}, 1},
    {"control", false, SDLK_F6, {kEsc}, 0},
    {"customize", false, SDLK_F6, {kEnter, kDown, kEsc, kEsc}, 2},
    {"load_slots", false, SDLK_F3, {kDown, kEsc}, 1},
    {"save_slots", true, SDLK_F2, {kDown, kDown, kEsc}, 2},
    {"view_size_box", true, SDLK_F5, {kDown, kDown, kEsc}, 2},
    {"quit_question", false, 0, {kEsc, kNo, kBack, kEnter}, 1},
};

TEST_F(StockPanel, ScreensMatchTheirGoldenImages) {
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.name);
        Fresh();
        saveSlotUsed[0] = true;
        std::strcpy(saveSlotNames[0], "Keep, floor 3");
        saveSlotUsed[2] = true;
        std::strcpy(saveSlotNames[2], "Before the warlord");
        if (c.inGame) StartPlaying(0);
        Play(c.taps);
        RunControlPanel(c.key);
        ASSERT_TRUE(ScriptFinished());
        panel::ExpectGoldenScreen(c.name, ScreenBefore(c.shownBefore));
    }
}

}  // namespace
