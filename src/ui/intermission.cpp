// Intermission, victory and high scores (see intermission.h).
//
// PLACEHOLDER: the pages are not built yet. Each draws a plain screen with
// its name, shows it and waits for a key or up to two seconds; the score
// table draws nothing; a finished game does not enter the table.
#include "ui/intermission.h"

#include "platform/input.h"
#include "render/vl.h"
#include "ui/text.h"

namespace {

void PlaceholderPage(const char* title) {
    VL_FillScreen(0);
    US_SetColors(15, 0);
    US_CPrintLine(title);
    VL_PresentScreen();
    IN_WaitInput(140);
}

}  // namespace

void RunIntermission() { PlaceholderPage("Floor completed"); }       // PLACEHOLDER
void RunVictorySequence() { PlaceholderPage("Victory"); }            // PLACEHOLDER
void DrawScoreTable() {}                                             // PLACEHOLDER
void EnterHighScore(std::int32_t, int) {}                            // PLACEHOLDER
void DrawBigText(int, int, const char*) {}                           // PLACEHOLDER
void AnimateBreathing() {}                                           // PLACEHOLDER
void RunJukebox() {}                                                 // PLACEHOLDER
