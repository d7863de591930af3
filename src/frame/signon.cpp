// The screens of start-up.
//
// The sign-on picture lives in the program rather than in the data files,
// since it is on screen before they are read. It is kept as what it is made
// of - a background, framed panels, gauge slots and lines of lettering in a
// small built-in 5 x 7 type - and painted into 320 x 200 palette indices at
// start-up; from there it goes through the planar conversion and the scaled
// copy like any picture of the graphics file. Over it start-up draws the
// gauges and hardware indicators, and the prompt in the data set's own font.
//
// Then the notice screen and the title loop: the title pictures, the
// high-score table and a demo in turn, until a key or button opens the
// control panel, from which a game starts.
//
// Sections: sign-on type; sign-on picture; sign-on screen and prompt; notice
// screen; title loop.
#include "frame/signon.h"

#include <cstdlib>
#include <cstring>

#include "base/quit.h"
#include "data/graphicsfile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/video.h"
#include "sound/soundmanager.h"
#include "ui/controlpanel.h"
#include "ui/intermission.h"
#include "ui/menu.h"
#include "ui/text.h"

// Sign-on type ----------------------------------------------------------------------

namespace {

struct SignOnGlyph {
    char character;
    const char* rows[7];  // five columns each; '#' is set
};

// clang-format off
constexpr SignOnGlyph kSignOnType[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {'&', {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
};
// clang-format on

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kGlyphAdvance = 6;

const SignOnGlyph* GlyphFor(char c) {
    for (const SignOnGlyph& glyph : kSignOnType) {
        if (glyph.character == c) return &glyph;
    }
    return nullptr;  // a space, or a letter the type lacks: left blank
}

}  // namespace

const char* const* SignOnTypeRows(char c) {
    const SignOnGlyph* glyph = GlyphFor(c);
    return glyph == nullptr ? nullptr : glyph->rows;
}

namespace {

int LetteringWidth(const char* text, int scale) {
    const int length = static_cast<int>(std::strlen(text));
    return length == 0 ? 0 : (length * kGlyphAdvance - 1) * scale;
}

}  // namespace

// Sign-on picture ----------------------------------------------------------------------

namespace {

// Colours of the game palette.
constexpr std::uint8_t kBackground = 152;  // deep blue; also the prompt strip's colour
constexpr std::uint8_t kPanel = 156;       // darker blue inside the panels
constexpr std::uint8_t kPanelEdge = 23;    // light grey frame
constexpr std::uint8_t kPanelShade = 8;    // dark grey lower frame
constexpr std::uint8_t kSlot = 0;          // unlit gauge and indicator slots
constexpr std::uint8_t kHeading = 11;      // cyan
constexpr std::uint8_t kLabel = 15;        // white
constexpr std::uint8_t kShadow = 0;
constexpr std::uint8_t kTitleTop = 64;     // the title runs from pale to deep yellow
constexpr std::uint8_t kRule = 23;

class SignOnCanvas {
public:
    explicit SignOnCanvas(std::uint8_t* pixels) : pixels_(pixels) {}

    void Fill(int x, int y, int w, int h, std::uint8_t colour) {
        for (int row = y; row < y + h; ++row) {
            for (int column = x; column < x + w; ++column) Put(column, row, colour);
        }
    }

    // A raised panel: light top and left edges, dark bottom and right.
    void Panel(int x, int y, int w, int h) {
        Fill(x, y, w, h, kPanel);
        Fill(x, y, w, 1, kPanelEdge);
        Fill(x, y, 1, h, kPanelEdge);
        Fill(x, y + h - 1, w, 1, kPanelShade);
        Fill(x + w - 1, y, 1, h, kPanelShade);
    }

    // Lettering in the built-in type, each type pixel a scale x scale square;
    // `gradient` steps the colour down the rows (one palette step per
    // `gradient` rows), 0 keeps it flat.
    void Letter(const char* text, int x, int y, int scale, std::uint8_t colour, int gradient = 0) {
        for (const char* p = text; *p != '\0'; ++p, x += kGlyphAdvance * scale) {
            const SignOnGlyph* glyph = GlyphFor(*p);
            if (glyph == nullptr) continue;
            for (int row = 0; row < kGlyphHeight * scale; ++row) {
                const std::uint8_t shade =
                    static_cast<std::uint8_t>(colour + (gradient > 0 ? row / gradient : 0));
                for (int column = 0; column < kGlyphWidth * scale; ++column) {
                    if (glyph->rows[row / scale][column / scale] == '#') Put(x + column, y + row, shade);
                }
            }
        }
    }

    void Centred(const char* text, int centreX, int y, int scale, std::uint8_t colour, int gradient = 0) {
        Letter(text, centreX - LetteringWidth(text, scale) / 2, y, scale, colour, gradient);
    }

private:
    void Put(int x, int y, std::uint8_t colour) {
        if (x >= 0 && x < kSignOnWidth && y >= 0 && y < kSignOnHeight) {
            pixels_[y * kSignOnWidth + x] = colour;
        }
    }
    std::uint8_t* pixels_;
};

// Where start-up draws over the picture: gauge columns at x 49, 89 and 129 with
// ten bars each from y 163 upward every 8 lines, and indicators at x 164 on
// lines 105, 128 and 151.
constexpr int kGaugeColumns[3] = {49, 89, 129};
constexpr const char* kGaugeLabels[3] = {"MAIN", "PAGES", "SOUND"};
constexpr int kGaugeBottom = 163;
constexpr int kGaugeBars = 10;
constexpr int kIndicatorX = 164;
struct Indicator {
    int y;
    const char* label;
};
constexpr Indicator kIndicators[3] = {
    {105, "JOYSTICK"},
    {128, "FM SYNTH"},
    {151, "DIGITIZED"},
};

}  // namespace

void PaintSignOnPicture(std::uint8_t* pixels) {
    SignOnCanvas canvas(pixels);
    canvas.Fill(0, 0, kSignOnWidth, kSignOnHeight, kBackground);

    // Title, with a drop shadow, and the edition line under a rule.
    canvas.Centred("BRACKMOOR 3-D", 162, 14, 3, kShadow);
    canvas.Centred("BRACKMOOR 3-D", 160, 12, 3, kTitleTop, 3);
    canvas.Fill(16, 44, 288, 1, kRule);
    canvas.Centred("THE DELUXE EDITION  V1.10", 160, 52, 1, kLabel);

    // The gauges: one slot per bar, a label under each column.
    canvas.Panel(30, 70, 124, 116);
    canvas.Centred("MEMORY", 92, 76, 1, kHeading);
    for (int column = 0; column < 3; ++column) {
        for (int bar = 0; bar < kGaugeBars; ++bar) {
            canvas.Fill(kGaugeColumns[column] - 1, kGaugeBottom - 8 * bar - 1, 8, 7, kSlot);
        }
        canvas.Centred(kGaugeLabels[column], kGaugeColumns[column] + 3, 173, 1, kLabel);
    }

    // The hardware indicators: a slot and its name each.
    canvas.Panel(158, 70, 134, 116);
    canvas.Centred("HARDWARE", 225, 76, 1, kHeading);
    for (const Indicator& indicator : kIndicators) {
        canvas.Fill(kIndicatorX - 2, indicator.y - 2, 16, 6, kSlot);
        canvas.Letter(indicator.label, 186, indicator.y - 2, 1, kLabel);
    }
}

// Sign-on screen and prompt -------------------------------------------------------------

void DrawSignOnScreen() {
    // calloc, though every byte is painted, so that the compiler does not
    // take the check for a read of the fresh block.
    auto* picture = static_cast<std::uint8_t*>(std::calloc(kSignOnWidth * kSignOnHeight, 1));
    RequireMemory(picture, "signon", __LINE__);
    PaintSignOnPicture(picture);
    VL_MungePic(picture, kSignOnWidth, kSignOnHeight);
    VL_MemToScreenScaledCoord(picture, kSignOnWidth, kSignOnHeight, 0, 0);
    std::free(picture);
}

void DrawSignOnDecorations() {
    // Ten bars a column, lit from the bottom in colours 108 up to 99.
    for (const int x : kGaugeColumns) {
        for (int bar = 0; bar < kGaugeBars; ++bar) {
            VH_Bar(x, kGaugeBottom - 8 * bar, 6, 5, 108 - bar);
        }
    }
    // On this machine the joystick is SDL's first joystick; the sound
    // indicators stand for a digitized-sound output (the mixer opened) or,
    // failing that, the FM chip (always emulated, so always there).
    if (JoystickPresent()) VH_Bar(kIndicatorX, kIndicators[0].y, 12, 2, 14);
    if (digiDevicePresent) {
        VH_Bar(kIndicatorX, kIndicators[2].y, 12, 2, 14);
    } else if (fmChipPresent) {
        VH_Bar(kIndicatorX, kIndicators[1].y, 12, 2, 14);
    }
}

namespace {

void PromptLine(const char* text, int colour) {
    VH_Bar(0, 189, 300, 11, VL_GetPixel(0, 0));
    US_SetColors(colour, 4);
    windowX = 0;
    windowW = 320;
    printY = 190;
    US_CPrintLine(text);
    VL_PresentScreen();
}

}  // namespace

void SignOnPrompt() {
    PromptLine("Press a key", 14);
    IN_WaitAck();
    PromptLine("Working...", 10);
    US_SetColors(0, 15);
}

// Notice screen ---------------------------------------------------------------------------

namespace {

bool TallScreen() { return screenHeight == 240 || screenHeight == 480; }

constexpr const char* kNoticeLines[] = {
    "Please do NOT call Quorvale or\n",
    "Orb for any reason concerning\n",
    "this game.  They didn't make\n",
    "this mod - We did!\n\n",
    "Thanks.\n\n",
    "        Malvet & Co.\n",
};

}  // namespace

void DrawNoticeScreen() {
    VH_Bar(0, 0, 320, TallScreen() ? 240 : 200, 41);
    VH_Bar(0, 10, 320, 24, 0);
    VH_Hlin(0, 319, 32, 44);

    CA_LoadGraphicsChunk(2);
    fontNumber = 1;
    US_SetColors(71, 45);
    printX = 110;
    printY = 15;
    US_Print("Attention");

    US_SetColors(22, 45);
    windowX = 40;
    printX = 40;
    printY = TallScreen() ? 70 : 50;
    for (const char* line : kNoticeLines) US_Print(line);
}

void ShowNoticeScreen() {
    VL_FadeOut(30);
    DrawNoticeScreen();
    VL_PresentScreen();
    VL_FadeIn(30);
    IN_WaitAck();
}

// Title loop ----------------------------------------------------------------------------------

namespace {

void DrawTitlePicture(int chunk, int tallY, int shortY) {
    CA_LoadGraphicsChunk(chunk);
    VH_DrawPicture(0, TallScreen() ? tallY : shortY, chunk);
    CA_FreeGraphicsChunk(chunk);
}

}  // namespace

void DrawTitleScreen(bool second) {
    if (second) {
        DrawTitlePicture(101, 20, 0);
        return;
    }
    // 240 lines leave bands above and below the 200-line art.
    if (screenHeight % 200 != 0) VL_FillScreen(0);
    DrawTitlePicture(100, 20, 0);
    DrawTitlePicture(99, 120, 100);
}

void TitleLoopRound(int& demoCounter) {
    if (!RunAttractSequence(demoCounter)) {
        VL_FadeOut(30);
        StartMenuMusic(7);
        return;
    }

    VL_FadeOut(30);
    RunControlPanel(0);  // starts or loads a game, or goes back to the title
    if (!startGameRequested && !restoredFromSave) return;
    RunGame();
    VL_FadeOut(30);
    StartMenuMusic(7);
}

bool RunAttractSequence(int& demoCounter) {
    DrawTitleScreen(false);
    VL_PresentScreen();
    VL_FadeIn(30);
    if (IN_WaitInput(1050)) return true;

    VL_FadeOut(30);
    DrawTitleScreen(true);
    VL_PresentScreen();
    VL_FadeIn(30);
    if (IN_WaitInput(700)) return true;

    VL_FadeOut(30);
    DrawScoreTable();
    VL_PresentScreen();
    VL_FadeIn(30);
    if (IN_WaitInput(700)) return true;

    RunDemo(demoCounter % 4);
    demoCounter = (demoCounter + 1) % 4;
    return exitReason == 7;  // a key or button stopped the demo
}

void TitleLoop() {
    VL_FadeOut(30);
    int demoCounter = 0;
    for (;;) TitleLoopRound(demoCounter);
}
