// The menu engine: moving the cursor (wrapping, disabled items, letters),
// choosing and backing out, the cursor start rule; the control reader (keys
// and the enabled joystick); the message boxes: the box's place and frame,
// and Confirm's answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "support/graphics_fixture.h"
#include "support/screen.h"
#include "ui/controlpanel_fixture.h"
#include "ui/menu.h"
#include "ui/text.h"

namespace {

// Common ground for the menu, control reader and message box tests: no keys held, the joystick
// off, and a 320 by 200 screen, so buffer positions equal art positions. Tests install the fonts
// and pictures they draw with.
class Menu : public ::testing::Test {
protected:
    void SetUp() override {
        OpenTestScreen(320, 200);
        ResetGraphics();
        // Pumping comes before the reset: events still queued from an earlier test are taken in
        // first and then wiped, instead of arriving as held keys in this one.
        IN_PumpEvents();
        IN_ResetKeys();
        useJoystick = false;
    }
    // Undoes the global hooks a test may have set. ConfirmAnswer's joystick lambda refers to a
    // local of the test body, which is gone by now, so the lambda is removed before events are
    // pumped again.
    void TearDown() override {
        useJoystick = false;
        IN_UseTestJoystick(nullptr);
        SetMenuInputObserver(nullptr);
        ResetMenuState();
        IN_PumpEvents();
        IN_ResetKeys();
    }
};

// Menus ----------------------------------------------------------------------------------

struct NavigationCase {
    const char* name;
    // An active value of 0 is a disabled item the cursor passes over; 1, 2 and 3 can all be landed
    // on and differ in colour.
    std::vector<std::pair<std::int16_t, const char*>> items;  // active, text
    int start;                                                 // the cursor
    std::vector<panel::Tap> taps;                              // ending in a choice or a back-out
    int chosen;                                                // HandleMenu's result
    // Backing out keeps the moves made: EscapeBacksOut goes from 1 to 2, returns -1 and leaves the
    // cursor at 2.
    int cursor;                                                // where the cursor stays
};

constexpr panel::Tap kUp{SDLK_UP}, kDown{SDLK_DOWN}, kEnter{SDLK_RETURN}, kEsc{SDLK_ESCAPE};
const std::vector<std::pair<std::int16_t, const char*>> kThree = {{1, "Alpha"}, {1, "Bravo"}, {1, "Charlie"}};

// Arrow moves step over disabled items and wrap at both ends: UpSkipsDisabledAndWraps goes from 1
// past 0, round to 4, also disabled, and stops at 3. A letter looks below the cursor first and
// then from the top, so with Bat, Cat, Bit and the cursor on Bit, b gives item 0. Where no other
// item matches, the cursor stays.
const NavigationCase kNavigationCases[] = {
    {"DownMoves", kThree, 0, {kDown, kEnter}, 1, 1},
    {"DownWrapsToTheTop", kThree, 2, {kDown, kEnter}, 0, 0},
    {"UpWrapsToTheBottom", kThree, 0, {kUp, kEnter}, 2, 2},
    {"DownSkipsDisabled", {{1, "A"}, {0, "B"}, {0, ""}, {1, "D"}}, 0, {kDown, kEnter}, 3, 3},
    {"UpSkipsDisabledAndWraps", {{0, "A"}, {1, "B"}, {0, "C"}, {1, "D"}, {0, "E"}}, 1, {kUp, kEnter}, 3, 3},
    {"UnavailableItemsCanBeLandedOn", {{1, "A"}, {3, "B"}}, 0, {kDown, kEnter}, 1, 1},
    {"HighlightedItemsToo", {{1, "A"}, {2, "B"}}, 1, {kUp, kUp, kEnter}, 1, 1},
    {"LetterJumps", kThree, 0, {{SDLK_c}, kEnter}, 2, 2},
    {"CapitalLetterJumps", kThree, 0, {{SDLK_b, true}, kEnter}, 1, 1},
    {"LetterNobodyStartsWithStays", kThree, 1, {{SDLK_z}, kEnter}, 1, 1},
    {"OwnLetterOnlyStays", kThree, 1, {{SDLK_b}, kEnter}, 1, 1},
    {"LetterWrapsPastTheEnd", {{1, "Bat"}, {1, "Cat"}, {1, "Bit"}}, 2, {{SDLK_b}, kEnter}, 0, 0},
    {"LetterSkipsDisabledItems", {{1, "Go"}, {0, "Back"}, {1, "Bye"}}, 0, {{SDLK_b}, kEnter}, 2, 2},
    {"SpaceChoosesToo", kThree, 2, {{SDLK_SPACE}}, 2, 2},
    {"EscapeBacksOut", kThree, 1, {kDown, kEsc}, -1, 2},
};

class MenuNavigation : public Menu, public ::testing::WithParamInterface<NavigationCase> {};

// Stands at namespace scope so that the item routine's lambda can write it without a capture. Its
// idle value, -1, equals HandleMenu's back-out result, so one comparison covers both outcomes.
int routineRanWith = -1;

TEST_P(MenuNavigation, MovesAndChooses) {
    const NavigationCase& c = GetParam();
    InstallBlockFont(2, 8, 4);
    // Chunks 23 and 24 are the two frames of the cursor, 24 by 16 pixels, each in a colour of its
    // own so that the buffer shows which one was drawn last.
    InstallPlainPicture(23, 24, 16, 200);
    InstallPlainPicture(24, 24, 16, 201);
    fontNumber = 1;
    std::vector<MenuItem> items;
    for (const auto& [active, text] : c.items) {
        MenuItem item{active, "", [](int which) { routineRanWith = which; }};
        std::snprintf(item.text, sizeof item.text, "%s", text);
        items.push_back(item);
    }
    // Position, item count, cursor and indent: the texts start at x 76 + 24 = 100, clear of the
    // cursor picture at 72 to 95.
    MenuPlacement placement{76, 55, static_cast<std::int16_t>(items.size()), static_cast<std::int16_t>(c.start), 24};
    auto script = std::make_shared<panel::KeyScript>(c.taps);
    SetMenuInputObserver([script] { script->Read(); });
    routineRanWith = -1;
    DrawMenu(&placement, items.data());
    EXPECT_EQ(HandleMenu(&placement, items.data(), nullptr), c.chosen);
    EXPECT_TRUE(script->Finished());
    EXPECT_EQ(placement.cursor, c.cursor);
    EXPECT_EQ(routineRanWith, c.chosen);  // the chosen item's routine ran; none on backing out
    // The cursor picture, lit or in its blink frame, stands at the item (x
    // rounded down to 72).
    const std::uint8_t cursor = BufferPixel(72, 55 - 2 + 13 * c.cursor);
    // Items are 13 rows apart and the picture starts 2 rows above its item, so for item 1 the
    // pixel read is at row 55 - 2 + 13 = 66. Either frame may be showing when the menu ends.
    EXPECT_TRUE(cursor == 200 || cursor == 201) << int{cursor};
    // Where it was, nothing of it is left: the erase bar starts at the
    // picture's own left edge.
    if (c.cursor != c.start) {
        // Row 8 of the old place is used because no neighbouring cursor picture covers it: 16 rows
        // at a spacing of 13 reach down to row 2 from the item above, and start at row 13 from the
        // item below.
        for (int x = 72; x < 96; ++x) EXPECT_EQ(BufferPixel(x, 55 - 2 + 13 * c.start + 8), 45) << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuNavigation, ::testing::ValuesIn(kNavigationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, TheCursorStartsOnTheFirstEnabledItemWhenUnset) {
    InstallBlockFont(2, 8, 4);
    fontNumber = 1;
    // -1 stands for unset. The third case shows that the search begins at the top: from the
    // disabled item 1 the cursor goes to 0, not on to 2.
    struct { std::vector<std::int16_t> active; int cursor; int expected; } cases[] = {
        {{0, 0, 1, 1}, -1, 2},
        {{1, 1}, -1, 0},
        {{1, 0, 1}, 1, 0},  // a cursor on a disabled item moves too
        {{1, 1, 1}, 2, 2},
    };
    for (const auto& c : cases) {
        std::vector<MenuItem> items;
        for (std::int16_t active : c.active) items.push_back(MenuItem{active, "X", nullptr});
        MenuPlacement placement{10, 20, static_cast<std::int16_t>(items.size()), static_cast<std::int16_t>(c.cursor), 0};
        DrawMenu(&placement, items.data());
        EXPECT_EQ(placement.cursor, c.expected);
    }
}

TEST_F(Menu, ItemsPrintInTheColoursOfTheirState) {
    InstallBlockFont(2, 8, 4);
    fontNumber = 1;
    FillSurface(drawBuffer, 45);
    // Items 1 and 4 have the same active value, so their different colours, 29 and 22, come from
    // the cursor alone.
    MenuItem items[5] = {{0, "X", nullptr}, {1, "X", nullptr}, {2, "X", nullptr}, {3, "X", nullptr}, {1, "X", nullptr}};
    MenuPlacement placement{10, 20, 5, 4, 6};
    DrawMenu(&placement, items);
    const int expected[5] = {43, 29, 74, 107, 22};  // the last under the cursor
    for (int i = 0; i < 5; ++i) EXPECT_EQ(BufferPixel(16, 20 + 13 * i), expected[i]) << i;
}

// Control reader ---------------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::vector<int> keys;
    TestJoystickState joystick;  // used when the joystick is enabled
    bool joystickEnabled;
    std::int32_t direction;
    bool b0, b1, b2, b3;
};

// The joystick counts as moved only beyond 60 * 256 = 15360 either way; 61 * 256 does move. Within
// that range the held keys decide, beyond it the stick does, even against a held Up. Bits 0 to 3
// of the buttons give button0 to button3.
const ReadCase kReadCases[] = {
    {"Nothing", {}, {}, false, menuStill, false, false, false, false},
    {"UpKey", {SDLK_UP}, {}, false, menuUp, false, false, false, false},
    {"RightKey", {SDLK_RIGHT}, {}, false, menuRight, false, false, false, false},
    {"DownKey", {SDLK_DOWN}, {}, false, menuDown, false, false, false, false},
    {"LeftKey", {SDLK_LEFT}, {}, false, menuLeft, false, false, false, false},
    {"DiagonalUpCountsAsUp", {SDLK_PAGEUP}, {}, false, menuUp, false, false, false, false},
    {"DiagonalDownCountsAsDown", {SDLK_END}, {}, false, menuDown, false, false, false, false},
    {"CtrlAndAlt", {SDLK_LCTRL, SDLK_LALT}, {}, false, menuStill, true, true, false, false},
    {"JoystickIgnoredWhenDisabled", {}, {0xF, 0, -20000}, false, menuStill, false, false, false, false},
    {"JoystickButtons", {}, {1 | 8, 0, 0}, true, menuStill, true, false, false, true},
    {"JoystickButtonsTwoAndThree", {}, {2 | 4, 0, 0}, true, menuStill, false, true, true, false},
    {"JoystickUp", {}, {0, 0, -61 * 256}, true, menuUp, false, false, false, false},
    {"JoystickWithinItsDeadZone", {SDLK_LEFT}, {0, 60 * 256, -60 * 256}, true, menuLeft, false, false, false, false},
    {"JoystickRightOverridesTheKeys", {SDLK_UP}, {0, 61 * 256, 0}, true, menuRight, false, false, false, false},
};

class MenuInputRead : public Menu, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(MenuInputRead, GivesDirectionAndButtons) {
    const ReadCase& c = GetParam();
    const TestJoystickState state = c.joystick;
    IN_UseTestJoystick([state] { return state; });
    useJoystick = c.joystickEnabled;
    for (int key : c.keys) PushKey(key, true);
    MenuInput input;
    ReadMenuInput(&input);
    EXPECT_EQ(input.direction, c.direction);
    EXPECT_EQ(input.button0, c.b0);
    EXPECT_EQ(input.button1, c.b1);
    EXPECT_EQ(input.button2, c.b2);
    EXPECT_EQ(input.button3, c.b3);
}

INSTANTIATE_TEST_SUITE_P(KeysAndJoystick, MenuInputRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Message boxes -----------------------------------------------------------------------

// Font 1, three rows: "A" 2 wide, "B" 3 wide.
void InstallMessageFont() {
    InstallFont(2, 3, {{'A', {"#.", "##", "#."}}, {'B', {"###", "#.#", "###"}}, {'_', {"...", "...", "###"}}});
}

TEST_F(Menu, MessageCentresAFramedBoxAndPrintsInFontOne) {
    InstallMessageFont();
    FillSurface(drawBuffer, 1);
    windowH = 200;
    // Starts on the other font, so the check below shows that Message itself selects font 1.
    fontNumber = 0;
    Message("AB~B");  // two lines; w = max(5, 3 + 10) = 13, h = 6
    EXPECT_EQ(fontNumber, 1);
    const int x = 160 - 13 / 2;  // 154
    const int y = 100 - 6 / 2;   // 97
    // The box covers (x - 5, y - 5), 23 x 16.
    const int left = x - 5, top = y - 5, right = x - 5 + 22, bottom = y - 5 + 15;
    // Going inward: 43 on the top and left edges with 35 on the bottom and right, then 22 and 0 in
    // the same arrangement, then 29 as the fill. The 1s are the untouched buffer one pixel outside
    // the box.
    struct { int px, py, colour; } pixels[] = {
        {left, top, 43},          {left + 10, top, 43},      {left, top + 7, 43},
        {right, top + 7, 35},     {left + 10, bottom, 35},   {right, bottom, 35},
        {left + 1, top + 1, 22},  {left + 10, top + 1, 22},  {left + 1, top + 7, 22},
        {right - 1, top + 7, 0},  {left + 10, bottom - 1, 0},
        {left + 2, top + 2, 29},  {right - 2, bottom - 2, 29},
        {left - 1, top, 1},       {right + 1, bottom, 1},    {left, top - 1, 1},
        {x, y, 0},                {x + 1, y, 29},            {x + 2, y, 0},  // "AB" in colour 0
        {x, y + 3, 0},            {x + 1, y + 4, 29},        // "B" on the second line
    };
    for (const auto& p : pixels) {
        EXPECT_EQ(BufferPixel(p.px, p.py), p.colour) << p.px << "," << p.py;
    }
    EXPECT_EQ(PixelOf(displaySurface, x, y), 0);  // and it is shown
}

TEST_F(Menu, MessageBoxFollowsTheWindowHeight) {
    InstallMessageFont();
    FillSurface(drawBuffer, 1);
    windowH = 160;
    Message("B");  // w = 13, h = 3: x = 154, y = 80 - 1 = 79
    EXPECT_EQ(BufferPixel(154 - 5, 79 - 5), 43);
    EXPECT_EQ(BufferPixel(154, 79), 0);
    windowH = 200;
}

struct ConfirmCase {
    const char* name;
    int key;                 // pressed while the question waits, or 0
    std::uint32_t joystick;  // joystick buttons pressed instead
    bool answer;
};

const ConfirmCase kConfirmCases[] = {
    {"Y", SDLK_y, 0, true},
    {"N", SDLK_n, 0, false},
    {"ButtonZero", 0, 1, true},
    {"ButtonOne", 0, 2, false},
};

class ConfirmAnswer : public Menu, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmAnswer, ReadsYesOrNo) {
    const ConfirmCase& c = GetParam();
    InstallMessageFont();
    // The key is never let go, so the check of keyDown at the end can pass for Y only if Confirm
    // cleared it.
    if (c.key != 0) PushKey(c.key, true);
    // Joystick buttons: up while the box comes up, pressed for a few reads,
    // then let go so that the final wait for idle input ends.
    int reads = 0;
    const std::uint32_t buttons = c.joystick;
    // Counts the polls: 1 and 2 read nothing, 3 to 5 read the button, and from 6 on it is up
    // again.
    IN_UseTestJoystick([&reads, buttons] {
        ++reads;
        return TestJoystickState{reads > 2 && reads < 6 ? buttons : 0u, 0, 0};
    });
    useJoystick = c.joystick != 0;
    EXPECT_EQ(Confirm("AB"), c.answer);
    EXPECT_FALSE(keyDown[SDLK_y]);  // keys cleared after the answer
}

INSTANTIATE_TEST_SUITE_P(Answers, ConfirmAnswer, ::testing::ValuesIn(kConfirmCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
