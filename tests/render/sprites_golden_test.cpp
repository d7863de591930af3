// Golden images of the stock data set: the first floor's great hall with
// its tables, lamps and riflemen at several distances, seen along its north
// wall and from close by with the pistol in hand; and the play
// screen in the start room with the status bar below a view of size 19 and
// 20, and over a full-screen view while Tab is held.
//
// The data set is built by mkdata into a directory of the test's own and
// read through the game's readers. Each image was looked at by a person
// before it was committed; BRACKMOOR_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/pagefile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/video.h"
#include "render/view.h"
#include "support/png.h"
#include "support/program.h"
#include "support/screen.h"
#include "world/level.h"
#include "world/statusbar.h"
#include "world/weapons.h"
#include "world/world.h"

#include "stock_views.h"

namespace {

using stockviews::StockViews;

TEST_F(StockViews, TheGreatHallFromItsEastEnd) {
    BuildFirstFloor();
    NewViewSize(kFullScreenViewSize);
    progress.weapon = -1;  // the room alone
    PlaceViewer(37.5, 26.5, 180);
    RenderFrame();
    ExpectGolden("stock_hall_sprites");
}

TEST_F(StockViews, TheGreatHallCloseByWithThePistol) {
    BuildFirstFloor();
    NewViewSize(kFullScreenViewSize);
    PlaceViewer(37.5, 25.2, 250);
    RenderFrame();
    ExpectGolden("stock_hall_sprites_near");
}

TEST_F(StockViews, ThePlayScreenAtEachViewSizeWithTheStatusBar) {
    struct Case {
        int size;
        bool tabHeld;
        const char* name;
    } cases[] = {
        {19, false, "stock_status_size19"},
        {20, false, "stock_status_size20"},
        {21, true, "stock_status_size21_tab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillSurface(drawBuffer, 0);
        BuildFirstFloor();
        NewViewSize(c.size);
        progress.score = 1234567;
        progress.health = 73;
        progress.keys = 0b0001;
        progress.ammo = 42;
        DrawGameScreen();
        gameInProgress = true;
        keyDown[SDLK_TAB] = c.tabHeld;
        PlaceViewer(31.5, 43.5, 90);
        RenderFrame();
        ExpectGolden(c.name);
    }
}

}  // namespace
