// The text layer.
//
// Owns the text state (window, print and pen positions, font, colours and
// the text-field cursor). Reads fonts from the graphics reader's chunk
// table, draws through the video layer and the tile latch, and reads the pad
// through the menu engine's control reader and the keyboard through the
// input manager. Every screen that shows words calls it.
//
// Sections: state; fonts; printing; windows; line entry.
#include "ui/text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "base/quit.h"
#include "base/random.h"
#include "data/graphicsfile.h"
#include "data/pagefile.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/video.h"
#include "ui/menu.h"

// State ------------------------------------------------------------------------------

std::uint16_t windowX = 0, windowY = 0, windowW = 320, windowH = 200;
std::uint16_t printX = 0, printY = 0;
std::int32_t penX = 0, penY = 0;
std::int32_t fontNumber = 0;
std::uint8_t fontColor = 0, backColor = 15;
std::uint8_t cursorShown = 0;

// The text layer's own state needs no starting; its random numbers do.
void US_Start() { US_StartRandom(); }

void US_Stop() { US_StopRandom(); }

void US_SetColors(int foreground, int background) {
    fontColor = static_cast<std::uint8_t>(foreground);
    backColor = static_cast<std::uint8_t>(background);
}

// Fonts ---------------------------------------------------------------------------------
//
// A font chunk: s16 glyph height, 256 u16 glyph offsets, 256 u8 widths, and
// each glyph's width x height bytes row by row (non-zero = set).

namespace {

constexpr int kFontHeaderBytes = 2 + 2 * 256 + 256;

struct FontView {
    const std::uint8_t* data;
    std::int32_t size;
    int height;
};

const char* GraphicsFileName() {
    static char name[16];
    std::snprintf(name, sizeof name, "vgagraph.%s", graphicsExtension);
    return name;
}

FontView CurrentFont() {
    const int chunk = 1 + (fontNumber == 1 ? 1 : 0);
    const std::uint8_t* data = graphicsChunks[chunk];
    const std::int32_t size = graphicsChunkSizes[chunk];
    if (data == nullptr) Quit("%s: font %i (chunk %i) is missing", GraphicsFileName(), chunk - 1, chunk);
    if (size < kFontHeaderBytes) Quit("%s: font chunk %i is too short", GraphicsFileName(), chunk);
    const int height = static_cast<std::int16_t>(data[0] | data[1] << 8);
    if (height < 0) Quit("%s: font chunk %i has the height %i", GraphicsFileName(), chunk, height);
    return {data, size, height};
}

int GlyphWidth(const FontView& font, std::uint8_t c) { return font.data[514 + c]; }

// The glyph's bitmap, checked to lie inside the chunk.
const std::uint8_t* GlyphBitmap(const FontView& font, std::uint8_t c) {
    const std::size_t offset = font.data[2 + 2 * c] | font.data[3 + 2 * c] << 8;
    const std::size_t bytes = static_cast<std::size_t>(GlyphWidth(font, c)) * font.height;
    if (offset + bytes > static_cast<std::size_t>(font.size)) {
        Quit("%s: font chunk %i: glyph %i lies outside the chunk", GraphicsFileName(),
             1 + (fontNumber == 1 ? 1 : 0), c);
    }
    return font.data + offset;
}

void MeasureBytes(const FontView& font, const char* text, std::size_t count, int* width) {
    int w = 0;
    for (std::size_t i = 0; i < count; ++i) w += GlyphWidth(font, static_cast<std::uint8_t>(text[i]));
    *width = w;
}

}  // namespace

void US_MeasureString(const char* text, int* width, int* height) {
    const FontView font = CurrentFont();
    MeasureBytes(font, text, std::strlen(text), width);
    *height = font.height;
}

int US_FontHeight() { return CurrentFont().height; }

// Printing ------------------------------------------------------------------------------

void US_DrawString(const char* text) {
    const FontView font = CurrentFont();
    const int s = static_cast<int>(scaleFactor);
    std::uint8_t* pixels = VL_LockPixels(drawSurface);
    const int surfaceW = drawSurface->w;
    const int surfaceH = drawSurface->h;

    for (const char* p = text; *p != '\0'; ++p) {
        const std::uint8_t c = static_cast<std::uint8_t>(*p);
        const int width = GlyphWidth(font, c);
        if (width == 0) continue;
        const std::uint8_t* glyph = GlyphBitmap(font, c);
        for (int column = 0; column < width; ++column, ++penX) {
            const std::int64_t sx = std::int64_t{penX} * s;
            // Text is the callers' to keep on the screen; a glyph that would
            // leave the surface is cut off at its edge rather than written
            // outside it.
            if (sx < 0 || sx + s > surfaceW) continue;
            for (int row = 0; row < font.height; ++row) {
                if (glyph[row * width + column] == 0) continue;
                const std::int64_t sy = (std::int64_t{penY} + row) * s;
                if (sy < 0 || sy + s > surfaceH) continue;
                std::uint8_t* block = pixels + sy * drawPitch + sx;
                for (int r = 0; r < s; ++r, block += drawPitch) std::memset(block, fontColor, s);
            }
        }
    }
    VL_UnlockPixels(drawSurface);
}

namespace {

// Calls print(line) for each newline-separated line of text; `ended` tells
// whether a newline followed it. A text ending in a newline has no empty
// line after it.
template <typename Print>
void ForEachLine(const char* text, Print print) {
    char line[256];
    const char* p = text;
    while (*p != '\0') {
        const char* end = std::strchr(p, '\n');
        const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - p) : std::strlen(p);
        // Lines longer than the copy are cut: no screen is that wide.
        const std::size_t kept = std::min(length, sizeof line - 1);
        std::memcpy(line, p, kept);
        line[kept] = '\0';
        print(line, end != nullptr);
        p += length;
        if (*p == '\n') ++p;
    }
}

}  // namespace

void US_Print(const char* text) {
    ForEachLine(text, [](const char* line, bool ended) {
        int width = 0, height = 0;
        US_MeasureString(line, &width, &height);
        penX = printX;
        penY = printY;
        US_DrawString(line);
        if (ended) {
            printY = static_cast<std::uint16_t>(printY + height);
            printX = windowX;
        } else {
            printX = static_cast<std::uint16_t>(printX + width);
        }
    });
}

void US_PrintUnsigned(std::uint32_t n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lu", static_cast<unsigned long>(n));
    US_Print(buffer);
}

void US_PrintSigned(std::int32_t n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(n));
    US_Print(buffer);
}

void US_CPrintLine(const char* line) {
    int width = 0, height = 0;
    US_MeasureString(line, &width, &height);
    if (width > windowW) Quit("US_CPrintLine() - String exceeds width");
    penX = windowX + (windowW - width) / 2;
    penY = printY;
    US_DrawString(line);
    printY = static_cast<std::uint16_t>(printY + height);
}

void US_CPrint(const char* text) {
    ForEachLine(text, [](const char* line, bool) { US_CPrintLine(line); });
}

void US_CenterPrint(const char* text) {
    int width = 0, height = 0;
    US_MeasureString(text, &width, &height);
    penX = windowX + (windowW - width) / 2;
    penY = windowY + (windowH - height) / 2;
    US_DrawString(text);
}

// Windows -------------------------------------------------------------------------------

void US_FrameWindow(int x, int y, int w, int h) {
    windowX = static_cast<std::uint16_t>(8 * x);
    windowY = static_cast<std::uint16_t>(8 * y);
    windowW = static_cast<std::uint16_t>(8 * w);
    windowH = static_cast<std::uint16_t>(8 * h);
    printX = windowX;
    printY = windowY;
    VH_Bar(windowX, windowY, windowW, windowH, 15);

    // Tiles: 0 top-left, 1 top edge, 2 top-right, 3 left edge, 4 right edge,
    // 5 bottom-left, 6 bottom edge, 7 bottom-right.
    const int left = 8 * x - 8;
    const int top = 8 * y - 8;
    const int right = left + 8 * w + 8;
    const int bottom = top + 8 * h + 8;
    VH_DrawLatchedTile(left, top, 0);
    VH_DrawLatchedTile(left, bottom, 5);
    for (int tx = left + 8; tx <= right - 8; tx += 8) {
        VH_DrawLatchedTile(tx, top, 1);
        VH_DrawLatchedTile(tx, bottom, 6);
    }
    VH_DrawLatchedTile(right, top, 2);
    VH_DrawLatchedTile(right, bottom, 7);
    for (int ty = top + 8; ty <= bottom - 8; ty += 8) {
        VH_DrawLatchedTile(left, ty, 3);
        VH_DrawLatchedTile(right, ty, 4);
    }
}

// Line entry ----------------------------------------------------------------------------

namespace {

// The letters the pad steps through; index 0 is the space.
constexpr char kPadLetters[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ.,-!?0123456789";
constexpr int kPadLetterCount = sizeof kPadLetters - 1;  // 42

constexpr std::int32_t kHoldDelay = 17;     // tics before a held direction repeats
constexpr std::int32_t kRepeatDelay = 8;    // tics between repeats
constexpr std::int32_t kButtonDelay = 18;   // tics between button actions
constexpr std::int32_t kEntryDelay = 35;    // no button acts this soon after entry
constexpr std::int32_t kBlinkTics = 36;

std::int32_t TicsBetween(std::int32_t from, std::int32_t to) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(to) - static_cast<std::uint32_t>(from));
}

int PadLetterIndex(char c) {
    for (int i = 0; i < kPadLetterCount; ++i) {
        if (kPadLetters[i] == c) return i;
    }
    return -1;
}

int TextWidth(const LineEdit& edit) {
    int width = 0, height = 0;
    US_MeasureString(edit.text, &width, &height);
    return width;
}

// Whether a character may be added: room in the buffer, within maxChars and
// narrower than maxWidth (each limit only when it is not 0).
bool RoomForMore(const LineEdit& edit) {
    if (edit.length >= kEditLineLimit) return false;
    if (edit.maxChars != 0 && edit.length >= edit.maxChars) return false;
    if (edit.maxWidth != 0 && TextWidth(edit) >= edit.maxWidth) return false;
    return true;
}

void InsertAt(LineEdit& edit, int index, char c) {
    std::memmove(edit.text + index + 1, edit.text + index, static_cast<std::size_t>(edit.length - index + 1));
    edit.text[index] = c;
    ++edit.length;
}

void RemoveAt(LineEdit& edit, int index) {
    std::memmove(edit.text + index, edit.text + index + 1, static_cast<std::size_t>(edit.length - index));
    --edit.length;
}

// Up or down on the pad: the character at the cursor steps through the pad
// letters; at the end of the text a new character is made first.
bool StepLetter(LineEdit& edit, int step) {
    if (edit.cursor == edit.length) {
        if (!RoomForMore(edit)) return false;
        InsertAt(edit, edit.length, '\0');  // a new character: outside the letter set
    }
    const int index = PadLetterIndex(edit.text[edit.cursor]);
    int next;
    if (index < 0) {
        next = step > 0 ? PadLetterIndex('A') : kPadLetterCount - 1;
    } else {
        next = (index + step + kPadLetterCount) % kPadLetterCount;
    }
    edit.text[edit.cursor] = kPadLetters[next];
    return true;
}

bool PadDirection(LineEdit& edit, std::int32_t direction) {
    switch (direction) {
        case menuUp:
            return StepLetter(edit, 1);
        case menuDown:
            return StepLetter(edit, -1);
        case menuRight:
            if (edit.cursor >= kEditLineLimit) return false;
            if (edit.cursor == edit.length) {
                if (!RoomForMore(edit)) return false;
                InsertAt(edit, edit.length, ' ');
            }
            ++edit.cursor;
            return true;
        case menuLeft:
            if (edit.cursor == 0) return false;
            if (edit.cursor == edit.length - 1 && edit.text[edit.cursor] == ' ') {
                RemoveAt(edit, edit.cursor);
            }
            --edit.cursor;
            return true;
        default:
            return false;
    }
}

bool DeleteBeforeCursor(LineEdit& edit) {
    if (edit.cursor == 0) return false;
    --edit.cursor;
    RemoveAt(edit, edit.cursor);
    return true;
}

bool Keyboard(LineEdit& edit, std::int32_t key, std::uint8_t character) {
    switch (key) {
        case SDLK_BACKSPACE:
            return DeleteBeforeCursor(edit);
        case SDLK_RETURN:
            edit.outcome = EditOutcome::accepted;
            return false;
        case SDLK_ESCAPE:
            if (edit.escapeAllowed) edit.outcome = EditOutcome::cancelled;
            return false;
        case SDLK_DELETE:
            if (edit.cursor >= edit.length) return false;
            RemoveAt(edit, edit.cursor);
            return true;
        case SDLK_RIGHT:
            if (edit.cursor >= edit.length) return false;
            ++edit.cursor;
            return true;
        case SDLK_LEFT:
            if (edit.cursor == 0) return false;
            --edit.cursor;
            return true;
        case SDLK_HOME:
            if (edit.cursor == 0) return false;
            edit.cursor = 0;
            return true;
        case SDLK_END:
            if (edit.cursor == edit.length) return false;
            edit.cursor = edit.length;
            return true;
        case SDLK_KP5:
        case SDLK_UP:
        case SDLK_DOWN:
        case SDLK_INSERT:
        case SDLK_PAGEUP:
        case SDLK_PAGEDOWN:
            return false;
        default:
            break;
    }
    if (character < 32 || character > 126 || !RoomForMore(edit)) return false;
    InsertAt(edit, edit.cursor, static_cast<char>(character));
    ++edit.cursor;
    return true;
}

}  // namespace

void US_BeginEdit(LineEdit& edit, const char* initial, bool escapeAllowed, int maxChars,
                  int maxWidth, std::int32_t now) {
    edit = LineEdit{};
    // The text never holds more than the caller's result can take back: an
    // initial text longer than maxChars is cut to it.
    const int limit = maxChars > 0 ? std::min(maxChars, kEditLineLimit) : kEditLineLimit;
    if (initial != nullptr) {
        std::size_t length = 0;
        while (length < static_cast<std::size_t>(limit) && initial[length] != '\0') ++length;
        std::memcpy(edit.text, initial, length);
        edit.text[length] = '\0';
        edit.length = static_cast<int>(length);
    }
    edit.cursor = edit.length;
    edit.maxChars = maxChars;
    edit.maxWidth = maxWidth;
    edit.escapeAllowed = escapeAllowed;
    edit.holdStart = edit.lastPadAction = edit.lastButtonAction = edit.entered = now;
}

bool US_EditLineStep(LineEdit& edit, const MenuInput& pad, std::int32_t key,
                     std::uint8_t character, std::int32_t now) {
    bool changed = false;
    bool padActed = false;

    // A new direction acts at once; a held one repeats after a pause.
    bool act = false;
    if (pad.direction != edit.direction) {
        edit.direction = pad.direction;
        edit.holdStart = now;
        act = true;
    } else if (TicsBetween(edit.holdStart, now) > kHoldDelay &&
               TicsBetween(edit.lastPadAction, now) > kRepeatDelay) {
        act = true;
    }
    if (act && pad.direction != menuStill) {
        edit.lastPadAction = now;
        padActed = true;
        changed = PadDirection(edit, pad.direction);
    }

    if (TicsBetween(edit.lastButtonAction, now) >= kButtonDelay &&
        TicsBetween(edit.entered, now) >= kEntryDelay) {
        if (pad.button0) {
            edit.outcome = EditOutcome::accepted;
            padActed = true;
        } else if (pad.button1 && edit.escapeAllowed) {
            edit.outcome = EditOutcome::cancelled;
            padActed = true;
        } else if (pad.button2) {
            changed = DeleteBeforeCursor(edit) || changed;
            edit.lastButtonAction = now;
            padActed = true;
        }
    }
    if (edit.outcome != EditOutcome::editing) return changed;

    if (!padActed && (key != 0 || character != 0)) changed = Keyboard(edit, key, character) || changed;
    return changed;
}

namespace {

// Draws text at (x, y) in the given colour, leaving the font colour as it was.
void DrawAt(int x, int y, const char* text, std::uint8_t colour) {
    const std::uint8_t saved = fontColor;
    fontColor = colour;
    penX = x;
    penY = y;
    US_DrawString(text);
    fontColor = saved;
}

// The cursor is the font's character 128, drawn where it was last put so
// that it can be taken off again after the text moved.
void DrawCursor(int x, int y, std::uint8_t colour) {
    const char cursor[2] = {static_cast<char>(128), '\0'};
    DrawAt(x, y, cursor, colour);
}

int CursorX(int x, const LineEdit& edit) {
    char before[kEditLineLimit + 1];
    std::memcpy(before, edit.text, static_cast<std::size_t>(edit.cursor));
    before[edit.cursor] = '\0';
    int width = 0, height = 0;
    US_MeasureString(before, &width, &height);
    return x + width - 1;
}

}  // namespace

bool US_EditLine(int x, int y, char* result, const char* initial, bool escapeAllowed,
                 int maxChars, int maxWidth) {
    LineEdit edit;
    US_BeginEdit(edit, initial, escapeAllowed, maxChars, maxWidth, GetTimeCount());

    char shown[kEditLineLimit + 1];
    std::memcpy(shown, edit.text, sizeof shown);
    DrawAt(x, y, shown, fontColor);
    int cursorAt = CursorX(x, edit);
    cursorShown = 1;
    DrawCursor(cursorAt, y, fontColor);
    std::int32_t blinkTime = GetTimeCount();

    while (edit.outcome == EditOutcome::editing) {
        MenuInput pad;
        ReadMenuInput(&pad);
        const std::int32_t key = lastKeyCode;
        const std::uint8_t character = lastChar;
        lastKeyCode = 0;
        lastChar = 0;

        const std::int32_t now = GetTimeCount();
        if (US_EditLineStep(edit, pad, key, character, now)) {
            if (cursorShown) DrawCursor(cursorAt, y, backColor);
            DrawAt(x, y, shown, backColor);
            std::memcpy(shown, edit.text, sizeof shown);
            DrawAt(x, y, shown, fontColor);
            cursorAt = CursorX(x, edit);
            cursorShown = 1;
            DrawCursor(cursorAt, y, fontColor);
            blinkTime = now;
        } else if (edit.outcome == EditOutcome::editing) {
            if (TicsBetween(blinkTime, now) >= kBlinkTics) {
                cursorShown ^= 1;
                DrawCursor(cursorAt, y, cursorShown ? fontColor : backColor);
                blinkTime = now;
            } else {
                SleepMilliseconds(5);
            }
        }
        VL_PresentScreen();
    }

    if (cursorShown) DrawCursor(cursorAt, y, backColor);
    cursorShown = 0;
    const bool accepted = edit.outcome == EditOutcome::accepted;
    if (accepted) {
        std::memcpy(result, edit.text, static_cast<std::size_t>(edit.length) + 1);
    } else {
        DrawAt(x, y, shown, fontColor);
    }
    VL_PresentScreen();
    IN_ResetKeys();
    return accepted;
}
