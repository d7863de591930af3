// Help and article pages (see articles.h).
//
// Owns the layout state and the pager's memory of button 0. Reads the
// article and its pictures from the graphics reader's chunk table, draws with
// the picture and text layers, reads the pad and keys through the menu
// engine's control reader, and stops the menu music through the sound
// manager. Callers: the control panel and the victory sequence.
//
// Sections: layout state; reading the text; pictures and boxes; rows;
// caching; page layout; commands and words; pager; entry points.
#include "ui/articles.h"

#include <algorithm>
#include <cstdio>

#include "base/clock.h"
#include "base/quit.h"
#include "data/audiofile.h"
#include "data/graphicsfile.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/video.h"
#include "sound/soundmanager.h"
#include "ui/menu.h"
#include "ui/text.h"
#include "world/world.h"

// Layout state ---------------------------------------------------------------------------

const std::uint8_t* articleStart = nullptr;
const std::uint8_t* articleEnd = nullptr;
const std::uint8_t* articlePos = nullptr;
std::int32_t articlePages = 0;
std::int32_t articlePage = 0;
bool pageFull = false;
std::int32_t textRow = 0;
std::int32_t rowLeft[kArticleRows] = {};
std::int32_t rowRight[kArticleRows] = {};

namespace {

constexpr int kPageWidth = 320;
constexpr int kPageHeight = 200;
constexpr int kPageColour = 17;
constexpr int kLeftEdge = 16;
constexpr int kRightEdge = 304;
constexpr int kFirstRowY = 16;
constexpr int kRowHeight = 10;
constexpr int kSpaceWidth = 7;
constexpr int kMiddle = 160;
constexpr int kPageNumberX = 213;
constexpr int kPageNumberY = 183;
constexpr int kPageNumberColour = 79;
constexpr int kArticleFontChunk = 1;  // font 0
constexpr int kPageTurnTics = 20;
constexpr int kPollMilliseconds = 5;
constexpr int kFadeInSteps = 10;
constexpr int kFadeOutSteps = 30;

struct FramePicture {
    int picture, x, y;
};
constexpr FramePicture kFrame[] = {{17, 0, 0}, {18, 0, 8}, {19, 312, 8}, {20, 8, 176}};

// The pager's memory: button 0 turns one page per press, so that a press
// that lasts a few polls does not run through the article.
bool button0Held = false;

// Reading the text ------------------------------------------------------------------------
//
// Every read goes through a position and the article's end: nothing here
// looks at a byte at or past articleEnd.

int UpperAt(const std::uint8_t* p) {
    if (p >= articleEnd) return 0;
    const int c = *p;
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

int HexValue(std::uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A decimal number: whatever is not a digit before it is skipped (across
// lines too, as far as the text goes); 0 when the text ends first.
std::int32_t ReadNumber(const std::uint8_t*& p) {
    while (p < articleEnd && !IsDigit(*p)) ++p;
    std::int32_t value = 0;
    while (p < articleEnd && IsDigit(*p)) {
        value = std::min(value * 10 + (*p - '0'), kArticleNumberLimit);
        ++p;
    }
    return value;
}

// Past the next newline, or to the end.
void SkipLine(const std::uint8_t*& p) {
    while (p < articleEnd && *p != '\n') ++p;
    if (p < articleEnd) ++p;
}

bool IsPageCommand(const std::uint8_t* p) { return p < articleEnd && *p == '^' && UpperAt(p + 1) == 'P'; }

// Forward to the next caret followed by P or E (staying on it), or to the end.
void SkipToPageEnd() {
    while (articlePos < articleEnd) {
        if (*articlePos == '^') {
            const int c = UpperAt(articlePos + 1);
            if (c == 'P' || c == 'E') return;
        }
        ++articlePos;
    }
}

// Back to the caret of the nearest ^P before articlePos, or to the start.
void BackToPageCommand() {
    const std::uint8_t* p = articlePos;
    while (p > articleStart) {
        --p;
        if (IsPageCommand(p)) break;
    }
    articlePos = p;
}

// Pictures and boxes ---------------------------------------------------------------------

bool IsPictureChunk(std::int32_t picture) { return picture >= kFirstPicture && picture <= kLastPicture; }

// A picture that can be drawn: a picture chunk that is loaded.
bool PictureAvailable(std::int32_t picture) {
    return IsPictureChunk(picture) && graphicsChunks[picture] != nullptr;
}

// Draws the picture at (x rounded down to a multiple of 8, y), cut at the
// page's edges. False, drawing nothing, for a picture that is not there.
bool DrawArticlePicture(std::int32_t x, std::int32_t y, std::int32_t picture) {
    if (!PictureAvailable(picture)) return false;
    const PictureSize size = PictureSizeOf(picture);
    x &= ~7;
    if (x + size.width <= kPageWidth && y + size.height <= kPageHeight) {
        VH_DrawPicture(x, y, picture);
        return true;
    }
    const int width = std::min<std::int32_t>(size.width, kPageWidth - x);
    const int height = std::min<std::int32_t>(size.height, kPageHeight - y);
    if (width <= 0 || height <= 0) return true;
    const int s = static_cast<int>(scaleFactor);
    VL_MemToScreenScaledCoord(graphicsChunks[picture], size.width, size.height, 0, 0, x * s, y * s,
                              width, height);
    return true;
}

// A box of the page colour, cut at the page's edges.
void ClearBox(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    const std::int32_t right = std::min(x + width, kPageWidth);
    const std::int32_t bottom = std::min(y + height, kPageHeight);
    if (x < right && y < bottom) VH_Bar(x, y, right - x, bottom - y, kPageColour);
}

void LoadPicture(std::int32_t picture) {
    if (IsPictureChunk(picture)) CA_LoadGraphicsChunk(picture);
}

// Waits `ms`, keeping the window's events handled (a long pause in an
// article must not leave the window unanswered).
void PauseMilliseconds(std::int32_t ms) {
    while (ms > 0) {
        const std::int32_t step = std::min(ms, 10);
        IN_PumpEvents();
        SleepMilliseconds(static_cast<std::uint32_t>(step));
        ms -= step;
    }
}

// Rows ------------------------------------------------------------------------------------

void NewRow() {
    ++textRow;
    if (textRow >= kArticleRows) {
        textRow = kArticleRows;
        pageFull = true;
        SkipToPageEnd();
        return;
    }
    penX = rowLeft[textRow];
    penY += kRowHeight;
}

// A picture's margins: the rows beside it start right of it (a picture on
// the left half) or end left of it.
void FlowAroundPicture(std::int32_t x, std::int32_t y, std::int32_t picture) {
    const PictureSize size = PictureSizeOf(picture);
    const bool onLeft = x + size.width / 2 <= kMiddle;
    const std::int32_t edge = onLeft ? x + size.width + 8 : std::min(x - 8, kPageWidth);
    const int first = std::max(0, (y - kFirstRowY) / kRowHeight);
    const int last = std::min(kArticleRows - 1, (y + size.height - kFirstRowY) / kRowHeight);
    for (int row = first; row <= last; ++row) (onLeft ? rowLeft : rowRight)[row] = edge;
    if (penX < rowLeft[textRow]) penX = rowLeft[textRow];
}

}  // namespace

// Caching ---------------------------------------------------------------------------------

void OpenArticle(const std::uint8_t* text, std::int32_t length) {
    articleStart = text;
    articleEnd = text + (text != nullptr && length > 0 ? length : 0);
    articlePos = articleStart;
}

void CacheLayoutGraphics() {
    articlePage = 0;
    articlePages = 0;
    const std::uint8_t* limit = articleStart + std::min<std::int64_t>(articleEnd - articleStart, kArticleScanLimit);
    const std::uint8_t* p = articleStart;
    while (p < limit) {
        if (*p != '^') {
            ++p;
            continue;
        }
        const int command = UpperAt(p + 1);
        if (command == 'P') {
            ++articlePages;
            p += 2;
        } else if (command == 'E') {
            for (const FramePicture& f : kFrame) LoadPicture(f.picture);
            articlePos = articleStart;
            return;
        } else if (command == 'G' || command == 'T') {
            p += 2;
            ReadNumber(p);  // y
            ReadNumber(p);  // x
            const std::int32_t picture = ReadNumber(p);
            if (command == 'T') ReadNumber(p);  // tics
            SkipLine(p);
            LoadPicture(picture);
        } else {
            ++p;
        }
    }
    Quit("CacheLayoutGraphics: No ^E to terminate file!");
}

// Page layout -----------------------------------------------------------------------------

void PageLayout(bool showNumber) {
    const std::uint8_t savedColour = fontColor;
    fontColor = 0;

    VH_Bar(0, 0, kPageWidth, kPageHeight, kPageColour);
    for (const FramePicture& f : kFrame) DrawArticlePicture(f.x, f.y, f.picture);

    std::fill(std::begin(rowLeft), std::end(rowLeft), kLeftEdge);
    std::fill(std::begin(rowRight), std::end(rowRight), kRightEdge);
    penX = kLeftEdge;
    penY = kFirstRowY;
    textRow = 0;
    pageFull = false;

    while (articlePos < articleEnd && *articlePos <= ' ') ++articlePos;
    if (!IsPageCommand(articlePos)) Quit("PageLayout: Text not headed with ^P");
    SkipLine(articlePos);

    while (!pageFull) {
        if (articlePos >= articleEnd) break;  // the text ran out: the page ends here
        const std::uint8_t c = *articlePos;
        if (c == '^') {
            LayoutCommand();
        } else if (c == '\t') {
            ++articlePos;
            penX = (penX + 8) & ~7;
        } else if (c == '\n') {
            ++articlePos;
            NewRow();
        } else if (c <= ' ') {
            ++articlePos;
        } else {
            LayoutWord();
        }
    }

    ++articlePage;
    if (showNumber) {
        char number[40];
        std::snprintf(number, sizeof number, "pg %d of %d", static_cast<int>(articlePage),
                      static_cast<int>(articlePages));
        fontColor = kPageNumberColour;
        penX = kPageNumberX;
        penY = kPageNumberY;
        US_DrawString(number);
    }
    fontColor = savedColour;
}

// Commands and words ----------------------------------------------------------------------

void LayoutCommand() {
    const std::uint8_t* caret = articlePos;
    ++articlePos;  // onto the letter
    const int command = UpperAt(articlePos);
    switch (command) {
        case ';':
            SkipLine(articlePos);
            break;
        case '>':
            ++articlePos;
            penX = kMiddle;
            break;
        case 'B': {
            ++articlePos;
            const std::int32_t y = ReadNumber(articlePos);
            const std::int32_t x = ReadNumber(articlePos);
            const std::int32_t w = ReadNumber(articlePos);
            const std::int32_t h = ReadNumber(articlePos);
            SkipLine(articlePos);
            ClearBox(x, y, w, h);
            break;
        }
        case 'C':
            ++articlePos;
            // Two digits; one that is not hexadecimal leaves its step out.
            for (int digit = 0; digit < 2 && articlePos < articleEnd; ++digit, ++articlePos) {
                const int value = HexValue(*articlePos);
                if (value < 0) continue;
                fontColor = static_cast<std::uint8_t>(digit == 0 ? value : (fontColor << 4) + value);
            }
            break;
        case 'E':
        case 'P':
            pageFull = true;
            articlePos = caret;
            break;
        case 'G': {
            ++articlePos;
            const std::int32_t y = ReadNumber(articlePos);
            const std::int32_t x = ReadNumber(articlePos);
            const std::int32_t picture = ReadNumber(articlePos);
            SkipLine(articlePos);
            if (DrawArticlePicture(x, y, picture)) FlowAroundPicture(x, y, picture);
            break;
        }
        case 'L': {
            ++articlePos;
            const std::int32_t y = ReadNumber(articlePos);
            const std::int32_t x = ReadNumber(articlePos);
            SkipLine(articlePos);
            const std::int32_t row = std::max(0, (y - kFirstRowY) / kRowHeight);
            if (row >= kArticleRows) {
                // Below the last row: nothing more fits on this page.
                textRow = kArticleRows;
                pageFull = true;
                SkipToPageEnd();
                break;
            }
            textRow = row;
            penY = row * kRowHeight + kFirstRowY;
            penX = x;
            break;
        }
        case 'T': {
            ++articlePos;
            const std::int32_t y = ReadNumber(articlePos);
            const std::int32_t x = ReadNumber(articlePos);
            const std::int32_t picture = ReadNumber(articlePos);
            const std::int32_t tics = ReadNumber(articlePos);
            SkipLine(articlePos);
            VL_PresentScreen();
            if (tics > 0) PauseMilliseconds(tics * 100 / 7);
            DrawArticlePicture(x, y, picture);
            break;
        }
        default:
            // Not a command: the caret is dropped and the letter is text.
            break;
    }
}

void LayoutWord() {
    char word[kArticleWordLimit];
    int length = 0;
    while (articlePos < articleEnd && *articlePos > ' ') {
        if (length == kArticleWordLimit - 1) Quit("PageLayout: Word limit exceeded");
        word[length++] = static_cast<char>(*articlePos++);
    }
    word[length] = '\0';

    int width = 0, height = 0;
    US_MeasureString(word, &width, &height);
    while (penX + width > rowRight[textRow]) {
        NewRow();
        if (pageFull) return;
    }
    const std::int32_t start = penX;
    US_DrawString(word);
    penX = start + width;

    while (articlePos < articleEnd && *articlePos == ' ') {
        ++articlePos;
        penX += kSpaceWidth;
    }
}

// Pager -----------------------------------------------------------------------------------

ArticleCommand ReadArticleCommand() {
    lastKeyCode = 0;
    MenuInput input;
    ReadMenuInput(&input);
    const bool pressed0 = input.button0 && !button0Held;
    button0Held = input.button0;

    // Up and down on the pad win over everything else; leaving comes next,
    // so that Escape is never lost to a button or key held at the same time.
    if (input.direction == menuUp) return ArticleCommand::previous;
    if (input.direction == menuDown) return ArticleCommand::next;
    if (lastKeyCode == SDLK_ESCAPE || input.button1) return ArticleCommand::leave;

    ArticleCommand command = pressed0 ? ArticleCommand::next : ArticleCommand::none;
    switch (lastKeyCode) {
        case SDLK_RETURN:
        case SDLK_DOWN:
        case SDLK_RIGHT:
        case SDLK_PAGEDOWN:
            command = ArticleCommand::next;
            break;
        case SDLK_UP:
        case SDLK_LEFT:
        case SDLK_PAGEUP:
            command = ArticleCommand::previous;
            break;
        default:
            break;
    }
    if (command == ArticleCommand::none) {
        if (input.direction == menuLeft) command = ArticleCommand::previous;
        if (input.direction == menuRight) command = ArticleCommand::next;
    }
    return command;
}

void TurnArticlePage(ArticleCommand command) {
    if (command == ArticleCommand::previous) {
        if (articlePage > 1) {
            BackToPageCommand();  // this page's ^P
            BackToPageCommand();  // the one before
            articlePage -= 2;
            PageLayout(true);
            VL_PresentScreen();
        }
        WaitTics(kPageTurnTics);
    } else if (command == ArticleCommand::next) {
        if (articlePage < articlePages) {
            PageLayout(true);
            VL_PresentScreen();
        }
        WaitTics(kPageTurnTics);
    }
}

void ViewArticle(const std::uint8_t* text, std::int32_t length) {
    const std::int32_t savedFont = fontNumber;
    fontNumber = 0;
    OpenArticle(text, length);
    CA_LoadGraphicsChunk(kArticleFontChunk);

    // The page is 200 art lines; below it, on a taller screen, stays black
    // rather than whatever the last screen left there.
    if (screenHeight % kPageHeight != 0) VL_FillScreen(0);
    VH_Bar(0, 0, kPageWidth, kPageHeight, kPageColour);
    CacheLayoutGraphics();

    PageLayout(true);
    VL_PresentScreen();
    VL_FadeToPalette(0, 255, gamePalette, kFadeInSteps);

    button0Held = true;  // a press that opened the pages is not a page turn
    for (;;) {
        const ArticleCommand command = ReadArticleCommand();
        if (command == ArticleCommand::leave) break;
        if (command == ArticleCommand::none) {
            SleepMilliseconds(kPollMilliseconds);
            continue;
        }
        TurnArticlePage(command);
    }
    IN_ResetKeys();
    fontNumber = savedFont;
}

// Entry points ----------------------------------------------------------------------------

namespace {

// Shows an article chunk when the file has it, and releases it. The pages
// are laid out from the chunk's own buffer, bounded by its decoded length;
// a data set without the chunk shows no pages (the fade and the music
// follow as usual).
void ShowArticleChunk(int chunk) {
    CA_LoadGraphicsChunk(chunk);
    if (graphicsChunks[chunk] != nullptr) ViewArticle(graphicsChunks[chunk], graphicsChunkSizes[chunk]);
    CA_FreeGraphicsChunk(chunk);
}

// The menu track's chunk is released once the pages are gone. The music is
// stopped first: the music hook must never play from a freed chunk.
void ReleaseMenuTrack() {
    const int chunk = kMusicStart + menuMusicTrack;
    if (audioChunks == nullptr || chunk < 0 || chunk >= audioStartCount - 1) return;
    if (audioChunks[chunk] == nullptr) return;
    SD_PauseMusic();
    CA_FreeAudioChunk(chunk);
}

}  // namespace

void ShowHelpPages() {
    ShowArticleChunk(kHelpArticleChunk);
    VL_FadeToColor(0, 255, 0, 0, 0, kFadeOutSteps);
    ReleaseMenuTrack();
}

void ShowEpisodeEndText() {
    SD_HaltDigitized();
    const int episode = progress.episode;
    if (episode >= 0 && episode < 6) ShowArticleChunk(kFirstEpisodeArticleChunk + episode);
    VL_FadeToColor(0, 255, 0, 0, 0, kFadeOutSteps);
    US_SetColors(0, 15);
    IN_ResetKeys();
    ReleaseMenuTrack();
}
