// The article pages: layout of small made-up articles (rows, margins around
// pictures, word wrap, spaces, colours, pen moves, page ends), the page
// count and number line, paging back and forth with its waits, the pager's
// reading of pad and keys, a whole session driven from the pad, malformed
// articles (each laid out page by page inside a buffer of its exact size)
// and the three ends the mark-up prescribes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/clock.h"
#include "platform/input.h"
#include "render/video.h"
#include "support/exit_watch.h"
#include "support/graphics_fixture.h"
#include "support/screen.h"
#include "ui/articles.h"
#include "ui/menu.h"
#include "ui/text.h"

namespace {

constexpr int kGlyphWidth = 4;  // every character of the test font
constexpr int kPage = 17;

class Articles : public ::testing::Test {
protected:
    void SetUp() override {
        OpenTestScreen(320, 200);
        ResetGraphics();
        InstallBlockFont(1, 8, kGlyphWidth);
        // The frame, in colours of its own.
        InstallPlainPicture(17, 320, 8, 201);
        InstallPlainPicture(18, 8, 176, 202);
        InstallPlainPicture(19, 8, 176, 203);
        InstallPlainPicture(20, 304, 24, 204);
        InstallPlainPicture(3, 100, 30, 90);
        InstallPlainPicture(4, 100, 40, 91);
        IN_PumpEvents();
        IN_ResetKeys();
        fontNumber = 0;
        fontColor = 0;
    }
    void TearDown() override {
        useJoystick = false;
        IN_UseTestJoystick(nullptr);
        IN_PumpEvents();
        IN_ResetKeys();
        fontNumber = 0;
        fontColor = 0;
    }

    // The article in a buffer of exactly its size, so that a read past its
    // end is a sanitizer report.
    void Open(const std::string& text) {
        bytes_.assign(text.begin(), text.end());
        OpenArticle(bytes_.empty() ? nullptr : bytes_.data(), static_cast<std::int32_t>(bytes_.size()));
    }
    // Without the page number, which moves the pen.
    void LayOutFirstPage(const std::string& text, bool showNumber = false) {
        Open(text);
        CacheLayoutGraphics();
        PageLayout(showNumber);
    }
    // What is left of the article after the page just laid out.
    std::string Rest() const {
        return std::string(reinterpret_cast<const char*>(articlePos),
                           reinterpret_cast<const char*>(bytes_.data() + bytes_.size()));
    }

    std::vector<std::uint8_t> bytes_;
};

// Layout ---------------------------------------------------------------------------------

struct Edge {
    int row, value;
};

struct LayoutCase {
    const char* name;
    std::string text;
    int row;        // textRow after the page
    int penX;       // -1: not checked
    std::vector<Edge> left, right;
    const char* next;  // what the next page starts with; "" when not checked
};

std::string Words(int count, int letters) {
    std::string s;
    for (int i = 0; i < count; ++i) s += (i ? " " : "") + std::string(letters, 'a');
    return s;
}

std::string Lines(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "a\n";
    return s;
}

// Words are 4 pixels a letter; a space after a word is 7.
const LayoutCase kLayoutCases[] = {
    // Six words of 40 fill the row to 298; the seventh goes below.
    {"WordWrap", "^P\n" + Words(7, 10) + " ^E", 1, 16 + 40 + 7, {}, {}, ""},
    {"WordWiderThanTheRowFillsThePage", "^P\n" + std::string(79, 'a') + "\nlost\n^P\nnext\n^E", 15, -1,
     {}, {}, "^P\nnext"},
    {"TextBeyondFifteenRowsIsCut", "^P\n" + Lines(15) + "lost words\n^p\nnext\n^E", 15, -1, {}, {}, "^p\nnext"},
    {"FourteenNewlinesStayOnThePage", "^P\n" + Lines(14) + "last ^E", 14, 16 + 16 + 7, {}, {}, "^E"},
    {"LeadingSpacesDoNotMove", "^P\n   aa   bb ^E", 0, 16 + 8 + 21 + 8 + 7, {}, {}, ""},
    {"SpacesAfterATabDoNotMove", "^P\n aa \t   bb ^E", 0, 32 + 8 + 7, {}, {}, ""},
    {"OtherControlCharactersSeparateWords", "^P\naa\rbb\x01" "cc ^E", 0, 16 + 24 + 7, {}, {}, ""},
    {"MiddleOfThePage", "^P\na ^>b ^E", 0, 160 + 4 + 7, {}, {}, ""},
    {"UnknownCommandLetterIsPrinted", "^P\n^Xab ^E", 0, 16 + 12 + 7, {}, {}, ""},
    {"CommentLineTakesNoRow", "^P\n^; a note\nab ^E", 0, 16 + 8 + 7, {}, {}, ""},
    {"PenMove", "^P\n^L 66 40\nab ^E", 5, 40 + 8 + 7, {}, {}, ""},
    {"PenMoveAboveTheFirstRow", "^P\n^L 3 40\nab ^E", 0, 40 + 8 + 7, {}, {}, ""},
    {"PenMoveBelowTheLastRowFillsThePage", "^P\n^L 166 40\nlost ^P\nnext ^E", 15, -1, {}, {}, "^P\nnext"},
    {"PictureOnTheLeft", "^P\n^G 16 16 3\nab ^E", 0, 124 + 8 + 7, {{0, 124}, {3, 124}, {4, 16}}, {{0, 304}}, ""},
    {"PictureOnTheRight", "^P\n^G 16 200 3\nab ^E", 0, 16 + 8 + 7, {{0, 16}}, {{0, 192}, {3, 192}, {4, 304}}, ""},
    {"PictureAtYEightStartsAtRowZero", "^P\n^G 8 16 3\n^E", 0, 124, {{0, 124}, {2, 124}, {3, 16}}, {}, ""},
    {"PictureReachingBelowStopsAtRowFourteen", "^P\n^G 150 16 4\n^E", 0, 16, {{12, 16}, {13, 124}, {14, 124}}, {}, ""},
    {"PictureOffTheRightEdge", "^P\n^G 16 280 3\n^E", 0, 16, {}, {{0, 272}, {3, 272}}, ""},
    {"WordsFlowAroundAPicture", "^P\n^G 16 16 3\n" + Words(5, 10) + "\n^L 56 16\nab ^E", 4, 16 + 8 + 7,
     {{0, 124}}, {}, ""},
    {"MissingPictureLeavesTheMargins", "^P\n^G 16 16 5\n^G 16 16 150\n^G 16 16 0\nab ^E", 0, 16 + 8 + 7,
     {{0, 16}}, {{0, 304}}, ""},
    {"PageEndsAtTheNextPage", "^P\nab\n^P\ncd\n^E", 1, -1, {}, {}, "^P\ncd"},
};

class ArticleLayout : public Articles, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ArticleLayout, RowsPenAndMargins) {
    const LayoutCase& c = GetParam();
    LayOutFirstPage(c.text);
    EXPECT_TRUE(pageFull);
    EXPECT_EQ(textRow, c.row);
    if (c.penX >= 0) {
        EXPECT_EQ(penX, c.penX);
    }
    for (const Edge& e : c.left) EXPECT_EQ(rowLeft[e.row], e.value) << "left edge of row " << e.row;
    for (const Edge& e : c.right) EXPECT_EQ(rowRight[e.row], e.value) << "right edge of row " << e.row;
    if (*c.next) {
        EXPECT_EQ(Rest().substr(0, std::strlen(c.next)), c.next);
    }
    EXPECT_EQ(fontColor, 0);  // the caller's colour is back
}

INSTANTIATE_TEST_SUITE_P(Markup, ArticleLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Articles, WordsAreDrawnWhereTheyAreLaidOut) {
    LayOutFirstPage("^P\n^G 16 16 3\n  ab cd\nef ^E");
    // "ab" right of the picture on row 0, "cd" after a space, "ef" on row 1.
    EXPECT_EQ(BufferPixel(124, 16), 0);
    EXPECT_EQ(BufferPixel(131, 16), 0);
    EXPECT_EQ(BufferPixel(132, 16), kPage);
    EXPECT_EQ(BufferPixel(139, 16), 0);
    EXPECT_EQ(BufferPixel(124, 26), 0);
    EXPECT_EQ(BufferPixel(110, 26), 90);  // the picture beside it
    EXPECT_EQ(BufferPixel(16, 16), 90);
    EXPECT_EQ(BufferPixel(60, 60), kPage);
    // The frame.
    EXPECT_EQ(BufferPixel(100, 0), 201);
    EXPECT_EQ(BufferPixel(0, 100), 202);
    EXPECT_EQ(BufferPixel(315, 100), 203);
    EXPECT_EQ(BufferPixel(100, 199), 204);
}

struct ColourCase {
    const char* command;
    int colour;
};

class ArticleColour : public Articles, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ArticleColour, SetsTheTextColour) {
    fontColor = 33;  // the caller's, given back after the page
    LayOutFirstPage(std::string("^P\n^C29x ") + GetParam().command + " ab ^E");
    EXPECT_EQ(BufferPixel(16 + 4 + 7 + 3, 16), GetParam().colour);
    EXPECT_EQ(fontColor, 33);
}

// Each digit that is not hexadecimal leaves its step out: 29 then Z5 is
// 0x29 * 16 + 5 in a byte.
INSTANTIATE_TEST_SUITE_P(Markup, ArticleColour,
                         ::testing::Values(ColourCase{"^c4f", 79}, ColourCase{"^C4F", 79}, ColourCase{"^C00", 0},
                                           ColourCase{"^CZ5", (0x29 * 16 + 5) & 0xFF}, ColourCase{"^C5Z", 5},
                                           ColourCase{"^Cxy", 0x29}));

TEST_F(Articles, BoxesClearToThePageColourAndStopAtItsEdge) {
    LayOutFirstPage("^P\n^G 16 16 3\n^B 20 20 10 5\n^B 90 310 100 500\n^E");
    EXPECT_EQ(BufferPixel(25, 22), kPage);
    EXPECT_EQ(BufferPixel(18, 18), 90);
    EXPECT_EQ(BufferPixel(25, 26), 90);
    EXPECT_EQ(BufferPixel(315, 100), kPage);
    EXPECT_EQ(BufferPixel(315, 89), 203);
    EXPECT_EQ(BufferPixel(305, 100), kPage);
}

TEST_F(Articles, PictureOffThePageIsCutAtItsEdge) {
    LayOutFirstPage("^P\n^G 180 280 4\n^E");
    EXPECT_EQ(BufferPixel(280, 180), 91);
    EXPECT_EQ(BufferPixel(319, 199), 91);
    EXPECT_EQ(BufferPixel(279, 180), 204);
}

// ^T shows the page so far, waits its tics (70 are a second) and only then
// draws its picture, leaving the margins as they were.
TEST_F(Articles, TimedPictureAfterAPause) {
    UseManualClock(0);
    ResetSleptMilliseconds();
    LayOutFirstPage("^P\nab ^T 16 200 3 70\n^E");
    EXPECT_EQ(SleptMilliseconds(), 1000u);
    EXPECT_EQ(BufferPixel(200, 16), 90);
    EXPECT_EQ(PixelOf(displaySurface, 200, 16), kPage);  // what was shown before it
    EXPECT_EQ(PixelOf(displaySurface, 16, 16), 0);       // "ab" was
    EXPECT_EQ(rowRight[0], 304);
}

// Pages --------------------------------------------------------------------------------

const std::string kThreePages = "^P\nfirst\n^P\nsecond\n^P\nthird\n^E";

TEST_F(Articles, ThreePagesShowPageOneOfThree) {
    LayOutFirstPage(kThreePages, true);
    EXPECT_EQ(articlePages, 3);
    EXPECT_EQ(articlePage, 1);
    // "pg 1 of 3" in colour 79: nine characters of 4 pixels from x = 213.
    EXPECT_EQ(BufferPixel(213, 183), 79);
    EXPECT_EQ(BufferPixel(213 + 35, 190), 79);
    EXPECT_EQ(BufferPixel(213 + 36, 183), 204);
}

// The number line's text, read back from a font in which each character it
// uses has a width of its own and one set pixel at its left.
TEST_F(Articles, PageNumberLineReadsPgOneOfThree) {
    const std::string characters = "pg 1of32";
    std::vector<TestGlyph> glyphs;
    for (std::size_t i = 0; i < characters.size(); ++i)
        glyphs.push_back({static_cast<unsigned char>(characters[i]), {"#" + std::string(i + 1, '.')}});
    InstallFont(1, 1, glyphs);
    auto starts = [&](const std::string& line) {
        std::vector<int> xs;
        int x = 213;
        for (char c : line) {
            xs.push_back(x);
            x += static_cast<int>(characters.find(c)) + 2;
        }
        return xs;
    };
    auto drawn = [] {
        std::vector<int> xs;
        for (int x = 200; x < 320; ++x)
            if (BufferPixel(x, 183) == 79) xs.push_back(x);
        return xs;
    };
    LayOutFirstPage(kThreePages, true);
    EXPECT_EQ(drawn(), starts("pg 1 of 3"));
    TurnArticlePage(ArticleCommand::next);
    EXPECT_EQ(drawn(), starts("pg 2 of 3"));
}

TEST_F(Articles, PageNumberCanBeLeftOut) {
    LayOutFirstPage(kThreePages);
    EXPECT_NE(BufferPixel(213, 183), 79);
}

// A ^P on the line of a picture command is skipped with that line, by the
// count as by the layout.
TEST_F(Articles, PageCountSkipsPictureLines) {
    Open("^P\n^G 16 16 3 ^P\n^T 1 2 4 0 ^P\n^P\n^E");
    CacheLayoutGraphics();
    EXPECT_EQ(articlePages, 2);
    EXPECT_EQ(articlePos, articleStart);
}

struct TurnCase {
    const char* name;
    int fromPage;  // laid out first, by turning forward
    ArticleCommand command;
    int toPage;
    const char* nextStartsWith;  // after the page now shown
};

const TurnCase kTurnCases[] = {
    {"NextFromTheFirst", 1, ArticleCommand::next, 2, "^P\nthird"},
    {"NextFromTheSecond", 2, ArticleCommand::next, 3, "^E"},
    {"NextOnTheLastStays", 3, ArticleCommand::next, 3, "^E"},
    {"PreviousFromTheLast", 3, ArticleCommand::previous, 2, "^P\nthird"},
    {"PreviousFromTheSecond", 2, ArticleCommand::previous, 1, "^P\nsecond"},
    {"PreviousOnTheFirstStays", 1, ArticleCommand::previous, 1, "^P\nsecond"},
};

class ArticleTurn : public Articles, public ::testing::WithParamInterface<TurnCase> {};

// The pad held down while the page turns: every turn, whether there is a page
// to go to or not, waits the 20 tics of a held direction.
TEST_P(ArticleTurn, GoesToItsPageAndWaitsTwentyTics) {
    const TurnCase& c = GetParam();
    LayOutFirstPage(kThreePages);
    for (int page = 1; page < c.fromPage; ++page) PageLayout(true);
    ASSERT_EQ(articlePage, c.fromPage);
    keyDown[c.command == ArticleCommand::next ? SDLK_DOWN : SDLK_UP] = true;
    UseManualClock(0);
    ResetSleptMilliseconds();
    TurnArticlePage(c.command);
    EXPECT_EQ(articlePage, c.toPage);
    EXPECT_EQ(Rest().substr(0, std::strlen(c.nextStartsWith)), c.nextStartsWith);
    // 20 tics are 286 ms; the wait sleeps in steps of 5.
    EXPECT_GE(SleptMilliseconds(), 286u);
    EXPECT_LE(SleptMilliseconds(), 295u);
}

INSTANTIATE_TEST_SUITE_P(Pages, ArticleTurn, ::testing::ValuesIn(kTurnCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Articles, ATurnWithNoDirectionHeldDoesNotWait) {
    LayOutFirstPage(kThreePages);
    UseManualClock(0);
    ResetSleptMilliseconds();
    TurnArticlePage(ArticleCommand::next);
    EXPECT_EQ(articlePage, 2);
    EXPECT_EQ(SleptMilliseconds(), 0u);
}

// Pager input ------------------------------------------------------------------------

struct CommandCase {
    const char* name;
    std::vector<int> keys;  // pressed before the poll, in order
    std::uint32_t joystickButtons;
    ArticleCommand command;
};

const CommandCase kCommandCases[] = {
    {"Nothing", {}, 0, ArticleCommand::none},
    {"Return", {SDLK_RETURN}, 0, ArticleCommand::next},
    {"Down", {SDLK_DOWN}, 0, ArticleCommand::next},
    {"Right", {SDLK_RIGHT}, 0, ArticleCommand::next},
    {"PageDown", {SDLK_PAGEDOWN}, 0, ArticleCommand::next},
    {"Up", {SDLK_UP}, 0, ArticleCommand::previous},
    {"Left", {SDLK_LEFT}, 0, ArticleCommand::previous},
    {"PageUp", {SDLK_PAGEUP}, 0, ArticleCommand::previous},
    {"Escape", {SDLK_ESCAPE}, 0, ArticleCommand::leave},
    {"ButtonZero", {}, 1, ArticleCommand::next},
    {"ButtonOne", {}, 2, ArticleCommand::leave},
    {"CtrlIsButtonZero", {SDLK_LCTRL}, 0, ArticleCommand::next},
    {"AltIsButtonOne", {SDLK_LALT}, 0, ArticleCommand::leave},
    // The last key overrides button 0.
    {"ButtonZeroAndLeftKey", {SDLK_LEFT}, 1, ArticleCommand::previous},
    // Up and down win whatever else is pressed.
    {"UpHeldWithButtonZero", {SDLK_UP}, 1, ArticleCommand::previous},
    {"DownHeldWithEscape", {SDLK_DOWN, SDLK_ESCAPE}, 0, ArticleCommand::next},
    {"EscapeWithButtonZero", {SDLK_ESCAPE}, 1, ArticleCommand::leave},
    {"OtherKey", {SDLK_x}, 0, ArticleCommand::none},
};

class ArticleCommandRead : public Articles, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ArticleCommandRead, FromPadAndKeys) {
    const CommandCase& c = GetParam();
    std::uint32_t buttons = 0;
    IN_UseTestJoystick([&buttons] { return TestJoystickState{buttons, 0, 0}; });
    useJoystick = true;
    ReadArticleCommand();  // button 0 was up before the press
    buttons = c.joystickButtons;
    for (int key : c.keys) PushKey(key, true);
    EXPECT_EQ(ReadArticleCommand(), c.command);
}

INSTANTIATE_TEST_SUITE_P(Pager, ArticleCommandRead, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A press of button 0 lasts many polls of 5 ms: it turns one page, not one
// page a poll.
TEST_F(Articles, ButtonZeroTurnsOncePerPress) {
    std::uint32_t buttons = 0;
    IN_UseTestJoystick([&buttons] { return TestJoystickState{buttons, 0, 0}; });
    useJoystick = true;
    ReadArticleCommand();
    buttons = 1;
    EXPECT_EQ(ReadArticleCommand(), ArticleCommand::next);
    for (int poll = 0; poll < 20; ++poll) EXPECT_EQ(ReadArticleCommand(), ArticleCommand::none);
    buttons = 0;
    EXPECT_EQ(ReadArticleCommand(), ArticleCommand::none);
    buttons = 1;
    EXPECT_EQ(ReadArticleCommand(), ArticleCommand::next);
}

// A whole session: the pad's reader presses keys as a player would, a few
// polls apart, and notes the page shown before each press.
TEST_F(Articles, ViewerPagesForwardAndBackUntilEscape) {
    const int presses[] = {SDLK_RETURN, SDLK_PAGEDOWN, SDLK_RETURN, SDLK_LEFT, SDLK_UP, SDLK_UP, SDLK_ESCAPE};
    std::vector<int> shown;
    int reads = 0;
    std::size_t next = 0;
    IN_UseTestJoystick([&] {
        if (++reads % 4 == 0 && next < std::size(presses)) {
            shown.push_back(articlePage);
            PushKey(presses[next], true);
            PushKey(presses[next], false);
            ++next;
        }
        return TestJoystickState{};
    });
    useJoystick = true;
    fontNumber = 1;
    const std::string text = kThreePages;
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    ViewArticle(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 3, 2, 1, 1}));
    EXPECT_EQ(fontNumber, 1);
    EXPECT_EQ(lastKeyCode, 0);
    EXPECT_FALSE(paletteFaded);
}

// Malformed articles -------------------------------------------------------------------

struct MalformedCase {
    const char* name;
    std::string text;
};

// Each is laid out page by page forward, then back to the first, inside a
// buffer of its exact size.
const MalformedCase kMalformedCases[] = {
    {"HugeNumbers", "^P\n^G 99999999999999 99999999999999 99999999999999\n^L 9999999999 99999999999\nab\n"
                    "^B 99999999 99999999 99999999 99999999\n^T 9 9 99999999999 0\n^E"},
    {"PictureNumbersThatAreNoPictures", "^P\n^G 16 16 0\n^G 16 16 1\n^G 16 16 147\n^G 16 16 160\n^G 16 16 146\nx ^E"},
    {"PictureAtTheCorner", "^P\n^G 199 319 4\n^T 199 319 3 0\n^G 16 999 3\n^E"},
    // ^B reads its numbers past the ^E on its line: the layout goes on to
    // the end of the text.
    {"ColourAtTheEndOfTheText", "^P\n^B 1 2 3 4 ^E\n^C5"},
    {"ColourDigitsNotHex", "^P\n^CGG ab ^C\n\nab ^E"},
    {"CaretAtTheVeryEnd", "^P\n^B 1 2 3 4 ^E\n^"},
    {"CaretsAndSpaces", "^P\n^ ^\n^^ ^\t^;\n^E"},
    {"NumbersRunPastTheEnd", "^P\n^B 1 2 3 4 ^E\n^G 16"},
    {"BoxSwallowsTheEnd", "^P\nab ^B 1 2 3 ^E"},
    {"PenMoveSwallowsTheEnd", "^P\nab\n^L 20 ^E"},
    {"PauseRunsPastTheEnd", "^P\nab\n^B 1 2 3 4 ^E\n^T 20 20 3"},
    {"ControlAndHighBytes", std::string("^P\n\x80\xff\x7f a") + '\0' + "b \x01\x02\x1f ^E"},
    {"WordOfSeventyNineLetters", "^P\n" + std::string(79, 'w') + " ^E"},
    {"EmptyPages", "^P\n^P\n^p\n^E"},
    {"PageCommandOnlyAtTheEnd", "\n\t \x01^P"
                                "^E"},
    // Wider than the page: it stands on the right, its margin left of 0.
    {"WideRightPictureAtTheLeft", "^P\n^G 16 0 7\n^G 30 0 7\nwords that cannot fit anywhere ^E"},
    {"TabsBeyondTheRow", "^P\n" + std::string(60, '\t') + "ab\n^E"},
    {"ManyPages", [] {
         std::string s;
         for (int i = 0; i < 40; ++i) s += "^P\n^G 16 16 3\npage " + std::to_string(i) + "\n";
         return s + "^E";
     }()},
};

class MalformedArticle : public Articles, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedArticle, IsLaidOutWithinItsBytes) {
    InstallPlainPicture(146, 8, 8, 93);
    InstallPlainPicture(7, 400, 30, 94);
    Open(GetParam().text);
    CacheLayoutGraphics();
    ASSERT_GE(articlePages, 1);
    PageLayout(true);
    while (articlePage < articlePages) TurnArticlePage(ArticleCommand::next);
    while (articlePage > 1) TurnArticlePage(ArticleCommand::previous);
    EXPECT_EQ(articlePage, 1);
    EXPECT_GE(articlePos, articleStart);
    EXPECT_LE(articlePos, articleEnd);
}

INSTANTIATE_TEST_SUITE_P(Untrusted, MalformedArticle, ::testing::ValuesIn(kMalformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::string text;
    const char* message;
};

const RefusedCase kRefusedCases[] = {
    {"Empty", "", "CacheLayoutGraphics: No \\^E to terminate file!"},
    {"NoEnd", "^P\nab\n", "CacheLayoutGraphics: No \\^E to terminate file!"},
    {"EndBeyondTheScanLimit", "^P\n" + std::string(29997, ' ') + "^E", "CacheLayoutGraphics: No \\^E to terminate file!"},
    {"EndOnlyInAPictureLine", "^P\n^G 1 2 3 ^E\n", "CacheLayoutGraphics: No \\^E to terminate file!"},
    {"NotHeadedWithAPage", "  words ^P ^E", "PageLayout: Text not headed with \\^P"},
    {"WordOfEightyLetters", "^P\n" + std::string(80, 'w') + " ^E", "PageLayout: Word limit exceeded"},
    {"PauseLineHidesTheEnd", "^P\nab\n^T 20 20 3 ^E", "CacheLayoutGraphics: No \\^E to terminate file!"},
    // Counted as two pages; the second ^P goes with the first one's line.
    {"PageHiddenOnAPageLine", "^P^P\n^E", "PageLayout: Text not headed with \\^P"},
};

class RefusedArticle : public Articles, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedArticle, EndsTheProgramWithItsMessage) {
    const RefusedCase& c = GetParam();
    EXPECT_EXIT(
        {
            SendOutputToDeathTest();
            LayOutFirstPage(c.text);
            while (articlePage < articlePages) PageLayout(true);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), c.message);
}

INSTANTIATE_TEST_SUITE_P(Untrusted, RefusedArticle, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Articles, EndJustInsideTheScanLimitIsFound) {
    Open("^P\n" + std::string(29995, ' ') + "^E");
    CacheLayoutGraphics();
    EXPECT_EQ(articlePages, 1);
}

}  // namespace
