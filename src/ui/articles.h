// Help and article pages: the mark-up engine that lays out an article page by
// page around its pictures, the pager, the help text and the episodes'
// closing texts.
//
// An article is text held in a graphics chunk. A caret and a letter (either
// case) is a command: ^P starts a page, ^E ends the article, ^; is a comment,
// ^> moves the pen to the middle, ^B y x w h clears a box to the page colour,
// ^C and two hex digits sets the text colour, ^G y x picture places a picture
// the text flows around, ^L y x moves the pen, ^T y x picture tics shows the
// page so far, pauses and then draws a picture. Words are runs of characters
// above a space; a newline ends a row, a tab moves the pen to the next
// multiple of 8. The page is 320 x 200 art units: 15 rows of text 10 apart
// from y = 16 between the edges 16 and 304, inside a frame of four pictures,
// with "pg n of m" at the foot.
//
// The article is untrusted: the engine reads only between the start and the
// end it is given, whatever the bytes say. Numbers stop growing at
// kArticleNumberLimit; a picture that is not a picture chunk or not in the
// file is passed over (no drawing, no margins); one that reaches off the
// page is cut at the page's edge; a box is cut the same way; a pen move to
// above the first row goes to the first row, and one below the last row
// fills the page; a picture's right margin never lies right of the page.
// The text running out ends the page as ^E would. What the engine refuses
// ends the program through Quit: no ^E within the first 30000 characters, a
// page that does not start with ^P, a word of 80 characters or more.
//
// The control panel shows the help pages (Read This!, F1); the victory
// sequence shows the episode's closing text. The layout state is valid
// during one ViewArticle.
//
// Contents
//   Layout state .... articleStart, articleEnd, articlePos, articlePages,
//                     articlePage, pageFull, textRow, rowLeft, rowRight
//   Entry points .... ShowHelpPages, ShowEpisodeEndText, ViewArticle
//   Layout .......... OpenArticle, CacheLayoutGraphics, PageLayout,
//                     LayoutCommand, LayoutWord
//   Pager ........... ArticleCommand, ReadArticleCommand, TurnArticlePage
#pragma once

#include <cstdint>

// Layout state -------------------------------------------------------------------------
constexpr int kArticleRows = 15;
constexpr std::int32_t kArticleScanLimit = 30000;  // ^E must come within this many bytes
constexpr int kArticleWordLimit = 80;              // a word this long ends the program
constexpr std::int32_t kArticleNumberLimit = 32767;
constexpr int kHelpArticleChunk = 150;
constexpr int kFirstEpisodeArticleChunk = 155;  // + episode 0..5

extern const std::uint8_t* articleStart;
extern const std::uint8_t* articleEnd;  // one past the last byte
extern const std::uint8_t* articlePos;
extern std::int32_t articlePages;  // the ^P commands before ^E
extern std::int32_t articlePage;   // the page last laid out, from 1
extern bool pageFull;
extern std::int32_t textRow;  // 0..14 while a page is laid out; 15 once the rows ran out
extern std::int32_t rowLeft[kArticleRows];
extern std::int32_t rowRight[kArticleRows];

// Entry points -------------------------------------------------------------------------
// The help article (chunk 150), then a fade to black; the menu track's
// music is stopped and its chunk released.
void ShowHelpPages();
// The current episode's closing article (chunk 155 + episode), the same way;
// digitized sound is stopped first, the colours become 0 on 15 and the keys
// are cleared.
void ShowEpisodeEndText();
// Shows the article of `length` bytes at `text` and pages through it until
// Escape or button 1.
void ViewArticle(const std::uint8_t* text, std::int32_t length);

// Layout -------------------------------------------------------------------------------
// Makes the `length` bytes at `text` the article and puts articlePos at its
// start.
void OpenArticle(const std::uint8_t* text, std::int32_t length);
// Counts the pages and loads every picture up to ^E, and the frame.
void CacheLayoutGraphics();
// Draws the page at articlePos and leaves articlePos where the next one
// starts (on its ^P, or on ^E).
void PageLayout(bool showNumber);
// Steps of PageLayout: a command at articlePos (on its caret), a word.
void LayoutCommand();
void LayoutWord();

// Pager --------------------------------------------------------------------------------
enum class ArticleCommand { none, previous, next, leave };
// One poll of the pad and the keys: the last key code is cleared, then read
// with the pad. Button 0 counts once per press.
ArticleCommand ReadArticleCommand();
// Lays out the previous or the next page when there is one, then waits 20
// tics or until the pad is let go.
void TurnArticlePage(ArticleCommand command);
