// Floor pickups: every kind's condition, cap and effect, treasure counting,
// weapon upgrades and the weapon put back in hand, and the hint books with
// their hint files (which line, what the box can hold, a file that is not
// there).
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>

#include "base/clock.h"
#include "data/data_dir.h"
#include "data/graphicsfile.h"
#include "data/pagefile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "platform/input.h"
#include "render/view.h"
#include "support/graphics_fixture.h"
#include "support/program.h"
#include "support/screen.h"
#include "ui/text.h"
#include "world/level_fixture.h"
#include "world/pickups.h"
#include "world/weapons.h"
#include "world/world.h"

namespace {

// What the player holds before and after a pickup.
struct Holdings {
    // The defaults are the starting state of the pickup cases, so each case spells out just what
    // differs. A new field also has to be added to Held, to Hold and to the comparisons in
    // EachKind.
    std::int16_t health = 100;
    std::int16_t ammo = 8;
    std::int16_t beltAmmo = 0;
    std::int16_t lives = 3;
    std::int32_t bestWeapon = pistol;
    std::int32_t weapon = pistol;
    std::int32_t chosenWeapon = pistol;
    std::int32_t score = 0;
    std::uint16_t keys = 0;
    std::int16_t treasureFound = 0;
};

// Filled by position, so the order has to match the fields of Holdings. Several neighbours share a
// type, and the compiler would accept them swapped.
Holdings Held() {
    return {progress.health, progress.ammo,       progress.beltAmmo,     progress.lives, progress.bestWeapon,
            progress.weapon, progress.chosenWeapon, progress.score, progress.keys, progress.treasureFound};
}

// Writes the fields straight into progress, so setting up a case causes no flash, message or extra
// life of its own.
void Hold(const Holdings& h) {
    progress.health = h.health;
    progress.ammo = h.ammo;
    progress.beltAmmo = h.beltAmmo;
    progress.lives = h.lives;
    progress.bestWeapon = h.bestWeapon;
    progress.weapon = h.weapon;
    progress.chosenWeapon = h.chosenWeapon;
    progress.score = h.score;
    progress.keys = h.keys;
    progress.treasureFound = h.treasureFound;
}

class Pickups : public worldtest::LevelTest {
protected:
    // The base SetUp replaces the whole of progress, so the values set here have to follow it. The
    // flashes, the plain mode and the static list are globals that would otherwise carry over from
    // the test before.
    void SetUp() override {
        LevelTest::SetUp();
        progress.nextExtraLife = 40000;
        progress.difficulty = 2;
        levelPlainMode = 0;
        ResetFlashes();
        ResetStaticList();
    }
    // Appends to the level's static list and hands back the entry itself, so a test can look at it
    // after the pickup. Sprite 30 means the item is still there; taking it sets the sprite to -1.
    // The default tile (5, 5) is also where the hint book tests draw their area.
    static StaticObject* ItemOfKind(int kind, int x = 5, int y = 5) {
        StaticObject* item = laststatobj++;
        *item = StaticObject{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 30, &visibleTiles[x][y],
                             kStaticPickup, static_cast<std::uint8_t>(kind)};
        return item;
    }
};

struct PickupCase {
    const char* name;
    // Goes into the item as it is. Kinds 5 to 8 are the keys, each with its own bit: kind 5 sets 1
    // and kind 8 sets 8, so the fourth key on top of the first gives 9.
    int kind;
    Holdings before;
    // Changes what the gatling gun brings: 50 belt shots normally, but 6 ordinary bullets in plain
    // mode, taking 8 to 14.
    bool plainMode;
    bool taken;
    // Equal to before when the item is refused. Amounts stop at their caps: 90 health and a medkit
    // give 100, 95 bullets and a clip of 8 give 99, a belt of 190 and 15 shots give 200, and a
    // tenth life is not added.
    Holdings after;
    // Tells the nominal amount even where a cap cut it short; empty when nothing is shown.
    const char* message;
};

class EachKind : public Pickups, public ::testing::WithParamInterface<PickupCase> {};

// Each case compares everything in Holdings, not just the value it is about, so a pickup that
// changes something else on the side fails as well.
TEST_P(EachKind, GivesWhatItHoldsOrStaysWhereItLies) {
    const PickupCase& c = GetParam();
    Hold(c.before);
    levelPlainMode = c.plainMode ? 1 : 0;
    StaticObject* item = ItemOfKind(c.kind);

    CollectPickup(item);
    const Holdings after = Held();
    EXPECT_EQ(after.health, c.after.health);
    EXPECT_EQ(after.ammo, c.after.ammo);
    EXPECT_EQ(after.beltAmmo, c.after.beltAmmo);
    EXPECT_EQ(after.lives, c.after.lives);
    EXPECT_EQ(after.bestWeapon, c.after.bestWeapon);
    EXPECT_EQ(after.weapon, c.after.weapon);
    EXPECT_EQ(after.chosenWeapon, c.after.chosenWeapon);
    EXPECT_EQ(after.score, c.after.score);
    EXPECT_EQ(after.keys, c.after.keys);
    EXPECT_EQ(after.treasureFound, c.after.treasureFound);
    // The sprite number tells taken from refused. It cannot be worked out from the holdings,
    // because a kind without a rule is taken and changes nothing.
    EXPECT_EQ(item->spriteNum, c.taken ? -1 : 30);
    EXPECT_EQ(bonusFlash, c.taken ? kPickupFlashTics : 0);
    EXPECT_STREQ(progress.messageText, c.message);
    EXPECT_EQ(messageTics, c.message[0] != '\0' ? kMessageShowTics : 0);
}

// Takes the holdings by value, so kStart itself is never changed. The lambdas capture nothing and
// therefore convert to the plain function pointer.
Holdings With(Holdings h, void (*change)(Holdings&)) {
    change(h);
    return h;
}

// 100 health, 8 bullets and the pistol. The case of the next life starts from 39500 points: 1000
// more make 40500, which passes the mark of 40000 set in SetUp and raises the lives from 3 to 4.
const Holdings kStart{};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pickups, EachKind, ::testing::Values(
    PickupCase{"MedkitRefusedAtFullHealth", 4, kStart, false, false, kStart, ""},
    PickupCase{"MedkitAt90GivesFull", 4, With(kStart, [](Holdings& h) { h.health = 90; }), false, true,
               kStart, "25 health restored by medkit."},
    PickupCase{"MedkitAt50", 4, With(kStart, [](Holdings& h) { h.health = 50; }), false, true,
               With(kStart, [](Holdings& h) { h.health = 75; }), "25 health restored by medkit."},
    PickupCase{"GibsRefusedAbove10", 2, With(kStart, [](Holdings& h) { h.health = 11; }), false, false,
               With(kStart, [](Holdings& h) { h.health = 11; }), ""},
    PickupCase{"GibsAt10", 2, With(kStart, [](Holdings& h) { h.health = 10; }), false, true,
               With(kStart, [](Holdings& h) { h.health = 11; }), "GIBS!!!!!!!!!!!!!"},
    PickupCase{"DogScrapsUpToTheCap", 3, With(kStart, [](Holdings& h) { h.health = 98; }), false, true,
               kStart, "Dog scraps: 4 health points."},
    PickupCase{"Dinner", 27, With(kStart, [](Holdings& h) { h.health = 60; }), false, true,
               With(kStart, [](Holdings& h) { h.health = 70; }), "Dinner: 10 health points."},
    PickupCase{"DinnerRefusedAtFullHealth", 27, kStart, false, false, kStart, ""},
    PickupCase{"FirstKey", 5, kStart, false, true, With(kStart, [](Holdings& h) { h.keys = 1; }),
               "Key to locked door obtained."},
    PickupCase{"FourthKey", 8, With(kStart, [](Holdings& h) { h.keys = 1; }), false, true,
               With(kStart, [](Holdings& h) { h.keys = 9; }), "Key to locked door obtained."},
    PickupCase{"Cross", 9, kStart, false, true,
               With(kStart, [](Holdings& h) { h.score = 100; h.treasureFound = 1; }), "Cross: 100 points."},
    PickupCase{"Crown", 12, With(kStart, [](Holdings& h) { h.treasureFound = 4; }), false, true,
               With(kStart, [](Holdings& h) { h.score = 5000; h.treasureFound = 5; }), "Crown: 5000 points!"},
    PickupCase{"EighthTreasure", 20, kStart, false, true,
               With(kStart, [](Holdings& h) { h.score = 3200; h.treasureFound = 1; }), "Treasure 8: 3200 points."},
    PickupCase{"TreasurePastTheNextLife", 11, With(kStart, [](Holdings& h) { h.score = 39500; }), false, true,
               With(kStart, [](Holdings& h) { h.score = 40500; h.lives = 4; h.treasureFound = 1; }),
               "Chest of jewels: 1000 points."},
    PickupCase{"ClipUpToTheCap", 22, With(kStart, [](Holdings& h) { h.ammo = 95; }), false, true,
               With(kStart, [](Holdings& h) { h.ammo = 99; }), "Unused clip: 8 bullets."},
    PickupCase{"ClipRefusedWhenFull", 22, With(kStart, [](Holdings& h) { h.ammo = 99; }), false, false,
               With(kStart, [](Holdings& h) { h.ammo = 99; }), ""},
    PickupCase{"UsedClip", 23, kStart, false, true, With(kStart, [](Holdings& h) { h.ammo = 12; }),
               "Used clip: 4 bullets."},
    PickupCase{"AmmoBox", 29, With(kStart, [](Holdings& h) { h.ammo = 80; }), false, true,
               With(kStart, [](Holdings& h) { h.ammo = 99; }), "Ammo Box: 25 bullets."},
    PickupCase{"BeltUpToTheCap", 24, With(kStart, [](Holdings& h) { h.beltAmmo = 190; }), false, true,
               With(kStart, [](Holdings& h) { h.beltAmmo = 200; }), "Bullet belt: 15 Gatling gun shots."},
    PickupCase{"BeltRefusedWhenFull", 24, With(kStart, [](Holdings& h) { h.beltAmmo = 200; }), false, false,
               With(kStart, [](Holdings& h) { h.beltAmmo = 200; }), ""},
    PickupCase{"MachineGunUpgrades", 25, kStart, false, true,
               With(kStart, [](Holdings& h) { h.ammo = 14; h.bestWeapon = h.weapon = h.chosenWeapon = machineGun; }),
               "Machine gun acquired."},
    PickupCase{"MachineGunWithTheGatlingGunOnlyGivesBullets", 25,
               With(kStart, [](Holdings& h) { h.beltAmmo = 10; h.bestWeapon = h.weapon = h.chosenWeapon = gatlingGun; }),
               false, true,
               With(kStart, [](Holdings& h) { h.ammo = 14; h.beltAmmo = 10; h.bestWeapon = h.weapon = h.chosenWeapon = gatlingGun; }),
               "Machine gun acquired."},
    PickupCase{"GatlingGunUpgradesWithItsBelt", 26, kStart, false, true,
               With(kStart, [](Holdings& h) { h.beltAmmo = 50; h.bestWeapon = h.weapon = h.chosenWeapon = gatlingGun; }),
               "NOW we're cookin'!"},
    PickupCase{"GatlingGunInPlainModeGivesBullets", 26, kStart, true, true,
               With(kStart, [](Holdings& h) { h.ammo = 14; h.bestWeapon = h.weapon = h.chosenWeapon = gatlingGun; }),
               "NOW we're cookin'!"},
    PickupCase{"OneUp", 28, With(kStart, [](Holdings& h) { h.health = 30; h.beltAmmo = 150; }), false, true,
               With(kStart, [](Holdings& h) { h.ammo = 33; h.beltAmmo = 200; h.lives = 4; h.treasureFound = 1; }),
               "1-up obtained!"},
    PickupCase{"OneUpWithNineLives", 28, With(kStart, [](Holdings& h) { h.lives = 9; h.ammo = 90; }), false, true,
               With(kStart, [](Holdings& h) { h.lives = 9; h.ammo = 99; h.beltAmmo = 75; h.treasureFound = 1; }),
               "1-up obtained!"},
    PickupCase{"BulletsPutTheChosenWeaponBackInHand", 22,
               With(kStart, [](Holdings& h) { h.ammo = 0; h.weapon = handWeapon; }), false, true,
               With(kStart, [](Holdings& h) { h.ammo = 8; }), "Unused clip: 8 bullets."},
    PickupCase{"AKindWithoutARuleIsJustTaken", 30, kStart, false, true, kStart, ""},
    PickupCase{"ADecorationMarkedAsPickupIsJustTaken", 0, kStart, false, true, kStart, ""}
), [](const ::testing::TestParamInfo<PickupCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(Pickups, AmmunitionDuringAnAttackLeavesTheWeaponToTheAttacksEnd) {
    // Out of bullets with the hand weapon out, while the pistol is still the chosen weapon.
    // Without a running attack the same clip puts the pistol back in hand.
    Hold(With(kStart, [](Holdings& h) { h.ammo = 0; h.weapon = handWeapon; }));
    progress.attackFrame = 2;
    CollectPickup(ItemOfKind(22));
    EXPECT_EQ(progress.ammo, 8);
    EXPECT_EQ(progress.weapon, handWeapon);
}

// Hint books -------------------------------------------------------------------------------

TEST(HintFile, LinesAreCountedFromZeroAndCutAt99Characters) {
    const std::string longLine(150, 'x');
    const std::string text = "zero\none\r\ntwo\n\n" + longLine + "\nlast";
    // HintLine gets raw bytes and a size, as from a file in memory, so it has to stop at the size
    // and not at a terminator.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<std::int32_t>(text.size());
    struct Case {
        // Any number has to be survived: the list includes one just past the end, one far past it
        // and a negative one.
        std::int32_t index;
        bool found;
        std::string line;
    } cases[] = {
        {0, true, "zero"}, {1, true, "one"}, {2, true, "two"}, {3, true, ""},
        {4, true, std::string(99, 'x')}, {5, true, "last"}, {6, false, ""}, {-1, false, ""}, {1000, false, ""},
    };
    for (const Case& c : cases) {
        char line[kHintCharacters + 1] = "untouched";
        EXPECT_EQ(HintLine(bytes, size, c.index, line), c.found) << c.index;
        // The text is compared only for lines that were found; nothing is asked of the buffer
        // otherwise.
        if (c.found) {
            EXPECT_EQ(std::string(line), c.line) << c.index;
        }
    }
    char line[kHintCharacters + 1];
    // Index 1 would begin at offset 2, which is already the size, so there is no line to return.
    const std::string endsWithNewline = "a\n";
    EXPECT_FALSE(HintLine(reinterpret_cast<const std::uint8_t*>(endsWithNewline.data()), 2, 1, line))
        << "nothing follows the last newline";
}

class HintBox : public ::testing::Test {
protected:
    // FitToMessageBox measures text in the current font, so the font has to be installed and
    // selected before a test calls it.
    void SetUp() override {
        OpenTestScreen(320, 240);
        ResetGraphics();
        // 6 pixels a character, 10 a line: 50 characters and 19 lines fit.
        InstallBlockFont(2, 10, 6);
        fontNumber = 1;
    }
};

TEST_F(HintBox, LongLinesBreakBetweenWordsAndTheBoxKeepsToTheScreen) {
    // With the five characters before it the word makes 54, over the limit of 50, so the line
    // breaks at the space. The word, a space and the last two letters make 52, which forces a
    // second break.
    const std::string word49(49, 'w');
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    } cases[] = {
        {"lines broken at tildes", "Look~behind~the wall.", "Look\nbehind\nthe wall."},
        {"a line that fits", std::string(50, 'a'), std::string(50, 'a')},
        {"broken at the last space that fits", "aaaa " + word49 + " bb", "aaaa\n" + word49 + "\nbb"},
        {"a word too long for a line", std::string(70, 'z'), std::string(50, 'z') + "\n" + std::string(20, 'z')},
        {"more lines than the screen holds", std::string(30, '~') + "x", std::string(18, '\n')},
        {"an empty hint", "", ""},
    };
    for (const Case& c : cases) {
        char shown[256];
        FitToMessageBox(c.text.c_str(), shown, sizeof shown);
        EXPECT_EQ(std::string(shown), c.shown) << c.what;
        // Measures the result itself, apart from the expected text, so the limits of the box hold
        // for each case whatever was written down for it.
        int lines = 1, widest = 0, width = 0;
        for (const char* p = shown;; ++p) {
            // The terminator ends a line just as a newline does, so the last line is measured
            // before the loop stops.
            if (*p == '\n' || *p == '\0') {
                widest = std::max(widest, width);
                width = 0;
                if (*p == '\0') break;
                ++lines;
            } else {
                width += 6;
            }
        }
        // 50 characters * 6 pixels = 300. The case of 50 letters fills this exactly.
        EXPECT_LE(widest, 300) << c.what;
        // 19 lines * 10 pixels = 190. Thirty tildes would make 31 lines; the 18 newlines that are
        // kept give 19.
        EXPECT_LE(lines * 10, 190) << c.what;
    }
}

// A hint book picked up on a level: the hint file in a directory of its
// own, the message box's font, the screen to show it on.
class HintBooks : public Pickups {
protected:
    void SetUp() override {
        Pickups::SetUp();
        OpenTestScreen(320, 240);
        NewViewSize(19);
        ResetGraphics();
        InstallBlockFont(2, 10, 6);
        // Becomes the ending of the hint file's name, so the names written by the tests have to
        // use it too.
        std::strcpy(dataExtension, "bk6");
        // The count of slept time runs on between tests, and these tests compare it with exact
        // values.
        ResetSleptMilliseconds();
        demoPlayback = true;  // a hint then stays up for a set time
        // The book lies on a tile of area 3.
        DrawWalls({"dddd"}, 4, 5);
    }
    // The joystick function refers to local variables of the test that set it, so it has to be
    // removed before another test looks at the buttons. The working directory is put back only if
    // Enter changed it.
    void TearDown() override {
        demoPlayback = false;
        IN_UseTestJoystick(nullptr);
        if (entered_) {
            EXPECT_EQ(chdir(saved_), 0);
        }
    }
    // The game opens the hint file in the working directory.
    void Enter() {
        // The old directory is saved before the change, and entered_ is set only when both calls
        // worked, so TearDown never tries to return to an empty path.
        ASSERT_NE(getcwd(saved_, sizeof saved_), nullptr);
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        entered_ = true;
    }
    // The file is written before the directory is entered; both have to be done before the book is
    // collected.
    void WriteHints(const std::string& name, const std::string& text) {
        dir_.Write(name, text);
        Enter();
    }
    // Counts the pixels of colour 29 in the top 200 rows as a sign that the box was drawn. A test
    // that expects none fills the buffer with 0 first.
    static int BoxPixels() {
        int count = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) count += BufferPixel(x, y) == 29 ? 1 : 0;
        }
        return count;
    }
    ScratchDir dir_;
    char saved_[PATH_MAX] = "";
    bool entered_ = false;
};

TEST_F(HintBooks, ABookShowsTheLineOfItsAreaAndFloorAndGivesPoints) {
    std::string text;
    // Line n has n + 1 characters, so the width of the box gives away which line was chosen.
    for (int line = 0; line < 20; ++line) text += std::string(line + 1, 'h') + "\n";  // each its own width
    // Episodes count from 0 in progress but from 1 in the file name, so episode 2 reads hintep3.
    progress.episode = 2;
    progress.floorIndex = 1;
    WriteHints("hintep3.bk6", text);
    FillSurface(drawBuffer, 0);

    StaticObject* book = ItemOfKind(21);
    CollectPickup(book);
    EXPECT_EQ(book->spriteNum, -1);
    EXPECT_EQ(progress.score, 500);
    EXPECT_EQ(progress.treasureFound, 1);
    EXPECT_EQ(bonusFlash, 0) << "the hint box is shown instead of a flash";
    EXPECT_GT(BoxPixels(), 0);
    // The wait is a sleep of fixed length here, so no key has to be supplied.
    EXPECT_EQ(SleptMilliseconds(), 1680u) << "a demo goes on after a moment";
    EXPECT_EQ(graphicsChunks[2], nullptr) << "the font is released";

    // The box's light top edge spans line 13 (area 3 + 10 x floor 1) in the
    // font, with room for a cursor and the frame, up to its dark corner.
    int edge = 0;
    for (int y = 0; y < 200; ++y) {
        int run = 0;
        // Adds up the light pixels of a whole row; the row with the most is taken to be the top
        // edge.
        for (int x = 0; x < 320; ++x) run += BufferPixel(x, y) == 43 ? 1 : 0;
        edge = std::max(edge, run);
    }
    EXPECT_EQ(edge, 6 * 14 + 10 + 10 - 1);
}

TEST_F(HintBooks, AHintTooLongForTheScreenStillShows) {
    progress.floorIndex = 0;
    WriteHints("hintep1.bk6", "0\n1\n2\n" + std::string(99, 'M') + "\n");
    CollectPickup(ItemOfKind(21));
    EXPECT_GT(BoxPixels(), 0);
}

TEST_F(HintBooks, ABookWhoseLineTheFileLacksShowsNothing) {
    WriteHints("hintep1.bk6", "only line 0\n");
    FillSurface(drawBuffer, 0);
    StaticObject* book = ItemOfKind(21);
    CollectPickup(book);
    EXPECT_EQ(book->spriteNum, -1);
    EXPECT_EQ(progress.score, 500);
    EXPECT_EQ(BoxPixels(), 0);
    EXPECT_EQ(SleptMilliseconds(), 0u);
}

TEST_F(HintBooks, WithoutTheHintFileTheProgramEnds) {
    // Enters the directory without writing a file, so the hint file is certain to be absent.
    Enter();
    EXPECT_QUITS(CollectPickup(ItemOfKind(21)), "Can't open hintep1.bk6!\n");
}

TEST_F(HintBooks, OutsideADemoTheHintWaitsForAKey) {
    WriteHints("hintep1.bk6", "0\n1\n2\nPress on.\n");
    // SetUp turned demo playback on, and with it the hint would go away by itself.
    demoPlayback = false;
    // A key pressed and let go once the wait has begun (the second look at
    // the buttons is the wait's first test).
    int reads = 0;
    bool boxShownFirst = false;
    // CollectPickup does not return until the wait is over, so the test can only act from inside
    // it. The joystick function is called during the wait and serves as the way in.
    IN_UseTestJoystick([&] {
        // Compares with exactly 2, so the key is pressed and released once however often the
        // buttons are read afterwards.
        if (++reads == 2) {
            // Looked at before the key is sent, which shows that the box was already up while the
            // game waited.
            boxShownFirst = BoxPixels() > 0;
            PushKey(SDLK_SPACE, true);
            PushKey(SDLK_SPACE, false);
        }
        return TestJoystickState{};
    });
    CollectPickup(ItemOfKind(21));
    EXPECT_GE(reads, 2);
    EXPECT_TRUE(boxShownFirst);
    // No sleep at all was counted, so it was the key and not a set time that ended the wait.
    EXPECT_EQ(SleptMilliseconds(), 0u);
}

}  // namespace
