// The text layer: measuring and printing with a small hand-made font,
// centring and its fatal width check, framed windows, and the rules of the
// one-line text field pass by pass.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/clock.h"
#include "data/graphicsfile.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "support/exit_watch.h"
#include "support/graphics_fixture.h"
#include "support/screen.h"
#include "ui/menu.h"
#include "ui/text.h"

namespace {

// Font 0, three rows high: "A" two columns, "B" three; everything else,
// newline included, has width 0.
const std::vector<TestGlyph> kGlyphs = {
    {'A', {"#.", "##", "#."}},
    {'B', {"###", "#.#", "###"}},
};

// Tests on this fixture print into a buffer filled with 1, with 7 as the text colour, and read the
// pixels back. The window is 100 by 50 at (10, 0), so a line start at x 10 cannot be mistaken for
// the screen edge.
class Text : public ::testing::Test {
protected:
    void SetUp() override { Open(1); }
    void Open(std::uint32_t scale) {
        OpenTestScreen(320 * scale, 200 * scale);
        ResetGraphics();
        InstallFont(1, 3, kGlyphs);
        fontNumber = 0;
        US_SetColors(7, 15);
        // The fill differs from both print colours, so a glyph's clear pixels must still read 1
        // afterwards: text is drawn over what is there, without a background.
        FillSurface(drawBuffer, 1);
        windowX = 10, windowY = 0, windowW = 100, windowH = 50;
    }
    // Checks a glyph's pixels at art position (x, y): set pixels in colour 7.
    void ExpectGlyph(char c, int x, int y) {
        const int s = static_cast<int>(scaleFactor);
        for (const TestGlyph& g : kGlyphs) {
            if (g.character != static_cast<unsigned char>(c)) continue;
            for (int row = 0; row < 3; ++row) {
                for (int col = 0; col < static_cast<int>(g.rows[row].size()); ++col) {
                    const int expected = g.rows[row][col] == '#' ? 7 : 1;
                    // One art pixel is a block of s by s screen pixels, walked row by row: at
                    // scale 2, i = 3 is the block's lower right one.
                    for (int i = 0; i < s * s; ++i) {
                        ASSERT_EQ(BufferPixel((x + col) * s + i % s, (y + row) * s + i / s), expected)
                            << c << " at " << x << "," << y << " column " << col << " row " << row;
                    }
                }
            }
        }
    }
};

TEST_F(Text, MeasuresTheSumOfWidthsAndTheFontHeight) {
    int width = -1, height = -1;
    US_MeasureString("ABxA", &width, &height);
    EXPECT_EQ(width, 2 + 3 + 0 + 2);
    EXPECT_EQ(height, 3);
}

TEST_F(Text, PrintStartsALineAtTheWindowEdgeAfterANewline) {
    for (std::uint32_t scale : {1u, 2u}) {
        Open(scale);
        // The newline takes printX back to windowX, 10, and printY down by the font height, from
        // 30 to 33; B's three columns then leave printX at 13. These numbers are the same at scale
        // 2.
        printX = 20, printY = 30;
        US_Print("A\nB");
        ExpectGlyph('A', 20, 30);
        ExpectGlyph('B', 10, 33);
        EXPECT_EQ(printX, 13);  // after B
        EXPECT_EQ(printY, 33);
        EXPECT_EQ(BufferPixel(22 * scale, 30 * scale), 1);  // nothing after A
    }
}

TEST_F(Text, ZeroWidthCharactersDrawNothingAndTakeNoSpace) {
    printX = 20, printY = 5;
    US_Print("AxB");
    ExpectGlyph('A', 20, 5);
    ExpectGlyph('B', 22, 5);
    EXPECT_EQ(printX, 25);
}

TEST_F(Text, TrailingNewlineEndsTheLineWithoutAnEmptyOne) {
    printX = 20, printY = 5;
    // Line by line: A at y 5, an empty line at 8, B at 11. The final newline moves on to 14 and
    // back to x 10.
    US_Print("A\n\nB\n");
    ExpectGlyph('A', 20, 5);
    ExpectGlyph('B', 10, 11);  // the empty line in between takes its height
    EXPECT_EQ(printX, 10);
    EXPECT_EQ(printY, 14);
}

TEST_F(Text, NumbersArePrintedInFull) {
    // With one column per character printX counts them: ten digits for the largest unsigned value,
    // and a sign and ten digits for the smallest int.
    InstallBlockFont(1, 2, 1);  // every character one column wide
    printX = 0, printY = 0;
    US_PrintUnsigned(4294967295u);
    EXPECT_EQ(printX, 10);
    printX = 0;
    US_PrintSigned(-2147483647 - 1);
    EXPECT_EQ(printX, 11);
}

TEST_F(Text, CentredLinesGoDownTheWindow) {
    // Centring goes by the window in x but starts from printY in y. B gets (20 - 3) / 2 = 8 and AB
    // (20 - 5) / 2 = 7, rounded down; both lines move printY by 3, from 4 to 10.
    windowX = 0, windowW = 20, printY = 4;
    US_CPrint("B\nAB");
    ExpectGlyph('B', (20 - 3) / 2, 4);
    ExpectGlyph('A', (20 - 5) / 2, 7);
    ExpectGlyph('B', (20 - 5) / 2 + 2, 7);
    EXPECT_EQ(printY, 10);
}

TEST_F(Text, CentrePrintPutsTheTextInTheMiddleOfTheWindow) {
    windowX = 10, windowY = 20, windowW = 30, windowH = 13;
    US_CenterPrint("AB");
    ExpectGlyph('A', 10 + (30 - 5) / 2, 20 + (13 - 3) / 2);
}

TEST_F(Text, ACentredLineWiderThanTheWindowEndsTheProgram) {
    // The block runs in a child process, so the narrowed window and the exit do not reach the
    // other tests. AB is 2 + 3 = 5 wide and passes; BBA is 8 and ends the program. The ^ demands
    // that nothing was written before the message.
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            windowW = 5;
            US_CPrintLine("AB");  // exactly the width: fine
            US_CPrintLine("BBA");
        },
        ::testing::ExitedWithCode(1), "^US_CPrintLine\\(\\) - String exceeds width\n");
}

TEST_F(Text, GlyphsLeavingTheScreenAreCutAtItsEdge) {
    // US_DrawString starts at the pen, not at printX and printY. Just B's first two columns and
    // rows fit here, at 318 to 319 and 198 to 199.
    penX = 318, penY = 198;
    US_DrawString("B");
    EXPECT_EQ(BufferPixel(318, 198), 7);
    EXPECT_EQ(BufferPixel(318, 199), 7);
    EXPECT_EQ(BufferPixel(319, 198), 7);
    EXPECT_EQ(BufferPixel(319, 199), 1);  // the hole in B's middle column
    penX = -1, penY = -1;  // B's first column and top row are off the screen
    US_DrawString("B");
    EXPECT_EQ(BufferPixel(0, 0), 1);
    EXPECT_EQ(BufferPixel(0, 1), 7);
    EXPECT_EQ(BufferPixel(1, 0), 7);
}

TEST_F(Text, AGlyphOutsideItsFontEndsTheProgram) {
    // Takes a copy of the font chunk and changes one entry of its offset table: two bytes per
    // character, low byte first, from byte 2 on. For A, 65, that is bytes 132 and 133, and the
    // offset becomes 0x7FFF. The message has to name both the chunk and the glyph.
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            std::vector<std::uint8_t> font(graphicsChunks[1], graphicsChunks[1] + graphicsChunkSizes[1]);
            font[2 + 2 * 'A'] = 0xFF;  // glyph offset far past the end
            font[3 + 2 * 'A'] = 0x7F;
            InstallChunk(1, font);
            US_Print("A");
        },
        ::testing::ExitedWithCode(1), "^vgagraph.bk6: font chunk 1: glyph 65 lies outside the chunk\n");
}

// Framed windows -------------------------------------------------------------------------

TEST(FrameWindow, FillsTheWindowAndFramesItWithTiles) {
    OpenTestScreen(320, 200);
    ResetGraphics();
    InstallNumberedTiles();
    for (int chunk = kFirstLatchedPicture; chunk <= kLastLatchedPicture; ++chunk) {
        InstallPlainPicture(chunk, 4, 4, 0);
    }
    VH_BuildLatches();
    FillSurface(drawBuffer, 1);

    // Position and size are in tiles of 8 pixels and describe the inside; the frame adds one tile
    // on each side. A 2 by 1 window at tile (1, 1) therefore covers 4 by 3 tiles with its frame,
    // from the screen corner to (32, 24).
    US_FrameWindow(1, 1, 2, 1);
    EXPECT_EQ(windowX, 8);
    EXPECT_EQ(windowY, 8);
    EXPECT_EQ(windowW, 16);
    EXPECT_EQ(windowH, 8);
    EXPECT_EQ(printX, 8);
    EXPECT_EQ(printY, 8);

    // Tile colour 100 + t; the window (8, 8)-(24, 16) is white (15).
    const int expectedTiles[3][4] = {
        {100, 101, 101, 102},  // top: corner, edge, edge, corner
        {103, 15, 15, 104},    // left edge, window, right edge
        {105, 106, 106, 107},  // bottom
    };
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 40; ++x) {
            const int expected = (x < 32 && y < 24) ? expectedTiles[y / 8][x / 8] : 1;
            ASSERT_EQ(BufferPixel(x, y), expected) << x << "," << y;
        }
    }
}

// Line entry -------------------------------------------------------------------------------

MenuInput Pad(std::int32_t direction, bool b0 = false, bool b1 = false, bool b2 = false) {
    MenuInput input;
    input.direction = direction;
    input.button0 = b0;
    input.button1 = b1;
    input.button2 = b2;
    return input;
}

struct EditCase {
    const char* name;
    const char* initial;
    int cursor;  // -1: at the end
    // maxWidth is in columns, and 0 sets no limit. The text may reach it but not pass it: with 3,
    // AB can grow to ABA, while ABC takes no more.
    int maxChars, maxWidth;
    MenuInput pad;
    std::int32_t key;
    std::uint8_t character;
    const char* text;  // after the pass
    int cursorAfter;
    // True for a cursor move as well as a change of text, as in Home; false when the pass did
    // nothing.
    bool changed;
};

// Each case is one pass at 100 tics after entry, the previous pass's
// direction having been "none". Font: every character one column wide.
const EditCase kEditCases[] = {
    {"UpOnEmptyMakesA", "", -1, 10, 0, Pad(menuUp), 0, 0, "A", 0, true},
    {"UpOnNineMakesSpace", "9", 0, 10, 0, Pad(menuUp), 0, 0, " ", 0, true},
    {"DownOnSpaceMakesNine", " ", 0, 10, 0, Pad(menuDown), 0, 0, "9", 0, true},
    {"DownOnEmptyMakesNine", "", -1, 10, 0, Pad(menuDown), 0, 0, "9", 0, true},
    {"UpOnLetterOutsideTheSet", "ab", 1, 10, 0, Pad(menuUp), 0, 0, "aA", 1, true},
    {"UpStepsTheLetter", "AZ", 1, 10, 0, Pad(menuUp), 0, 0, "A.", 1, true},
    {"UpAtMaxChars", "ABC", -1, 3, 0, Pad(menuUp), 0, 0, "ABC", 3, false},
    {"RightAtMaxChars", "ABC", -1, 3, 0, Pad(menuRight), 0, 0, "ABC", 3, false},
    {"TypingAtMaxChars", "ABC", -1, 3, 0, Pad(menuStill), 'd', 'd', "ABC", 3, false},
    {"UpAtMaxWidth", "ABC", -1, 10, 3, Pad(menuUp), 0, 0, "ABC", 3, false},
    {"UpBelowMaxWidth", "AB", -1, 10, 3, Pad(menuUp), 0, 0, "ABA", 2, true},
    {"RightAtEndAppendsSpace", "AB", -1, 10, 0, Pad(menuRight), 0, 0, "AB ", 3, true},
    {"RightInsideMoves", "AB", 0, 10, 0, Pad(menuRight), 0, 0, "AB", 1, true},
    {"LeftTakesTheTrailingSpace", "AB ", 2, 10, 0, Pad(menuLeft), 0, 0, "AB", 1, true},
    {"LeftKeepsOtherSpaces", "A B", 1, 10, 0, Pad(menuLeft), 0, 0, "A B", 0, true},
    {"LeftAtStart", "AB", 0, 10, 0, Pad(menuLeft), 0, 0, "AB", 0, false},
    {"TypingInserts", "AC", 1, 10, 0, Pad(menuStill), 'b', 'b', "AbC", 2, true},
    {"TypingRespectsMaxWidth", "AB", -1, 10, 2, Pad(menuStill), 'c', 'c', "AB", 2, false},
    {"Backspace", "ABC", 2, 10, 0, Pad(menuStill), SDLK_BACKSPACE, 8, "AC", 1, true},
    {"BackspaceAtStart", "ABC", 0, 10, 0, Pad(menuStill), SDLK_BACKSPACE, 8, "ABC", 0, false},
    {"Delete", "ABC", 1, 10, 0, Pad(menuStill), SDLK_DELETE, 0, "AC", 1, true},
    {"DeleteAtEnd", "ABC", -1, 10, 0, Pad(menuStill), SDLK_DELETE, 0, "ABC", 3, false},
    {"LeftKey", "ABC", 2, 10, 0, Pad(menuStill), SDLK_LEFT, 0, "ABC", 1, true},
    {"RightKeyStopsAtEnd", "ABC", -1, 10, 0, Pad(menuStill), SDLK_RIGHT, 0, "ABC", 3, false},
    {"Home", "ABC", 2, 10, 0, Pad(menuStill), SDLK_HOME, 0, "ABC", 0, true},
    {"End", "ABC", 0, 10, 0, Pad(menuStill), SDLK_END, 0, "ABC", 3, true},
    {"IgnoredKeysTypeNothing", "AB", -1, 10, 0, Pad(menuStill), SDLK_KP5, '5', "AB", 2, false},
    {"PadButtonTwoDeletes", "AB", -1, 10, 0, Pad(menuStill, false, false, true), 0, 0, "A", 1, true},
    // The up arrow key moves the pad too: the pad acts, the key does not.
    {"KeyboardWaitsForThePad", "", -1, 10, 0, Pad(menuUp), 'x', 'x', "A", 0, true},
};

class EditLineRules : public ::testing::TestWithParam<EditCase> {};

// Runs one US_EditLineStep from a set text and cursor. Up and down step the letter under the
// cursor through a fixed order: up takes Z to a full stop and 9 to a space, and down takes the
// space back to 9. A letter outside the order, like b, becomes A. At the end of the text they
// append instead, while room is left.
TEST_P(EditLineRules, OnePass) {
    const EditCase& c = GetParam();
    OpenTestScreen(320, 200);
    ResetGraphics();
    InstallBlockFont(1, 2, 1);
    fontNumber = 0;

    LineEdit edit;
    US_BeginEdit(edit, c.initial, true, c.maxChars, c.maxWidth, 0);
    if (c.cursor >= 0) edit.cursor = c.cursor;
    const bool changed = US_EditLineStep(edit, c.pad, c.key, c.character, 100);
    EXPECT_STREQ(edit.text, c.text);
    EXPECT_EQ(edit.length, static_cast<int>(std::strlen(c.text)));
    EXPECT_EQ(edit.cursor, c.cursorAfter);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(edit.outcome, EditOutcome::editing);
}

INSTANTIATE_TEST_SUITE_P(PadAndKeys, EditLineRules, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

class EditLine : public ::testing::Test {
protected:
    void SetUp() override {
        OpenTestScreen(320, 200);
        ResetGraphics();
        InstallBlockFont(1, 2, 1);
        fontNumber = 0;
    }
};

TEST_F(EditLine, AHeldDirectionRepeatsAfterAPause) {
    LineEdit edit;
    US_BeginEdit(edit, "", true, 20, 0, 0);
    const MenuInput up = Pad(menuUp);
    std::string steps;
    // Holds up for tics 0 to 40 without letting go and notes the tics on which a step acted. The
    // first makes A, and 18, 27 and 36 take it to B, C and D.
    for (std::int32_t t = 0; t <= 40; ++t) {
        if (US_EditLineStep(edit, up, 0, 0, t)) steps += std::to_string(t) + " ";
    }
    // Acts at once, then after more than 17 tics of holding, then every 9.
    EXPECT_EQ(steps, "0 18 27 36 ");
    EXPECT_STREQ(edit.text, "D");
    // Letting go and pressing again acts at once.
    EXPECT_FALSE(US_EditLineStep(edit, Pad(menuStill), 0, 0, 41));
    // Tic 42 is only 6 after the step at 36, so it is the release at 41, not the repeat, that lets
    // this through.
    EXPECT_TRUE(US_EditLineStep(edit, up, 0, 0, 42));
    EXPECT_STREQ(edit.text, "E");
}

TEST_F(EditLine, PadButtonsWaitAfterEntryAndBetweenActions) {
    LineEdit edit;
    US_BeginEdit(edit, "ABCD", true, 20, 0, 1000);
    const MenuInput remove = Pad(menuStill, false, false, true);
    // Entry was at tic 1000. A button is still ignored 34 tics later and acts at 35; after the
    // action at 1035 the next one needs 18 tics, so 1052 is refused and 1053 acts.
    EXPECT_FALSE(US_EditLineStep(edit, remove, 0, 0, 1034));  // too soon after entry
    EXPECT_TRUE(US_EditLineStep(edit, remove, 0, 0, 1035));
    EXPECT_FALSE(US_EditLineStep(edit, remove, 0, 0, 1052));  // 17 tics after the last
    EXPECT_TRUE(US_EditLineStep(edit, remove, 0, 0, 1053));
    EXPECT_STREQ(edit.text, "AB");

    US_EditLineStep(edit, Pad(menuStill, false, true), 0, 0, 1100);
    EXPECT_EQ(edit.outcome, EditOutcome::cancelled);
    // Starting again also takes the outcome back from cancelled to editing. The false forbids
    // escaping, for the pad button and the Escape key alike.
    US_BeginEdit(edit, "AB", false, 20, 0, 0);
    US_EditLineStep(edit, Pad(menuStill, false, true), SDLK_ESCAPE, 27, 100);
    EXPECT_EQ(edit.outcome, EditOutcome::editing);  // no escape allowed
    US_EditLineStep(edit, Pad(menuStill, true), 0, 0, 101);
    EXPECT_EQ(edit.outcome, EditOutcome::accepted);
}

TEST_F(EditLine, InitialTextLongerThanTheLimitIsCut) {
    LineEdit edit;
    US_BeginEdit(edit, "ABCDEFGH", true, 5, 0, 0);
    EXPECT_STREQ(edit.text, "ABCDE");
    EXPECT_EQ(edit.cursor, 5);
}

TEST_F(EditLine, ReturnAcceptsAndDrawsTheText) {
    char result[32] = "old";
    InstallBlockFont(1, 2, 2, "", true);  // glyphs "#." : a clear column after each
    US_SetColors(7, 15);
    FillSurface(drawBuffer, 15);
    PushKey('a', true);
    PushKey('a', false);
    // The first pass types "a"; Return comes one pass later.
    int passes = 0;
    // US_EditLine blocks until the line is finished, so the test acts from inside its joystick
    // polls: the fourth one presses Return.
    IN_UseTestJoystick([&passes] {
        if (++passes == 4) PushKey(SDLK_RETURN, true);
        return TestJoystickState{};
    });
    useJoystick = true;
    EXPECT_TRUE(US_EditLine(40, 50, result, "XY", true, 31, 0));
    // Put back by hand, as this fixture has no TearDown and the lambda refers to the local passes.
    useJoystick = false;
    IN_UseTestJoystick(nullptr);
    EXPECT_STREQ(result, "XYa");
    EXPECT_EQ(BufferPixel(40, 50), 7);   // X
    EXPECT_EQ(BufferPixel(44, 51), 7);   // a
    EXPECT_EQ(BufferPixel(45, 50), 15);  // the cursor, in a's clear column, taken off
    EXPECT_EQ(BufferPixel(46, 50), 15);
    EXPECT_FALSE(keyDown[SDLK_RETURN]);  // keys are cleared on the way out
}

TEST_F(EditLine, EscapeCancelsAndLeavesTheResult) {
    char result[32] = "old";
    PushKey(SDLK_ESCAPE, true);
    EXPECT_FALSE(US_EditLine(40, 50, result, "XY", true, 31, 0));
    EXPECT_STREQ(result, "old");
}

}  // namespace
