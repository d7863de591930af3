// The status bar: numbers in their cells, the face for each health, keys,
// weapon and ammunition, the face's animation, the hidden bar of the
// full-screen view and its Tab overlay, and the frame and border around a
// smaller view in both colour forms.
//
// Every latched picture is a plain block of its own number as colour, at the
// size the game's art has, so that a pixel tells which picture lies there.
// The status bar picture is a pattern that tells its rows and columns apart.
#include <gtest/gtest.h>

#include <vector>

#include "base/random.h"
#include "data/data_dir.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/video.h"
#include "render/view.h"
#include "render/view_fixture.h"
#include "support/graphics_fixture.h"
#include "support/screen.h"
#include "world/pickups.h"
#include "world/player.h"
#include "world/statusbar.h"
#include "world/weapons.h"
#include "world/world.h"

namespace {

constexpr std::uint8_t kUntouched = 0xEE;

// The bar's pixel (x, y) in its own art.
std::uint8_t BarColour(int x, int y) { return static_cast<std::uint8_t>(1 + (x / 4 + 7 * (y / 2)) % 90); }

void InstallStatusArt(int height = 16) {
    ResetGraphics();
    InstallNumberedTiles();
    for (int picture = kFirstLatchedPicture; picture <= kLastLatchedPicture; ++picture) {
        int w = 8, h = 8;
        if (picture <= 106) w = 48, h = 24;                      // weapons
        else if (picture <= 120) h = height;                     // keys and digits
        else if (picture <= 144) w = 24, h = 32;                 // faces
        InstallPlainPicture(picture, w, h, static_cast<std::uint8_t>(picture));
    }
    std::vector<std::uint8_t> bar(320 * 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 320; ++x) bar[y * 320 + x] = BarColour(x, y);
    }
    InstallPicture(98, 320, 40, bar);
    VH_BuildLatches();
}

class StatusBar : public ::testing::Test {
protected:
    void SetUp() override { Open(320, 240); }
    void Open(std::uint32_t width, std::uint32_t height) {
        OpenTestScreen(width, height);
        InstallStatusArt();
        NewViewSize(19);
        gameInProgress = false;
        borderColour = kDefaultBorderColour;
        levelPlainMode = 0;
        lastHurtBy = nullptr;
        progress = GameProgress{};
        progress.health = 100;
        progress.lives = 3;
        progress.ammo = 8;
        progress.bestWeapon = progress.weapon = progress.chosenWeapon = pistol;
        FillSurface(drawBuffer, kUntouched);
    }
    // The pixel at the top-left corner of a cell of the bar.
    static std::uint8_t Cell(int column, int line) {
        const int s = static_cast<int>(scaleFactor);
        return BufferPixel(static_cast<int>(screenWidth - 320 * s) / 2 + 8 * column * s,
                           static_cast<int>(screenHeight) - 40 * s + line * s);
    }
    static std::vector<int> Digits(int column, int width) {
        std::vector<int> pictures;
        for (int i = 0; i < width; ++i) pictures.push_back(Cell(column + i, 16));
        return pictures;
    }
};

// Fields ---------------------------------------------------------------------------------------

TEST_F(StatusBar, NumbersAreRightAlignedWithBlankCellsAndKeepTheirLastDigits) {
    constexpr int B = 110;  // the blank digit; digit d is picture 111 + d
    struct Case {
        std::int32_t value;
        int width;
        std::vector<int> pictures;
    } cases[] = {
        {0, 3, {B, B, 111}},
        {7, 3, {B, B, 118}},
        {100, 3, {112, 111, 111}},
        {1234, 3, {113, 114, 115}},
        {1234567, 6, {113, 114, 115, 116, 117, 118}},
        {40, 1, {111}},
        {-25, 3, {B, B, 111}},  // only a spoilt saved game holds one
    };
    for (const Case& c : cases) {
        FillSurface(drawBuffer, kUntouched);
        StatusNumber(6, 16, c.width, c.value);
        EXPECT_EQ(Digits(6, c.width), c.pictures) << c.value;
        EXPECT_EQ(Cell(5, 16), kUntouched) << c.value;
        EXPECT_EQ(Cell(6 + c.width, 16), kUntouched) << c.value;
    }
}

TEST_F(StatusBar, EachFieldHasItsPlace) {
    progress.floorIndex = 8;
    progress.score = 1234567;
    progress.lives = 5;
    progress.health = 64;
    progress.ammo = 42;
    progress.keys = 0b0110;
    progress.weapon = machineGun;
    DrawGameScreen();
    EXPECT_EQ(Digits(2, 2), (std::vector<int>{110, 120}));  // floor 9
    EXPECT_EQ(Digits(6, 6), (std::vector<int>{113, 114, 115, 116, 117, 118}));
    EXPECT_EQ(Digits(14, 1), (std::vector<int>{116}));
    EXPECT_EQ(Digits(21, 3), (std::vector<int>{110, 117, 115}));
    EXPECT_EQ(Digits(26, 3), (std::vector<int>{110, 115, 113}));
    EXPECT_EQ(Cell(17, 4), 121 + 3 * 2);  // (100 - 64) / 16 = 2
    EXPECT_EQ(Cell(30, 4), 107);
    EXPECT_EQ(Cell(30, 20), 109);
    EXPECT_EQ(Cell(31, 4), 108);
    EXPECT_EQ(Cell(31, 20), 107);
    EXPECT_EQ(Cell(32, 8), 103 + machineGun);
    EXPECT_EQ(Cell(1, 0), BarColour(8, 0));
    EXPECT_EQ(BufferPixel(311, 239), BarColour(311, 39));
}

TEST_F(StatusBar, TheFaceShowsHealthLookAndWhatKilledThePlayer) {
    ActorObject shell{};
    shell.actorKind = ActorKind::shell;
    ActorObject rifleman{};
    rifleman.actorKind = ActorKind::rifleman;
    struct Case {
        std::int16_t health;
        std::int16_t faceFrame;
        ActorObject* hurtBy;
        int picture;
    } cases[] = {
        {100, 0, nullptr, 121}, {100, 2, nullptr, 123}, {85, 1, nullptr, 122}, {84, 0, nullptr, 124},
        {1, 0, nullptr, 139},   {1, 2, nullptr, 141},   {0, 0, nullptr, 142},  {0, 1, &rifleman, 142},
        {0, 0, &shell, 144},    {-8, 0, nullptr, 142},
        {250, 0, nullptr, 121}, {50, 9, nullptr, 121 + 9 + 2},  // values a spoilt saved game may hold
    };
    for (const Case& c : cases) {
        progress.health = c.health;
        progress.faceFrame = c.faceFrame;
        lastHurtBy = c.hurtBy;
        EXPECT_EQ(FacePicture(), c.picture) << c.health << " " << c.faceFrame;
        StatusFace();
        EXPECT_EQ(Cell(17, 4), c.picture) << c.health << " " << c.faceFrame;
    }
}

TEST_F(StatusBar, AmmunitionIsThatOfTheWeaponInHand) {
    progress.ammo = 31;
    progress.beltAmmo = 175;
    struct Case {
        int weapon;
        bool plain;
        std::vector<int> digits;
        int picture;
    } cases[] = {
        {handWeapon, false, {110, 110, 111}, 103},  // needs nothing: 0
        {handWeapon, true, {110, 114, 112}, 103},   // plain mode counts bullets
        {pistol, false, {110, 114, 112}, 104},
        {machineGun, false, {110, 114, 112}, 105},
        {gatlingGun, false, {112, 118, 116}, 106},
        {gatlingGun, true, {110, 114, 112}, 106},  // plain mode: it fires bullets
        {-1, false, {110, 114, 112}, 106},         // nothing in hand: the last picture stays
    };
    for (const Case& c : cases) {
        progress.weapon = c.weapon;
        levelPlainMode = c.plain ? 1 : 0;
        StatusWeapon();
        EXPECT_EQ(Digits(26, 3), c.digits) << c.weapon;
        EXPECT_EQ(Cell(32, 8), c.picture) << c.weapon;
    }
}

TEST_F(StatusBar, TheBarIsHiddenDuringAFullScreenGameExceptInTheOverlay) {
    NewViewSize(kFullScreenViewSize);
    gameInProgress = true;
    for (void (*field)() : {StatusFace, StatusGrinningFace, StatusHealth, StatusLives, StatusFloor, StatusAmmo,
                            StatusKeys, StatusWeapon, StatusScore}) {
        field();
    }
    StatusNumber(6, 16, 6, 123);  // a plain number is the caller's to place
    EXPECT_EQ(Cell(17, 4), kUntouched);
    EXPECT_EQ(Cell(21, 16), kUntouched);
    EXPECT_EQ(Cell(32, 8), kUntouched);

    DrawStatusOverlay();
    EXPECT_EQ(Cell(17, 4), 121);
    EXPECT_EQ(Cell(32, 8), 104);
    // Only the bar's inside: 9 pixels off each side, 4 off the top, 3 off
    // the bottom.
    EXPECT_EQ(BufferPixel(9, 204), BarColour(9, 4));
    EXPECT_EQ(BufferPixel(310, 236), BarColour(310, 36));
    EXPECT_EQ(BufferPixel(8, 204), kUntouched);
    EXPECT_EQ(BufferPixel(311, 204), kUntouched);
    EXPECT_EQ(BufferPixel(9, 203), kUntouched);
    EXPECT_EQ(BufferPixel(9, 237), kUntouched);

    FillSurface(drawBuffer, kUntouched);
    gameInProgress = false;  // between games the bar draws at any size
    StatusHealth();
    EXPECT_EQ(Cell(21, 16), 112);
}

TEST_F(StatusBar, AtTwiceTheScaleTheBarAndItsFieldsAreTwiceAsBig) {
    Open(640, 480);
    ASSERT_EQ(scaleFactor, 2u);
    progress.score = 205;
    DrawGameScreen();
    EXPECT_EQ(Digits(6, 6), (std::vector<int>{110, 110, 110, 113, 111, 116}));
    EXPECT_EQ(BufferPixel(16 * 11 + 15, 400 + 32 + 31), 116);  // the last digit's far corner
    EXPECT_EQ(BufferPixel(623, 479), BarColour(311, 39));
}

TEST_F(StatusBar, APictureTooBigForTheBarEndsTheProgram) {
    InstallStatusArt(64);  // digits four times as tall
    progress.floorIndex = 0;
    EXPECT_QUITS(StatusFloor(), "vgagraph.bk6: picture 112 (8x64) does not fit the status bar at 24,216");
}

// The face -----------------------------------------------------------------------------------

TEST_F(StatusBar, TheFaceLooksAnotherWayWhenARandomByteFallsBelowItsTime) {
    // Finds a place in the random table where the first byte passes or fails
    // the test and the second gives the wanted look.
    const auto prime = [](bool turns, std::int32_t timer, int look) {
        for (int i = 0; i < 256; ++i) {
            const int first = randomTable[(i + 1) & 255];
            const int second = randomTable[(i + 2) & 255] >> 6;
            if ((first < timer) == turns && (!turns || second == look)) {
                randomIndex = i;
                return true;
            }
        }
        return false;
    };
    struct Case {
        std::int32_t timerBefore;
        bool turns;
        int drawnLook;  // the second byte's top two bits
        std::int16_t faceFrame;
    } cases[] = {{200, true, 0, 0}, {200, true, 2, 2}, {200, true, 3, 1}, {40, false, 0, 1}};
    for (const Case& c : cases) {
        progress.faceFrame = 1;
        frameTics = 3;
        faceTimer = c.timerBefore - frameTics;
        ASSERT_TRUE(prime(c.turns, c.timerBefore, c.drawnLook));
        AnimateFace();
        EXPECT_EQ(progress.faceFrame, c.faceFrame) << c.drawnLook;
        EXPECT_EQ(faceTimer, c.turns ? 0 : c.timerBefore);
        if (c.turns) {
            EXPECT_EQ(Cell(17, 4), 121 + c.faceFrame);
        }
    }
}

TEST_F(StatusBar, TheGatlingGunMakesTheFaceGrin) {
    ResetStaticList();
    StaticObject* gun = laststatobj++;
    *gun = StaticObject{4, 4, 30, &visibleTiles[4][4], kStaticPickup, 26};
    faceTimer = 70;
    CollectPickup(gun);
    EXPECT_EQ(Cell(17, 4), 143);
    EXPECT_EQ(faceTimer, 0);
    EXPECT_EQ(Cell(32, 8), 106);
    EXPECT_EQ(Digits(26, 3), (std::vector<int>{110, 116, 111}));  // the belt's 50
}

// The view's frame -----------------------------------------------------------------------------

TEST_F(StatusBar, ASmallerViewGetsABorderAndASunkenFrame) {
    // Size 19 on 320 x 240: a 304 x 182 view at (8, 9).
    ASSERT_EQ(viewLeft, 8);
    ASSERT_EQ(viewTop, 9);
    ASSERT_EQ(viewWidth, 304);
    ASSERT_EQ(viewHeight, 182);
    struct Case {
        std::uint8_t border;
    } cases[] = {{127}, {30}};
    for (const Case& c : cases) {
        borderColour = c.border;
        FillSurface(drawBuffer, kUntouched);
        DrawViewFrame();
        EXPECT_EQ(BufferPixel(0, 0), c.border);
        EXPECT_EQ(BufferPixel(319, 199), c.border);
        EXPECT_EQ(BufferPixel(100, 100), 0) << "the view is cleared";
        EXPECT_EQ(BufferPixel(7, 8), 0) << "top-left corner";
        EXPECT_EQ(BufferPixel(100, 8), 0) << "top edge";
        EXPECT_EQ(BufferPixel(7, 100), 0) << "left edge";
        EXPECT_EQ(BufferPixel(312, 8), c.border - 2) << "top-right corner";
        EXPECT_EQ(BufferPixel(312, 100), c.border - 2) << "right edge";
        EXPECT_EQ(BufferPixel(100, 191), c.border - 2) << "bottom edge";
        EXPECT_EQ(BufferPixel(312, 191), c.border - 2) << "bottom-right corner";
        EXPECT_EQ(BufferPixel(7, 191), c.border - 3) << "bottom-left corner";
        EXPECT_EQ(BufferPixel(6, 100), c.border);
        EXPECT_EQ(BufferPixel(313, 192), c.border);
    }
}

TEST_F(StatusBar, TheStatusBarSurroundTakesTheBordersColourWithItsBevel) {
    struct Case {
        std::uint8_t border;
        int x, y;
        int colour;  // kUntouched where the bar picture goes
    } cases[] = {
        // The bar's own colour: only its sides, 8 pixels either side.
        {127, 0, 200, 127}, {127, 7, 239, 127}, {127, 312, 220, 127}, {127, 8, 220, kUntouched},
        {127, 100, 200, kUntouched}, {127, 100, 238, kUntouched},
        // Another colour: the bar's rim too, and its bevel shaded to match.
        {30, 100, 202, 30}, {30, 100, 203, kUntouched}, {30, 7, 220, 30}, {30, 8, 220, kUntouched},
        {30, 100, 239, 30}, {30, 100, 238, 30}, {30, 9, 237, 29}, {30, 105, 237, 29}, {30, 106, 237, 28},
        {30, 266, 237, 28}, {30, 267, 237, 27}, {30, 310, 237, 27}, {30, 311, 203, kUntouched},
        {30, 311, 204, 28}, {30, 311, 223, 28}, {30, 311, 224, 27}, {30, 311, 237, 27}, {30, 310, 236, kUntouched},
        {30, 312, 203, 30},
    };
    for (const Case& c : cases) {
        borderColour = c.border;
        NewViewSize(20);  // the view reaches the bar: no border above it
        FillSurface(drawBuffer, kUntouched);
        DrawViewFrame();
        EXPECT_EQ(BufferPixel(c.x, c.y), c.colour) << int{c.border} << " at " << c.x << "," << c.y;
    }
}

TEST_F(StatusBar, TheSidesAloneLeaveTheViewAndTheBarAsTheyAre) {
    struct Case {
        int size;
        bool border;
    } cases[] = {{19, true}, {5, true}, {20, false}, {21, false}};
    for (const Case& c : cases) {
        NewViewSize(c.size);
        FillSurface(drawBuffer, kUntouched);
        DrawViewFrameSides();
        EXPECT_EQ(BufferPixel(viewLeft + viewWidth / 2, viewTop + viewHeight / 2), kUntouched) << c.size;
        EXPECT_EQ(BufferPixel(0, 239), kUntouched) << c.size;
        EXPECT_EQ(BufferPixel(0, 0), c.border ? kDefaultBorderColour : kUntouched) << c.size;
        if (c.border) {
            EXPECT_EQ(BufferPixel(viewLeft - 1, viewTop + viewHeight), kDefaultBorderColour - 3) << c.size;
        }
    }
}

// The frame ----------------------------------------------------------------------------------

// The 3D view's frame over the render fixture's walls, with the status art.
class FrameOverlay : public rendertest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        InstallStatusArt();
        ResetActorPool();
        ResetStaticList();
        playerObject->posX = playerObject->posY = TileCentre(10);
        playerObject->tileX = playerObject->tileY = 10;
        gameInProgress = true;
        borderColour = kDefaultBorderColour;
    }
    void TearDown() override {
        keyDown[SDLK_TAB] = false;
        gameInProgress = false;
        ViewTest::TearDown();
    }
};

TEST_F(FrameOverlay, TabShowsTheBarOverAFullScreenViewWhileAWeaponIsInHand) {
    struct Case {
        int size;
        bool tab;
        int weapon;
        bool overlay;
    } cases[] = {
        {21, true, pistol, true},
        {21, false, pistol, false},
        {21, true, -1, false},  // the death sequence took the weapon
        {19, true, pistol, false},
    };
    for (const Case& c : cases) {
        NewViewSize(c.size);
        FillSurface(drawBuffer, kUntouched);
        keyDown[SDLK_TAB] = c.tab;
        progress.weapon = c.weapon;
        progress.health = 100;
        DrawView();
        EXPECT_EQ(BufferPixel(17 * 8, 204) == 121, c.overlay) << c.size << " " << c.tab << " " << c.weapon;
    }
}

TEST_F(FrameOverlay, TheMessageLineRedrawsTheBorderOfASmallView) {
    NewViewSize(15);
    FillSurface(drawBuffer, kUntouched);
    messageTics = 0;
    DrawView();
    EXPECT_EQ(BufferPixel(0, 0), kUntouched);
    ShowViewMessage("x");
    InstallBlockFont(1, 8, 4);
    DrawView();
    EXPECT_EQ(BufferPixel(0, 0), kDefaultBorderColour);
    EXPECT_EQ(BufferPixel(viewLeft - 1, viewTop + viewHeight), kDefaultBorderColour - 3);
}

}  // namespace
