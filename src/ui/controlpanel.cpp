// The control panel (see controlpanel.h).
//
// Sections: tables; slots; drawing helpers; the screens (new game, sound,
// control, customize, load and save, change view, Read This!, high scores,
// quit); the function keys; entering and leaving the panel.
//
// Decisions of our own, since nothing else fixes them:
// - "Back to Demo" / "Back to Game" only closes the panel. It does not set
//   startGameRequested: that flag means a new game, and setting it would make
//   the title start a game from stale progress, or rebuild the running level
//   from its map.
// - A save marks its slot used and takes the new name only once the file was
//   written; a failed save leaves the slot as it was (the old file is kept
//   whole by the saved-game writer).
// - A slot name is at most 31 characters: the 32nd byte read from a file is
//   always a terminator, and a name with bytes outside printable ASCII shows
//   them as "?", so a damaged file cannot reach the text layer with glyphs
//   it has no room for.
// - The cursor's erase bar starts at the picture's own left edge (x rounded
//   down to a multiple of 8) when that lies left of x - 1, so no column of the
//   cursor is left on the screen.
// - On the customize screen the mouse row is never available (no mouse is
//   read) and the joystick row only while a joystick is present. A key bound
//   to a column that another keyboard column already had swaps places with
//   that column's key; a joystick button likewise among buttons 0..3. Escape
//   cancels a binding (it cannot be bound); on the keyboard rows left Alt is a
//   key like any other, so it can be bound to strafe again.
// - Key code 322, the one key code beyond the name table, is "Undo" (the key
//   SDL gives that code).
// - A quick load through F9 continues the running play loop with the loaded
//   level, so it clears restoredFromSave, starts the loaded level's song from
//   the saved position and redraws the play screen.
#include "ui/controlpanel.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/clock.h"
#include "base/quit.h"
#include "base/random.h"
#include "data/audiofile.h"
#include "data/file_io.h"
#include "data/graphicsfile.h"
#include "data/pagefile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "frame/savegame.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/video.h"
#include "render/view.h"
#include "sound/soundmanager.h"
#include "ui/articles.h"
#include "ui/intermission.h"
#include "ui/text.h"
#include "world/statusbar.h"
#include "world/world.h"

namespace {

// Screens ------------------------------------------------------------------------------
constexpr int kPanelFontChunk = 2;
// The pictures from here to kLastPanelPicture are loaded together by SetUpPanel and freed together
// by ClosePanel. A screen that draws a panel picture by number must stay inside this range, since
// the drawing helpers load nothing themselves.
constexpr int kFirstPanelPicture = 22;
constexpr int kLastPanelPicture = 54;
constexpr int kScreenColour = 41;
constexpr int kBandLineColour = 44;
constexpr int kTitleTextColour = 71;
constexpr int kBoxOff = 25;
constexpr int kBoxOn = 26;
constexpr int kFooterPicture = 30;

// The panel's own track. The help and score screens switch to theirs and must start this one again
// before they return to the menu.
constexpr int kPanelTrack = 14;
constexpr int kTitleTrack = 7;
constexpr int kHelpTrack = 0;
constexpr int kScoresTrack = 23;

// Played when a line can be chosen but not carried out: an episode that is not available, or an
// empty slot on the load screen.
constexpr int kRefusedSound = 6;
constexpr int kBindBlinkSound = 0;
constexpr int kKeyBoundSound = 28;

constexpr const char* kEndGameQuestion = "Are you sure you want\nto end the game you\nare playing? (Y or N):";
constexpr const char* kEraseGameQuestion = "You are currently in\na game. Continuing will\nerase old game. Ok?";
constexpr const char* kOverwriteQuestion = "There's already a game\nsaved at this position.\n      Overwrite?";
constexpr const char* kEmptySlotText = "      - empty -";

}  // namespace

// Tables ---------------------------------------------------------------------------------

const char* const kEpisodeTitles[kEpisodeCount] = {
    "The Warlord's Keep",
    "The Bunker in the Hills",
    "The Mines and the Foundry",
    "The Fortress in the Snow",
    "The Harbour in the Rain",
    "The Citadel on the Cliffs",
};

// QuitMessageIndex yields 0 to 8, so the table needs at least these nine entries; dropping one
// would let ConfirmQuit read past the text.
const char* const kQuitMessages[kQuitMessageCount] = {
    "Dost thou wish to\nleave with such hasty\nabandon?",
    "Chickening out...\nalready?",
    "Press N for more carnage.\nPress Y to be a weenie.",
    "So, you think you can\nquit this easily, huh?",
    "Press N to save the world.\nPress Y to abandon it in\nits hour of need.",
    "Press N if you are brave.\nPress Y to cower in shame.",
    "Heroes, press N.\nWimps, press Y.",
    "You are at an intersection.\nA sign says, 'Press Y to quit.'\n>",
    "For guns and glory, press N.\nFor work and worry, press Y.",
};

namespace {

// Declared ahead because the menu tables below store these routines. The int parameter goes unused
// in every one of them; RunControlPanel passes 0 when it calls one directly.
void CP_NewGame(int);
void CP_Sound(int);
void CP_Control(int);
void CP_LoadGame(int);
void CP_SaveGame(int);
void CP_ChangeView(int);
void CP_ReadThis(int);
void CP_ViewScores(int);
void CP_Customize(int);

// Positions in mainMenuItems. MainMenuLoop, ShowGameItems and RestoreViewScoresItem address lines
// by these numbers, so moving a line in the table means changing them too.
constexpr int kSaveGameItem = 4;
constexpr int kReadThisItem = 6;
constexpr int kScoresItem = 7;
constexpr int kBackItem = 8;
constexpr int kQuitItem = 9;

}  // namespace

// HandleMenu runs the routine of the chosen line. "Back to Demo" and "Quit" have none, so
// MainMenuLoop acts on their line numbers instead. The texts, states and the scores routine change
// at run time between the in-game and out-of-game forms.
MenuItem mainMenuItems[kMainMenuCount] = {
    {itemNormal, "New Game", CP_NewGame},
    {itemNormal, "Sound", CP_Sound},
    {itemNormal, "Control", CP_Control},
    {itemNormal, "Load Game", CP_LoadGame},
    {itemDisabled, "Save Game", CP_SaveGame},
    {itemNormal, "Change View", CP_ChangeView},
    {itemSpecial, "Read This!", CP_ReadThis},
    {itemNormal, "View Scores", CP_ViewScores},
    {itemNormal, "Back to Demo", nullptr},
    {itemNormal, "Quit", nullptr},
};
MenuPlacement mainMenu = {76, 55, kMainMenuCount, 6, 24};

namespace {

MenuItem soundItems[12] = {
    {itemNormal, "None", nullptr},
    {itemDisabled, "PC Speaker", nullptr},
    {itemNormal, "FM Synthesis", nullptr},
    {itemDisabled, "", nullptr},
    {itemDisabled, "", nullptr},
    {itemNormal, "None", nullptr},
    {itemDisabled, "Sound Source", nullptr},
    {itemNormal, "Digitized Sound", nullptr},
    {itemDisabled, "", nullptr},
    {itemDisabled, "", nullptr},
    {itemNormal, "None", nullptr},
    {itemNormal, "FM Synthesis", nullptr},
};
MenuPlacement soundMenu = {48, 20, 12, 0, 52};

MenuItem controlItems[4] = {
    {itemDisabled, "Mouse Enabled", nullptr},
    {itemDisabled, "Mouse Sensitivity", nullptr},
    {itemDisabled, "Joystick Enabled", nullptr},
    {itemNormal, "Customize controls", CP_Customize},
};
MenuPlacement controlMenu = {24, 86, 4, -1, 56};

// The texts stay empty: DrawSlot paints the names inside the frames itself, and the list serves
// for cursor movement and choice.
MenuItem slotItems[kSaveSlotCount] = {
    {itemNormal, "", nullptr}, {itemNormal, "", nullptr}, {itemNormal, "", nullptr}, {itemNormal, "", nullptr},
    {itemNormal, "", nullptr}, {itemNormal, "", nullptr}, {itemNormal, "", nullptr}, {itemNormal, "", nullptr},
    {itemNormal, "", nullptr}, {itemNormal, "", nullptr},
};
MenuPlacement slotMenu = {85, 55, kSaveSlotCount, 0, 24};

MenuItem customizeItems[9] = {
    {itemNormal, "", nullptr},   {itemDisabled, "", nullptr}, {itemDisabled, "", nullptr},
    {itemNormal, "", nullptr},   {itemDisabled, "", nullptr}, {itemDisabled, "", nullptr},
    {itemNormal, "", nullptr},   {itemDisabled, "", nullptr}, {itemNormal, "", nullptr},
};
MenuPlacement customizeMenu = {8, 74, 9, -1, 0};

MenuItem episodeItems[11] = {
    {itemNormal, "Episode 1\n", nullptr},      {itemDisabled, "", nullptr},
    {itemUnavailable, "Episode 2\n", nullptr}, {itemDisabled, "", nullptr},
    {itemUnavailable, "Episode 3\n", nullptr}, {itemDisabled, "", nullptr},
    {itemUnavailable, "Episode 4\n", nullptr}, {itemDisabled, "", nullptr},
    {itemUnavailable, "Episode 5\n", nullptr}, {itemDisabled, "", nullptr},
    {itemUnavailable, "Episode 6\n", nullptr},
};
MenuPlacement episodeMenu = {10, 23, 11, 0, 88};

MenuItem difficultyItems[4] = {
    {itemNormal, "Can I play, Daddy?", nullptr},
    {itemNormal, "Don't hurt me.", nullptr},
    {itemNormal, "Bring 'em on!", nullptr},
    {itemNormal, "I am Death incarnate!", nullptr},
};
MenuPlacement difficultyMenu = {50, 100, 4, 2, 24};

// A save or load through the F8 or F9 screen in this game names the slot
// under the load/save cursor as the quick slot.
bool quickSlotChosen = false;

// Set by the load screen: a slot was chosen and loaded.
bool slotLoaded = false;

// The game was ended from this panel (F7 or "End Game").
bool gameEnded = false;

}  // namespace

// An even second byte gives the mask 7 and so an index of 0 to 7; an odd one gives the mask 8 and
// so 0 or 8. With a first byte of 13, a second byte of 2 gives 13 & 7 = 5, and a second byte of 3
// gives 13 & 8 = 8. No pair of bytes leads past 8.
int QuitMessageIndex(int firstByte, int secondByte) { return firstByte & (7 + (secondByte & 1)); }

// Tries the named control keys, then printable characters, then the function keys, then the
// numbered special keys; what is left becomes "?". The result is never null and points to static
// storage, so callers neither free it nor copy it.
const char* KeyName(int code) {
    static const char* const kNamed[][2] = {
        {"\x08", "BkSp"}, {"\x09", "Tab"}, {"\x0d", "Return"}, {"\x13", "Pause"}, {"\x1b", "Esc"}, {" ", "Space"},
    };
    // One small buffer per character code, so a name returned earlier stays valid when another key
    // is named. The range test below keeps the index at 126 or less.
    static char characters[128][2];
    for (const auto& named : kNamed) {
        if (code == static_cast<unsigned char>(named[0][0])) return named[1];
    }
    // Space was already caught by the table above, so this range starts at 33. Code 37, the
    // percent sign, is kept out and ends up as "?" at the bottom of the function. Code 97 gives
    // "a".
    if (code >= 33 && code <= 126 && code != 37) {
        characters[code][0] = static_cast<char>(code);
        characters[code][1] = '\0';
        return characters[code];
    }
    static const char* const kFunctionKeys[12] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                  "F7", "F8", "F9", "F10", "F11", "F12"};
    // The subtraction relies on the twelve function key codes being consecutive, as SDL defines
    // them.
    if (code >= SDLK_F1 && code <= SDLK_F12) return kFunctionKeys[code - SDLK_F1];
    switch (code) {
        case 271: return "Enter";
        case 273: return "Up";
        case 274: return "Down";
        case 275: return "Right";
        case 276: return "Left";
        case 277: return "Ins";
        case 278: return "Home";
        case 279: return "End";
        case 280: return "PgUp";
        case 281: return "PgDn";
        case 300: return "NumLk";
        case 301: return "CapsLk";
        case 302: return "ScrlLk";
        case 303: return "RShft";
        case 304: return "Shift";
        case 305: return "RCtrl";
        case 306: return "Ctrl";
        case 307: return "RAlt";
        case 308: return "Alt";
        case 316: return "PrtSc";
        case 322: return "Undo";
        default: return "?";
    }
}

// Slots ------------------------------------------------------------------------------------

bool saveSlotUsed[kSaveSlotCount] = {};
char saveSlotNames[kSaveSlotCount][kSaveSlotNameBytes] = {};

namespace {

// Makes a name fit to print in place. The terminator goes in first, because the loop depends on
// finding one within the array.
void CleanSlotName(char* name) {
    name[kSaveSlotNameBytes - 1] = '\0';
    for (char* p = name; *p != '\0'; ++p) {
        // The cast matters where char is signed: a byte such as 200 would otherwise be negative.
        // As an unsigned value it is above 126 and becomes "?".
        const auto c = static_cast<unsigned char>(*p);
        if (c < 32 || c > 126) *p = '?';
    }
}

}  // namespace

// Rebuilds both slot tables from the files on disk. Each slot is cleared before its file is
// opened, so a file that has gone since the last call leaves an unused slot with an empty name.
void ReadSaveSlots() {
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        saveSlotUsed[slot] = false;
        std::memset(saveSlotNames[slot], 0, kSaveSlotNameBytes);
        char name[32];
        SlotFileName(slot, name, sizeof name);
        int file = data_io::OpenForReading(name);
        if (file < 0) continue;  // missing, unreadable or not a regular file: an empty slot
        saveSlotUsed[slot] = true;
        // A file shorter than a name still counts as used; its name is what it
        // holds (the loader refuses the file itself).
        char bytes[kSaveSlotNameBytes] = {};
        const std::int64_t size = data_io::FileSizeOf(file);
        // A negative size counts as nothing to read, and a long file is cut to the name field. A
        // file of 10 bytes gives have = 10, and the rest of the zeroed buffer ends the name.
        const std::size_t have = size < 0 ? 0 : static_cast<std::size_t>(std::min<std::int64_t>(size, kSaveSlotNameBytes));
        // A failed read may have filled part of the buffer, so it is zeroed again. The slot then
        // counts as used but has an empty name.
        if (have > 0 && !data_io::ReadAt(file, 0, bytes, have)) std::memset(bytes, 0, sizeof bytes);
        std::memcpy(saveSlotNames[slot], bytes, kSaveSlotNameBytes);
        CleanSlotName(saveSlotNames[slot]);
        data_io::CloseFile(file);
    }
}

// Drawing helpers --------------------------------------------------------------------------

namespace {

// The height of the screen in art units: 400 pixels at scale 2 give 200, 480 at scale 2 give 240.
// The lower limit of 1 prevents a division by zero while the scale is still 0.
int ArtBottom() { return static_cast<int>(screenHeight / std::max<std::uint32_t>(scaleFactor, 1)); }

void ClearMenuScreen() { VL_FillScreen(kScreenColour); }

}  // namespace

// Fills the box, then draws the top and left edges in colour 35 and the bottom and right edges in
// 43. The second pair comes last, so the top right and bottom left corners, which belong to both
// pairs, end in 43. The edges lie inside w and h: x = 68 with w = 178 puts the right edge on
// column 245.
void DrawMenuWindow(int x, int y, int w, int h) {
    VH_Bar(x, y, w, h, kMenuBackground);
    VH_Hlin(x, x + w - 1, y, 35);
    VH_Vlin(y, y + h - 1, x, 35);
    VH_Hlin(x, x + w - 1, y + h - 1, 43);
    VH_Vlin(y, y + h - 1, x + w - 1, 43);
}

namespace {

// Sets the footer 16 rows above the bottom of the page: 224 where the screen has 240 art rows, 184
// where it has 200.
void DrawFooter() { VH_DrawPicture(112, screenHeight == 240 || screenHeight == 480 ? 224 : 184, kFooterPicture); }

// The bar covers rows 10 to 33 and the line is drawn on row 32, so one row of the bar's colour
// remains below the line. The title picture is drawn after the band because it overlaps it.
void DrawBand() {
    VH_Bar(0, 10, 320, 24, 0);
    VH_Hlin(0, 319, 32, kBandLineColour);
}

// Sets the left edge of the text window as well as the pen, so the window moves with the text.
// Callers that need another windowX afterwards must set it again.
void PrintAt(int x, int y, const char* text, int colour) {
    US_SetColors(colour, kMenuBackground);
    windowX = printX = static_cast<std::uint16_t>(x);
    printY = static_cast<std::uint16_t>(y);
    US_Print(text);
}

// Centres over the full 320 columns and leaves windowX at 0 and windowW at 320 for whatever prints
// next.
void PrintCentred(int y, const char* text, int colour) {
    US_SetColors(colour, kMenuBackground);
    windowX = 0;
    windowW = 320;
    printY = static_cast<std::uint16_t>(y);
    US_CPrint(text);
}

// Draws from back to front: background, band, title, window, footer, then the lines. It does not
// fade, so a caller coming from a black screen must fade in afterwards.
void DrawMainMenu() {
    ClearMenuScreen();
    DrawBand();
    VH_DrawPicture(84, 0, 22);
    DrawMenuWindow(68, 52, 178, 136);
    DrawFooter();
    DrawMenu(&mainMenu, mainMenuItems);
    VL_PresentScreen();
}

void FadeOutPanel() { VL_FadeOut(10); }

// Ends the running game by setting state for the play loop to find: no lives left and an exit
// reason. Nothing is torn down here. gameEnded tells ClosePanel not to put the in-game lines back,
// which it would otherwise do because gameInProgress may still be set.
void EndGame() {
    killer = nullptr;
    progress.lives = 0;
    exitReason = 2;
    quickSlotChosen = false;
    gameEnded = true;
}

// The end-game question; true when the game was ended.
bool ConfirmEndGame() {
    if (!Confirm(kEndGameQuestion)) return false;
    EndGame();
    RestoreViewScoresItem();
    return true;
}

// Quit ---------------------------------------------------------------------------------------

// Asks one of the quit messages; a yes ends the program.
void ConfirmQuit() {
    // The two bytes are drawn in separate statements because C++ leaves the order in which call
    // arguments are evaluated open. Drawn inside the call, the same random sequence could pick
    // different messages.
    const int first = US_RandomByte();
    const int second = US_RandomByte();
    if (!Confirm(kQuitMessages[QuitMessageIndex(first, second)])) return;
    VL_PresentScreen();
    // Music and effects are silenced before the fade, so nothing plays on while the palette turns
    // to the final colour.
    SD_PauseMusic();
    SD_StopEffects();
    VL_FadeToColor(0, 255, 43, 0, 0, 10);
    Quit();
}

// New game -----------------------------------------------------------------------------------

constexpr int kFacePicture = 31;

// Draws the pictures and rebuilds the episode lines from kEpisodeTitles and episodeAvailable on
// each visit, so a change in availability shows the next time. For e = 2 the picture is 44 at y =
// 75 and the line is number 4.
void DrawEpisodeScreen() {
    ClearMenuScreen();
    PrintCentred(2, "Which episode to play?", kTitleTextColour);
    DrawMenuWindow(6, 19, 308, 162);
    for (int e = 0; e < kEpisodeCount; ++e) VH_DrawPicture(42, 23 + 26 * e, 42 + e);
    DrawFooter();
    for (int e = 0; e < kEpisodeCount; ++e) {
        MenuItem& item = episodeItems[2 * e];
        std::snprintf(item.text, sizeof item.text, "Episode %d\n%s", e + 1, kEpisodeTitles[e]);
        if (item.active != itemDisabled) item.active = episodeAvailable[e] ? itemNormal : itemUnavailable;
    }
    DrawMenu(&episodeMenu, episodeItems);
    VL_PresentScreen();
}

// Serves both the first drawing and HandleMenu's callback as the cursor moves. The clamp keeps the
// picture between 31 and 34 whatever item number arrives.
void DrawDifficultyFace(int item) {
    VH_DrawPicture(235, 107, kFacePicture + std::clamp(item, 0, 3));
}

void DrawDifficultyScreen() {
    ClearMenuScreen();
    PrintAt(70, 68, "How tough are you?", kTitleTextColour);
    DrawMenuWindow(45, 90, 225, 67);
    DrawFooter();
    DrawMenu(&difficultyMenu, difficultyItems);
    DrawDifficultyFace(difficultyMenu.cursor);
    VL_PresentScreen();
}

// Runs the episode menu, then the difficulty menu. Escape in the second, a refused episode or a
// "no" to erasing the running game all lead back to the episode screen; Escape there leaves
// without a change. Each path that repeats the loop fades out first, because the top of the loop
// draws anew and fades in.
void CP_NewGame(int) {
    for (;;) {
        DrawEpisodeScreen();
        VL_FadeIn(10);
        const int line = HandleMenu(&episodeMenu, episodeItems, nullptr);
        if (line < 0) {
            FadeOutPanel();
            return;
        }
        const int episode = line / 2;
        if (!episodeAvailable[episode]) {
            SD_PlaySound(kRefusedSound);
            FadeOutPanel();
            continue;
        }
        SD_PlaySound(kMenuSelectSound);
        if (gameInProgress) {
            windowH = 200;
            if (!Confirm(kEraseGameQuestion)) {
                FadeOutPanel();
                continue;
            }
        }
        FadeOutPanel();
        DrawDifficultyScreen();
        VL_FadeIn(10);
        const int difficulty = HandleMenu(&difficultyMenu, difficultyItems, DrawDifficultyFace);
        if (difficulty < 0) {
            FadeOutPanel();
            continue;
        }
        SD_PlaySound(kMenuSelectSound);
        // The quick slot belongs to the game being replaced. Without this, the first F8 in the new
        // game would overwrite that game's save without asking.
        quickSlotChosen = false;
        // The game is requested only after both menus and the question have been answered, so
        // backing out at any earlier point leaves the running game as it was.
        BeginNewGame(difficulty, episode);
        FadeOutPanel();
        return;
    }
}

// Sound ----------------------------------------------------------------------------------------

bool IsSoundSetting(int line) {
    switch (line) {
        case 0: case 1: case 2: return soundMode == line;
        case 5: return digiMode == 0;
        case 7: return digiMode == 2;
        case 10: return musicMode == 0;
        case 11: return musicMode == 1;
        default: return false;
    }
}

void DrawSoundScreen() {
    ClearMenuScreen();
    DrawMenuWindow(40, 17, 250, 45);
    DrawMenuWindow(40, 82, 250, 45);
    DrawMenuWindow(40, 147, 250, 32);
    VH_DrawPicture(100, 0, 27);
    VH_DrawPicture(100, 65, 28);
    VH_DrawPicture(100, 130, 29);
    DrawFooter();
    DrawMenu(&soundMenu, soundItems);
    for (int line = 0; line < soundMenu.count; ++line) {
        if (soundItems[line].text[0] == '\0') continue;
        VH_DrawPicture(72, 22 + kMenuItemSpacing * line, IsSoundSetting(line) ? kBoxOn : kBoxOff);
    }
    VL_PresentScreen();
}

// Applies a sound line; false when it was the setting already.
bool ChooseSoundLine(int line) {
    if (IsSoundSetting(line)) return false;
    switch (line) {
        case 0:
        case 1:
        case 2:
            // Lets the effect now playing finish before the mode changes under it.
            SD_WaitForEffect();
            SD_SetSoundMode(line);
            if (line != 0) {
                CA_LoadSoundsForMode(soundMode);
                SD_PlaySound(kMenuSelectSound);
            }
            return true;
        case 5:
            SD_SetDigitizedMode(0);
            return true;
        case 7:
            SD_SetDigitizedMode(2);
            SD_PlaySound(kMenuSelectSound);
            return true;
        case 10:
            SD_SelectMusicMode(0);
            SD_PlaySound(kMenuSelectSound);
            return true;
        case 11:
            SD_SelectMusicMode(1);
            SD_PlaySound(kMenuSelectSound);
            // Music was off until now, so the panel's track has to be started for the choice to be
            // heard at once.
            StartMenuMusic(kPanelTrack);
            return true;
        default:
            return false;
    }
}

void CP_Sound(int) {
    DrawSoundScreen();
    VL_FadeIn(10);
    for (;;) {
        const int line = HandleMenu(&soundMenu, soundItems, nullptr);
        if (line < 0) break;
        // The screen is redrawn only after a real change, which moves the filled box to the new
        // line. Choosing the current setting leaves the screen alone.
        if (ChooseSoundLine(line)) DrawSoundScreen();
    }
    FadeOutPanel();
}

// Control ----------------------------------------------------------------------------------------

void DrawControlScreen() {
    ClearMenuScreen();
    DrawBand();
    VH_DrawPicture(80, 0, 38);
    DrawMenuWindow(16, 81, 284, 60);
    DrawFooter();
    controlItems[0].active = itemDisabled;  // no mouse is ever present
    controlItems[1].active = itemDisabled;
    controlItems[2].active = JoystickPresent() ? itemNormal : itemDisabled;
    DrawMenu(&controlMenu, controlItems);
    VH_DrawPicture(controlMenu.indent, 89, useMouse ? kBoxOn : kBoxOff);
    VH_DrawPicture(controlMenu.indent, 115, useJoystick ? kBoxOn : kBoxOff);
    VL_PresentScreen();
}

void CP_Control(int) {
    DrawControlScreen();
    VL_FadeIn(10);
    for (;;) {
        const int line = HandleMenu(&controlMenu, controlItems, nullptr);
        if (line < 0) break;
        if (line == 2) {
            useJoystick = !useJoystick;
            SD_PlaySound(kMenuSelectSound);
            DrawControlScreen();
        } else if (line == 3) {
            DrawControlScreen();
            VL_FadeIn(10);
        }
    }
    FadeOutPanel();
}

// Customize -----------------------------------------------------------------------------------------

constexpr int kColumnX[4] = {60, 120, 180, 240};
// The four rows with values, as line numbers of customizeMenu. Both keyboard rows belong to one
// group, so a single line of column names separates 6 from 8, while the other groups are three
// lines apart.
constexpr int kMouseRow = 0;
constexpr int kJoystickRow = 3;
constexpr int kKeyRow = 6;
constexpr int kMoveRow = 8;
// The button columns' logical buttons: run, open, fire, strafe.
constexpr int kColumnButton[4] = {buttonRun, buttonUse, buttonAttack, buttonStrafe};
// The movement columns' keys: left, right, forward, backward.
constexpr int kColumnMove[4] = {moveLeft, moveRight, moveUp, moveDown};

// Turns a line number of the customize menu into the y of its text. Headings are placed relative
// to it, 26 and 13 rows above.
int RowY(int row) { return customizeMenu.y + kMenuItemSpacing * row; }

// The joystick button 0..3 bound to a logical button, or -1.
int JoystickButtonFor(int logical) {
    for (int j = 0; j < 4; ++j) {
        if (joyBindings[j] == logical) return j;
    }
    return -1;
}

// The text shown in one cell. Mouse and joystick rows search their button tables and show "b" and
// the button number, or "-" when no button has the action; the keyboard rows look the key up
// directly by action or direction.
std::string ColumnValue(int row, int column) {
    switch (row) {
        case kMouseRow:
            for (int j = 0; j < 4; ++j) {
                if (mouseBindings[j] == kColumnButton[column]) return "b" + std::to_string(j);
            }
            return "-";
        case kJoystickRow: {
            const int j = JoystickButtonFor(kColumnButton[column]);
            return j < 0 ? "-" : "b" + std::to_string(j);
        }
        case kKeyRow: return KeyName(keyBindings[kColumnButton[column]]);
        default: return KeyName(moveKeys[kColumnMove[column]]);
    }
}

// Repaints a whole row, so moving the highlight needs no memory of the previous column. Pass -1
// for no highlight. The bar spans columns 60 to 311, which leaves the row's left part and the
// window's right edge untouched.
void DrawRowValues(int row, int highlighted) {
    const int y = RowY(row);
    VH_Bar(kColumnX[0], y, 320 - kColumnX[0] - 8, kMenuItemSpacing - 1, kMenuBackground);
    const MenuItem& item = customizeItems[row];
    for (int column = 0; column < 4; ++column) {
        SetMenuTextColor(item, column == highlighted);
        // Must follow SetMenuTextColor, whose choice it replaces for a disabled row.
        if (item.active == itemDisabled) US_SetColors(43, kMenuBackground);
        windowX = printX = static_cast<std::uint16_t>(kColumnX[column]);
        printY = static_cast<std::uint16_t>(y);
        US_Print(ColumnValue(row, column).c_str());
    }
}

void DrawColumnNames(int y, bool movement) {
    static const char* const kButtons[4] = {"Run", "Open", "Fire", "Strafe"};
    static const char* const kMoves[4] = {"Left", "Right", "Frwd", "Bkwrd"};
    for (int column = 0; column < 4; ++column) {
        PrintAt(kColumnX[column], y, movement ? kMoves[column] : kButtons[column], 29);
    }
}

void DrawCustomizeScreen() {
    ClearMenuScreen();
    DrawBand();
    VH_DrawPicture(80, 0, 39);
    DrawMenuWindow(4, 44, 312, 148);
    // On a screen of 200 art rows the window reaches down to row 191 and would be overdrawn by a
    // footer at 184, so the footer appears only where it can stand at 224.
    if (screenHeight == 240 || screenHeight == 480) DrawFooter();
    customizeItems[kMouseRow].active = haveMouse ? itemNormal : itemDisabled;
    customizeItems[kJoystickRow].active = JoystickPresent() ? itemNormal : itemDisabled;
    PrintAt(32, RowY(kMouseRow) - 26, "Mouse", kTitleTextColour);
    DrawColumnNames(RowY(kMouseRow) - 13, false);
    PrintAt(32, RowY(kJoystickRow) - 26, "Joystick/GamePad", kTitleTextColour);
    DrawColumnNames(RowY(kJoystickRow) - 13, false);
    PrintAt(32, RowY(kKeyRow) - 26, "Keyboard", kTitleTextColour);
    DrawColumnNames(RowY(kKeyRow) - 13, false);
    DrawColumnNames(RowY(kMoveRow) - 13, true);
    DrawMenu(&customizeMenu, customizeItems);
    for (int row : {kMouseRow, kJoystickRow, kKeyRow, kMoveRow}) DrawRowValues(row, -1);
    VL_PresentScreen();
}

// Stores `value` for the column, swapping it out of whichever other column
// of the same kind held it.
void StoreKey(int row, int column, int key) {
    std::int32_t* target = row == kKeyRow ? &keyBindings[kColumnButton[column]] : &moveKeys[kColumnMove[column]];
    const std::int32_t old = *target;
    for (int c = 0; c < 4; ++c) {
        std::int32_t& button = keyBindings[kColumnButton[c]];
        std::int32_t& move = moveKeys[kColumnMove[c]];
        if (&button != target && button == key) button = old;
        if (&move != target && move == key) move = old;
    }
    *target = key;
}

// The table runs from button to action, the opposite way to the keys. Say button 0 fires and
// button 2 runs: binding Run to button 0 gives button 2 the old action, fire, and then button 0
// takes run. No action is lost by the change.
void StoreJoystickButton(int column, int button) {
    const int logical = kColumnButton[column];
    const std::int32_t old = joyBindings[button];
    for (int j = 0; j < 4; ++j) {
        if (j != button && joyBindings[j] == logical) joyBindings[j] = old;
    }
    joyBindings[button] = logical;
}

// Waits for the new key or button of a column, blinking "?" there; false
// when cancelled.
bool BindColumn(int row, int column) {
    // Clears the press that opened the binding and waits for its release. Otherwise the Enter that
    // chose the column could be taken as the new key.
    IN_ResetKeys();
    WaitInputIdle();
    const int y = RowY(row);
    bool shown = false;
    // Set 10 tics back so that the first pass through the loop draws the "?" at once. The unsigned
    // difference stays right even if the counter is below 10 here or wraps later.
    std::uint32_t blink = static_cast<std::uint32_t>(GetTimeCount()) - 10;
    for (;;) {
        const std::uint32_t now = static_cast<std::uint32_t>(GetTimeCount());
        if (now - blink >= 10) {
            shown = !shown;
            // The bar is 56 wide and columns are 60 apart, so blinking does not touch the
            // neighbouring cell. It also removes the old value on the first pass.
            VH_Bar(kColumnX[column], y, 56, kMenuItemSpacing - 1, kMenuBackground);
            if (shown) PrintAt(kColumnX[column], y, "?", 22);
            VL_PresentScreen();
            SD_PlaySound(kBindBlinkSound);
            blink = now;
        }
        MenuInput input;
        ReadMenuInput(&input);  // handles the events
        // Tested before either kind of binding, so Escape cancels on every row.
        if (keyDown[SDLK_ESCAPE]) break;
        if (row == kJoystickRow) {
            // Only buttons 0 to 3 can be bound, matching the four entries searched in joyBindings.
            // The mask also guarantees that the loop below finds a set bit. With several buttons
            // held the lowest is taken: a value of 6 gives button 1.
            const std::uint32_t buttons = JoystickButtons() & 0xF;
            if (buttons != 0) {
                int button = 0;
                while ((buttons >> button & 1) == 0) ++button;
                StoreJoystickButton(column, button);
                SD_PlaySound(kMenuSelectSound);
                // The new key or button is still held at this point. Waiting for its release keeps
                // EditRow from reading the same press as a move, a choice or a way out.
                IN_ResetKeys();
                WaitInputIdle();
                return true;
            }
        } else {
            // On the keyboard rows a joystick button cannot be bound, so button 1 serves as a
            // second way to cancel, provided the joystick is in use.
            if (useJoystick && (JoystickButtons() & 2) != 0) break;
            // Copied once so that the range test and the binding use the same value. Zero means
            // that no key has arrived since the reset; the upper limit keeps out codes beyond the
            // key tables.
            const int key = lastKeyCode;
            if (key > 0 && key < kKeyCodeCount && key != SDLK_ESCAPE) {
                StoreKey(row, column, key);
                SD_PlaySound(kKeyBoundSound);
                IN_ResetKeys();
                WaitInputIdle();
                return true;
            }
        }
        SleepMilliseconds(5);
    }
    SD_PlaySound(kMenuBackSound);
    IN_ResetKeys();
    WaitInputIdle();
    return false;
}

// Moves the highlight across a row until a column is bound or the row is
// left.
void EditRow(int row) {
    int column = 0;
    DrawRowValues(row, column);
    VL_PresentScreen();
    // The press that chose the row must be released first, or it would start a binding in column 0
    // straight away.
    IN_ResetKeys();
    WaitInputIdle();
    for (;;) {
        MenuInput input;
        ReadMenuInput(&input);
        if (input.direction == menuLeft || input.direction == menuRight) {
            // Adding 3 modulo 4 is a step to the left without a negative value: from column 0 it
            // leads to 3, from 3 to 2.
            column = (column + (input.direction == menuRight ? 1 : 3)) % 4;
            DrawRowValues(row, column);
            VL_PresentScreen();
            SD_PlaySound(kMenuMoveSound);
            // Sets the pace while a direction is held; without the pause the highlight would race
            // across the columns.
            WaitTics(20);
            continue;
        }
        // Button 1 leaves the row, but not while left Alt is down, so that pressing this bindable
        // key does not count as going back.
        if (keyDown[SDLK_ESCAPE] || (input.button1 && !keyDown[SDLK_LALT])) {
            SD_PlaySound(kMenuBackSound);
            break;
        }
        if (input.button0 || keyDown[SDLK_RETURN] || keyDown[SDLK_SPACE]) {
            BindColumn(row, column);
            DrawRowValues(row, column);
            VL_PresentScreen();
            continue;
        }
        SleepMilliseconds(5);
    }
    IN_ResetKeys();
    WaitInputIdle();
    // Drawn without a highlight, since control goes back to the row menu.
    DrawRowValues(row, -1);
    VL_PresentScreen();
}

// HandleMenu picks a row and EditRow works within it; leaving the row returns here, and Escape in
// the row menu leaves the screen. Bindings take effect as they are made, so nothing remains to be
// stored on the way out.
void CP_Customize(int) {
    DrawCustomizeScreen();
    VL_FadeIn(10);
    for (;;) {
        const int row = HandleMenu(&customizeMenu, customizeItems, nullptr);
        if (row < 0) break;
        EditRow(row);
    }
    FadeOutPanel();
}

// Load and save ------------------------------------------------------------------------------------

constexpr int kDiskPicture = 36;

// Draws one slot's frame and name. With the indent of 24 the frame spans columns 109 to 245, and
// the bar clears the 135 columns between, so a longer old name leaves nothing behind.
void DrawSlot(int slot, bool highlighted) {
    const int left = slotMenu.indent + 85;
    const int top = 55 + kMenuItemSpacing * slot;
    const int colour = highlighted ? 22 : 29;
    VH_Bar(left + 1, top + 1, 245 - left - 1, 10, kMenuBackground);
    VH_Hlin(left, 245, top, colour);
    VH_Hlin(left, 245, top + 11, colour);
    VH_Vlin(top, top + 11, left, colour);
    VH_Vlin(top, top + 11, 245, colour);
    // Slot names use font 0, while the rest of the panel uses font 1. The number is saved and put
    // back so the caller's font survives.
    const std::int32_t savedFont = fontNumber;
    fontNumber = 0;
    PrintAt(slotMenu.indent + 87, 56 + kMenuItemSpacing * slot,
            saveSlotUsed[slot] ? saveSlotNames[slot] : kEmptySlotText, colour);
    fontNumber = savedFont;
    US_SetColors(29, kMenuBackground);
}

// Redraws all the slots, so the one highlighted before loses its colour without having to be
// remembered. HandleMenu calls it as the cursor moves.
void DrawSlotHighlight(int item) {
    for (int slot = 0; slot < kSaveSlotCount; ++slot) DrawSlot(slot, slot == item);
}

// One layout for both screens, which differ in the title picture. The slots are drawn after
// DrawMenu, as their frames and names belong on top of the empty lines.
void DrawSlotScreen(bool saving) {
    ClearMenuScreen();
    DrawBand();
    VH_DrawPicture(60, 0, saving ? 41 : 40);
    DrawMenuWindow(75, 50, 175, 140);
    DrawFooter();
    for (int slot = 0; slot < kSaveSlotCount; ++slot) slotItems[slot].text[0] = '\0';
    DrawMenu(&slotMenu, slotItems);
    DrawSlotHighlight(slotMenu.cursor);
    VL_PresentScreen();
}

// The box shown while a slot is read or written.
void DrawDiskBox(const char* text) {
    DrawMenuWindow(96, 80, 130, 42);
    VH_DrawPicture(104, 85, kDiskPicture);
    PrintAt(142, 93, text, 29);
    VL_PresentScreen();
}

// Loads a slot; true when the game was loaded (restoredFromSave is set).
bool LoadSlot(int slot, bool animated) {
    // The flag is already up while the slot is being read and is taken down again on failure, so
    // afterwards it is set only if a game was loaded.
    restoredFromSave = true;
    if (!LoadGameFromSlot(slot, animated ? 104 : 0, animated ? 85 : 0)) {
        restoredFromSave = false;
        return false;
    }
    return true;
}

// Writes a slot under `name`; the slot takes the name once the file is whole.
bool SaveSlot(int slot, const char* name, bool animated) {
    if (!SaveGameToSlot(slot, name, animated ? 104 : 0, animated ? 85 : 0)) return false;
    saveSlotUsed[slot] = true;
    std::snprintf(saveSlotNames[slot], kSaveSlotNameBytes, "%s", name);
    CleanSlotName(saveSlotNames[slot]);
    return true;
}

// The load screen; true when a game was loaded.
bool LoadScreen() {
    slotLoaded = false;
    DrawSlotScreen(false);
    VL_FadeIn(10);
    for (;;) {
        const int slot = HandleMenu(&slotMenu, slotItems, DrawSlotHighlight);
        if (slot < 0) break;
        if (!saveSlotUsed[slot]) {
            SD_PlaySound(kRefusedSound);
            continue;
        }
        SD_PlaySound(kMenuSelectSound);
        DrawDiskBox("Loading...");
        if (LoadSlot(slot, true)) {
            slotLoaded = true;
            SD_PlaySound(kMenuSelectSound);
            break;
        }
        DrawSlotScreen(false);
    }
    FadeOutPanel();
    return slotLoaded;
}

// The save screen; true when a game was saved.
bool SaveScreen() {
    bool saved = false;
    DrawSlotScreen(true);
    VL_FadeIn(10);
    for (;;) {
        const int slot = HandleMenu(&slotMenu, slotItems, DrawSlotHighlight);
        if (slot < 0) break;
        if (saveSlotUsed[slot]) {
            const bool overwrite = Confirm(kOverwriteQuestion);
            // Redrawn for either answer: the question's box covers the slots, and the name is
            // about to be typed into one of them.
            DrawSlotScreen(true);
            if (!overwrite) continue;
        }
        // The name is typed over the slot's frame.
        const int left = slotMenu.indent + 85;
        const int top = 55 + kMenuItemSpacing * slot;
        VH_Bar(left + 1, top + 1, 245 - left - 1, 10, kMenuBackground);
        const std::int32_t savedFont = fontNumber;
        fontNumber = 0;
        US_SetColors(22, kMenuBackground);
        char name[kSaveSlotNameBytes] = "";
        // Edits into a separate buffer starting from the old name, so cancelling leaves the slot's
        // name intact. The length limit leaves one byte for the terminator.
        const bool accepted = US_EditLine(slotMenu.indent + 87, 56 + kMenuItemSpacing * slot, name,
                                          saveSlotUsed[slot] ? saveSlotNames[slot] : "", true,
                                          kSaveSlotNameBytes - 1, 145 - slotMenu.indent);
        fontNumber = savedFont;
        if (!accepted) {
            // Puts back the frame and the stored name where the edited text stood.
            DrawSlot(slot, true);
            VL_PresentScreen();
            SD_PlaySound(kMenuBackSound);
            continue;
        }
        DrawDiskBox("Saving...");
        if (SaveSlot(slot, name, true)) {
            saved = true;
            SD_PlaySound(kMenuSelectSound);
            break;
        }
        DrawSlotScreen(true);
    }
    FadeOutPanel();
    return saved;
}

void CP_LoadGame(int) { LoadScreen(); }
void CP_SaveGame(int) { SaveScreen(); }

// Change view ------------------------------------------------------------------------------------------

void DrawViewSizeScreen(int size, bool whole) {
    windowX = windowY = 0;
    windowW = 320;
    windowH = 200;
    if (size == kFullScreenViewSize) {
        VL_FillScreen(0);
    } else {
        if (whole) {
            const int s = static_cast<int>(scaleFactor);
            VL_BarScaledCoord(0, static_cast<int>(screenHeight) - 40 * s, static_cast<int>(screenWidth), 40 * s,
                              borderColour);
        }
        // The frame is drawn with the window of the size shown, then the
        // window goes back to the size in force.
        const ViewWindowSize shown = ViewWindowForSize(size);
        const std::int32_t savedSize = viewSize;
        // DrawViewFrame takes no size, so viewSize and the window are switched for the call.
        // viewSize must be restored before the window is worked out again, or the window would
        // keep the previewed size.
        viewSize = size;
        SetViewWindow(shown.width, shown.height);
        DrawViewFrame();
        viewSize = savedSize;
        const ViewWindowSize current = ViewWindowForSize(viewSize);
        SetViewWindow(current.width, current.height);
    }
    US_SetColors(22, kMenuBackground);
    windowX = 0;
    windowW = 320;
    // The text starts 39 rows above the bottom, just inside the 40-row strip: row 161 on a screen
    // of 200 art rows.
    printY = static_cast<std::uint16_t>(ArtBottom() - 39);
    US_CPrint("Use arrows to size\n");
    US_CPrint("ENTER to accept\n");
    US_CPrint("ESC to cancel");
    VL_PresentScreen();
}

// Works on a local size and leaves viewSize alone until the end, so cancelling needs nothing
// undone. NewViewSize is called only when a different size was accepted.
void CP_ChangeView(int) {
    const int oldSize = viewSize;
    int size = oldSize;
    DrawViewSizeScreen(size, true);
    VL_FadeIn(10);
    IN_ResetKeys();
    bool accepted = false;
    for (;;) {
        MenuInput input;
        ReadMenuInput(&input);
        if (pauseRequested) {
            ToggleMenuMusic();
            pauseRequested = false;
            SleepMilliseconds(24);
            IN_ResetKeys();
            continue;
        }
        if (input.direction != menuStill) {
            const bool grow = input.direction == menuUp || input.direction == menuRight;
            // At either limit the clamp returns the same size. The screen is then not redrawn,
            // though the sound and the pause still follow.
            const int next = std::clamp(size + (grow ? 1 : -1), kSmallestViewSize, kFullScreenViewSize);
            if (next != size) {
                size = next;
                // Above size 18 the bottom strip is painted again as well; at smaller sizes the
                // frame and the text are enough.
                DrawViewSizeScreen(size, size > 18);
            }
            SD_PlaySound(0);
            WaitTics(10);
            continue;
        }
        if (input.button0 || keyDown[SDLK_RETURN]) {
            accepted = true;
            break;
        }
        if (keyDown[SDLK_ESCAPE] || input.button1) break;
        SleepMilliseconds(5);
    }
    if (accepted && size != oldSize) {
        SD_PlaySound(kMenuSelectSound);
        Message("Thinking...");
        NewViewSize(size);
    }
    IN_ResetKeys();
    WaitInputIdle();
    FadeOutPanel();
}

// Read This! and the scores -----------------------------------------------------------------------------

void CP_ReadThis(int) {
    StartMenuMusic(kHelpTrack);
    ShowHelpPages();
    StartMenuMusic(kPanelTrack);
    FadeOutPanel();
}

void CP_ViewScores(int) {
    // The score table is printed in font 0; the panel's font 1 is put back once it is on the
    // screen, because the menus drawn next depend on it.
    fontNumber = 0;
    StartMenuMusic(kScoresTrack);
    DrawScoreTable();
    VL_PresentScreen();
    VL_FadeIn(10);
    fontNumber = 1;
    // Forgets the key that opened the screen, which could otherwise count as the acknowledgement
    // and close the table at once.
    IN_ResetKeys();
    IN_WaitAck();
    StartMenuMusic(kPanelTrack);
    FadeOutPanel();
}

// The main menu -----------------------------------------------------------------------------------------

void MainMenuLoop() {
    DrawMainMenu();
    VL_FadeIn(10);
    for (;;) {
        const int which = HandleMenu(&mainMenu, mainMenuItems, nullptr);
        // A missing routine marks this line as "End Game". As "View Scores" it has one, which has
        // already run, and control passes on to the end of the loop.
        if (which == kScoresItem && mainMenuItems[kScoresItem].routine == nullptr) {
            if (ConfirmEndGame()) {
                FadeOutPanel();
                return;
            }
            DrawMainMenu();
            continue;
        }
        if (which == kBackItem) {
            // Without a game the title's track takes over again. During a game it is not started,
            // as RunControlPanel has kept the level's music position.
            if (!gameInProgress) StartMenuMusic(kTitleTrack);
            VL_FadeOut(10);
            return;
        }
        // Escape in the main menu gives a negative line and asks the same question as "Quit".
        if (which == kQuitItem || which < 0) {
            ConfirmQuit();
            DrawMainMenu();
            continue;
        }
        // A new or loaded game closes the panel at once, without drawing the menu again.
        if (startGameRequested || restoredFromSave) return;
        DrawMainMenu();
        VL_FadeIn(10);
    }
}

// Entering and leaving ------------------------------------------------------------------------------------

void ShowGameItems(bool inGame) {
    mainMenuItems[kSaveGameItem].active = inGame ? itemNormal : itemDisabled;
    MenuItem& back = mainMenuItems[kBackItem];
    std::strcpy(back.text, inGame ? "Back to Game" : "Back to Demo");
    back.active = inGame ? itemSpecial : itemNormal;
    if (inGame) {
        std::strcpy(mainMenuItems[kScoresItem].text, "End Game");
        mainMenuItems[kScoresItem].routine = nullptr;
    } else {
        std::strcpy(mainMenuItems[kScoresItem].text, "View Scores");
        mainMenuItems[kScoresItem].routine = CP_ViewScores;
    }
}

// Prepares what the screens take for granted: the font and pictures in memory, font 1, the full
// text window and the right menu lines. It must come before any panel screen and be paired with
// ClosePanel.
void SetUpPanel() {
    CA_LoadGraphicsChunk(kPanelFontChunk);
    for (int picture = kFirstPanelPicture; picture <= kLastPanelPicture; ++picture) CA_LoadGraphicsChunk(picture);
    fontNumber = 1;
    US_SetColors(29, kMenuBackground);
    windowX = windowY = 0;
    windowW = 320;
    windowH = 200;
    // Heights that are not a multiple of 200 are blanked first, such as 480, which leaves a
    // remainder of 80; 400 leaves none.
    if (screenHeight % 200 != 0) VL_FillScreen(0);
    if (!gameInProgress) CA_LoadSoundsForMode(soundMode);
    gameEnded = false;
    ShowGameItems(gameInProgress);
}

// Frees the pictures and returns to font 0. The in-game lines are set when a game is running,
// starting or loaded, so the next opening shows them; after "End Game" they must stay as
// RestoreViewScoresItem left them.
void ClosePanel() {
    for (int picture = kFirstPanelPicture; picture <= kLastPanelPicture; ++picture) CA_FreeGraphicsChunk(picture);
    fontNumber = 0;
    if (!gameEnded && (gameInProgress || startGameRequested || restoredFromSave)) ShowGameItems(true);
}

// The in-game quick keys --------------------------------------------------------------------------------------

// A loaded game goes on in the running play loop: its song from where it was
// saved, its screen drawn whole.
void ContinueLoadedGame() {
    restoredFromSave = false;
    StopLevelMusic();
    ResumeLevelMusic(savedMusicOffset);
    if (viewSize != kFullScreenViewSize) DrawGameScreen();
}

// With a quick slot in place it saves at once under the slot's existing name and draws no panel.
// Otherwise it opens the save screen, and a successful save there makes that slot the quick slot.
void QuickSave() {
    const int slot = slotMenu.cursor;
    if (quickSlotChosen && slot >= 0 && slot < kSaveSlotCount && saveSlotUsed[slot]) {
        Message("Saving...");
        char name[kSaveSlotNameBytes];
        // The copy is needed: SaveSlot writes saveSlotNames[slot] from the name it is given, and
        // passing that same array would make source and target overlap.
        std::memcpy(name, saveSlotNames[slot], sizeof name);
        SaveSlot(slot, name, false);
        return;
    }
    SetUpPanel();
    if (SaveScreen()) quickSlotChosen = true;
    ClosePanel();
    if (viewSize != kFullScreenViewSize) DrawGameScreen();
}

// Follows QuickSave's pattern, but asks before giving up the running game. The slot must still be
// marked as used, so an empty one leads to the load screen.
void QuickLoad() {
    const int slot = slotMenu.cursor;
    if (quickSlotChosen && slot >= 0 && slot < kSaveSlotCount && saveSlotUsed[slot]) {
        // The question is asked with a window 160 rows high, leaving the bottom 40 rows out, and
        // the full 200 are set back whatever the answer.
        windowH = 160;
        const std::string question = std::string("Load Game called\n\"") + saveSlotNames[slot] + "\"?";
        const bool yes = Confirm(question.c_str());
        windowH = 200;
        if (yes && LoadSlot(slot, false)) ContinueLoadedGame();
        return;
    }
    SetUpPanel();
    const bool loaded = LoadScreen();
    ClosePanel();
    // ContinueLoadedGame redraws the play screen itself, so only the cancelled case needs a redraw
    // here. ClosePanel comes first, while restoredFromSave is still set.
    if (loaded) {
        quickSlotChosen = true;
        ContinueLoadedGame();
    } else if (viewSize != kFullScreenViewSize) {
        DrawGameScreen();
    }
}

}  // namespace

// During a game F7 to F10 are handled without opening the panel and return before the music is
// touched. Other keys open the panel, either on one screen or on the main menu, and close it
// afterwards. Outside a game F7 to F10 have no case in the second switch and reach the main menu.
void RunControlPanel(int key) {
    if (gameInProgress) {
        switch (key) {
            case SDLK_F7:
                gameEnded = false;
                windowH = 160;
                ConfirmEndGame();
                windowH = 200;
                return;
            case SDLK_F8:
                QuickSave();
                return;
            case SDLK_F9:
                QuickLoad();
                return;
            case SDLK_F10:
                windowX = windowY = 0;
                windowW = 320;
                windowH = 160;
                ConfirmQuit();
                windowH = 200;
                return;
            default:
                break;
        }
        // Must come before StartMenuMusic: it pauses the level's song and keeps its position,
        // which would be lost once the panel's track starts.
        savedMusicOffset = SD_PauseMusic();
    }
    StartMenuMusic(kPanelTrack);
    SetUpPanel();

    switch (key) {
        case SDLK_F1: CP_ReadThis(0); break;
        case SDLK_F2: CP_SaveGame(0); break;
        case SDLK_F3: CP_LoadGame(0); break;
        case SDLK_F4: CP_Sound(0); break;
        case SDLK_F5: CP_ChangeView(0); break;
        case SDLK_F6: CP_Control(0); break;
        default: MainMenuLoop(); break;
    }
    ClosePanel();
}

// Puts the menu lines into their out-of-game form and forgets the quick slot, so the next F8 or F9
// asks for a slot instead of using one from the finished game.
void RestoreViewScoresItem() {
    std::strcpy(mainMenuItems[kScoresItem].text, "View Scores");
    mainMenuItems[kScoresItem].routine = CP_ViewScores;
    mainMenuItems[kSaveGameItem].active = itemDisabled;
    std::strcpy(mainMenuItems[kBackItem].text, "Back to Demo");
    mainMenuItems[kBackItem].active = itemNormal;
    quickSlotChosen = false;
}

// Takes away the special look of "Read This!" and moves the cursor to "New Game".
void MarkHelpSeen() {
    mainMenuItems[kReadThisItem].active = itemNormal;
    mainMenu.cursor = 0;
}

// Returns the menus to their starting state, with the same cursor positions as in the tables
// above: "Read This!" on the main menu and "Bring 'em on!" for the difficulty. Change a starting
// cursor in both places.
void ResetControlPanel() {
    RestoreViewScoresItem();
    mainMenuItems[kReadThisItem].active = itemSpecial;
    mainMenu.cursor = 6;
    soundMenu.cursor = 0;
    controlMenu.cursor = -1;
    slotMenu.cursor = 0;
    customizeMenu.cursor = -1;
    episodeMenu.cursor = 0;
    difficultyMenu.cursor = 2;
    musicToggle = 1;
    ResetMenuState();
}
