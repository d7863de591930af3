// The text layer: a text window with a print position, printing and centring
// in the current proportional font, framed windows of 8 x 8 tiles, and a
// one-line text field driven by the pad or the keyboard.
//
// Coordinates are in the 320-wide art space; drawing scales them by
// scaleFactor. Fonts are graphics chunks 1 (font 0) and 2 (font 1); the
// caller loads the chunk before printing with it.
//
// Contents
//   State ............ window, print and pen positions, font and colours
//   Start and stop ... US_Start, US_Stop
//   Measuring ........ US_MeasureString, US_FontHeight
//   Printing ......... US_DrawString, US_Print, US_PrintUnsigned, US_PrintSigned,
//                      US_CPrintLine, US_CPrint, US_CenterPrint, US_SetColors
//   Windows .......... US_FrameWindow
//   Line entry ....... US_EditLine, LineEdit, US_EditLineStep
#pragma once

#include <cstdint>

// State -----------------------------------------------------------------------------
extern std::uint16_t windowX, windowY, windowW, windowH;
extern std::uint16_t printX, printY;
extern std::int32_t penX, penY;
extern std::int32_t fontNumber;  // 0 or 1
extern std::uint8_t fontColor, backColor;
extern std::uint8_t cursorShown;

// Start and stop ------------------------------------------------------------------
void US_Start();
void US_Stop();

// Measuring -----------------------------------------------------------------------
void US_MeasureString(const char* text, int* width, int* height);
int US_FontHeight();

// Printing ------------------------------------------------------------------------
void US_SetColors(int foreground, int background);
// Draws text at (penX, penY) in fontColor; penX ends after the text.
void US_DrawString(const char* text);
void US_Print(const char* text);
void US_PrintUnsigned(std::uint32_t n);
void US_PrintSigned(std::int32_t n);
// One line centred in the window at printY; too wide a line ends the program.
void US_CPrintLine(const char* line);
void US_CPrint(const char* text);
// The text as one line in the middle of the window.
void US_CenterPrint(const char* text);

// Windows -------------------------------------------------------------------------
// Makes (8x, 8y, 8w, 8h) the text window, fills it white and frames it.
void US_FrameWindow(int x, int y, int w, int h);

// Line entry ----------------------------------------------------------------------
constexpr int kEditLineLimit = 127;  // characters

// Edits a line drawn at (x, y). True when accepted (result receives the text,
// so it must hold maxChars + 1 bytes); false when cancelled (result as it was).
bool US_EditLine(int x, int y, char* result, const char* initial, bool escapeAllowed,
                 int maxChars, int maxWidth);

// The state of one edit and its rules, apart from drawing and input, so that
// they can be followed pass by pass.
enum class EditOutcome { editing, accepted, cancelled };
struct LineEdit {
    char text[kEditLineLimit + 1] = "";
    int length = 0;
    int cursor = 0;
    int maxChars = 0;
    int maxWidth = 0;
    bool escapeAllowed = false;
    EditOutcome outcome = EditOutcome::editing;
    // Pad timing, in tics.
    std::int32_t direction = 8;  // the pad direction of the previous pass
    std::int32_t holdStart = 0;
    std::int32_t lastPadAction = 0;
    std::int32_t lastButtonAction = 0;
    std::int32_t entered = 0;
};
void US_BeginEdit(LineEdit& edit, const char* initial, bool escapeAllowed, int maxChars,
                  int maxWidth, std::int32_t now);
// One pass with the pad's direction (0 up, 2 right, 4 down, 6 left, 8 none)
// and buttons, the key code and the character typed since the last pass.
// True when the text or the cursor changed.
struct MenuInput;
bool US_EditLineStep(LineEdit& edit, const MenuInput& pad, std::int32_t key,
                     std::uint8_t character, std::int32_t now);
