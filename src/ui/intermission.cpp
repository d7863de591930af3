// The intermission, the victory page, the large letters, the breathing
// portrait and the jukebox (see intermission.h).
//
// Both big pages are drawn on the intermission brown (colour 127) over the
// whole screen above the status bar, in large letters that are pictures
// 56..95, with the player's portrait (pictures 55 and 96) at (0, 16). Every
// figure comes from the game's own records, which a saved game may have
// spoilt: a negative time counts as none, a floor or episode outside the
// game has no par and no record, and a ratio whose total is 0 is 0, so no
// figure can pick a picture outside the large letters.
//
// Sections: par times; results; shared drawing and breathing; page set-up;
// the intermission; the victory page; the jukebox.
#include "ui/intermission.h"

#include <cstdio>
#include <utility>

#include "base/clock.h"
#include "data/audiofile.h"
#include "data/graphicsfile.h"
#include "frame/savegame.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/video.h"
#include "sound/soundmanager.h"
#include "ui/articles.h"
#include "ui/controlpanel.h"
#include "ui/menu.h"
#include "ui/text.h"
#include "world/playerstatus.h"
#include "world/statusbar.h"
#include "world/world.h"

// Par times -------------------------------------------------------------------------

// Floors 8 (boss) and 9 (secret) have no par: their page shows no time.
const ParTime parTimes[kParTimeCount] = {
    // Episode 1
    {1.5f, "01:30"}, {2.0f, "02:00"}, {2.0f, "02:00"}, {3.5f, "03:30"}, {3.0f, "03:00"},
    {3.0f, "03:00"}, {2.5f, "02:30"}, {2.5f, "02:30"}, {0.0f, "??:??"}, {0.0f, "??:??"},
    // Episode 2
    {1.5f, "01:30"}, {3.5f, "03:30"}, {3.0f, "03:00"}, {2.0f, "02:00"}, {4.0f, "04:00"},
    {6.0f, "06:00"}, {1.0f, "01:00"}, {3.0f, "03:00"}, {0.0f, "??:??"}, {0.0f, "??:??"},
    // Episode 3
    {1.5f, "01:30"}, {1.5f, "01:30"}, {2.5f, "02:30"}, {2.5f, "02:30"}, {3.5f, "03:30"},
    {2.5f, "02:30"}, {2.0f, "02:00"}, {6.0f, "06:00"}, {0.0f, "??:??"}, {0.0f, "??:??"},
    // Episode 4
    {2.0f, "02:00"}, {2.0f, "02:00"}, {1.5f, "01:30"}, {1.0f, "01:00"}, {4.5f, "04:30"},
    {3.5f, "03:30"}, {2.0f, "02:00"}, {4.5f, "04:30"}, {0.0f, "??:??"}, {0.0f, "??:??"},
    // Episode 5
    {2.5f, "02:30"}, {1.5f, "01:30"}, {2.5f, "02:30"}, {2.5f, "02:30"}, {4.0f, "04:00"},
    {3.0f, "03:00"}, {4.5f, "04:30"}, {3.5f, "03:30"}, {0.0f, "??:??"}, {0.0f, "??:??"},
    // Episode 6
    {6.5f, "06:30"}, {4.0f, "04:00"}, {4.5f, "04:30"}, {6.0f, "06:00"}, {5.0f, "05:00"},
    {5.5f, "05:30"}, {5.5f, "05:30"}, {8.5f, "08:30"}, {0.0f, "??:??"}, {0.0f, "??:??"},
};

// Results ---------------------------------------------------------------------------

namespace {

constexpr std::int32_t kTicsPerSecond = 70;
constexpr std::int32_t kLongestSeconds = 5940;  // 99:00, the most the page can show
constexpr std::int32_t kBonusStep = 500;
constexpr std::int32_t kPerfectBonus = 10000;
constexpr int kPerfectRatio = 100;
// Mixed into the verification code's letters; any value 0..15 keeps them
// capitals.
constexpr int kVerificationKey = 0x0D;

// Percent found. A floor without enemies, secrets or treasure shows 0 for
// that ratio rather than dividing by nothing.
std::int32_t Ratio(int found, int total) { return total != 0 ? found * 100 / total : 0; }

}  // namespace

FloorTally TallyFloor(std::int32_t levelTics, float parMinutes, int kills, int killTotal,
                      int secretsFound, int secretTotal, int treasureFound, int treasureTotal) {
    FloorTally t{};
    std::int32_t seconds = levelTics > 0 ? levelTics / kTicsPerSecond : 0;
    if (seconds > kLongestSeconds) seconds = kLongestSeconds;
    t.minutes = seconds / 60;
    t.seconds = seconds % 60;

    // In single precision, as the par times are: a floor finished on the
    // very tic of its par earns nothing.
    if (static_cast<float>(levelTics) < parMinutes * 4200.0f)
        t.bonusSteps = static_cast<std::int32_t>(parMinutes * 60.0f - static_cast<float>(seconds));
    t.timeBonus = kBonusStep * t.bonusSteps;

    t.kill = Ratio(kills, killTotal);
    t.secret = Ratio(secretsFound, secretTotal);
    t.treasure = Ratio(treasureFound, treasureTotal);
    t.total = t.timeBonus;
    for (std::int32_t ratio : {t.kill, t.secret, t.treasure})
        if (ratio >= kPerfectRatio) t.total += kPerfectBonus;
    return t;
}

VictoryTally TallyVictory(const LevelRatio* ratios) {
    // Wide sums: eight records from saved games cannot overflow them.
    std::int64_t kill = 0, secret = 0, treasure = 0, seconds = 0;
    for (int floor = 0; floor < kLevelRatioCount; ++floor) {
        kill += ratios[floor].kill;
        secret += ratios[floor].secret;
        treasure += ratios[floor].treasure;
        seconds += ratios[floor].seconds;
    }
    VictoryTally t{};
    // Always over all eight records, whichever floors this game played.
    t.kill = static_cast<std::int32_t>(kill / kLevelRatioCount);
    t.secret = static_cast<std::int32_t>(secret / kLevelRatioCount);
    t.treasure = static_cast<std::int32_t>(treasure / kLevelRatioCount);

    if (seconds < 0) seconds = 0;
    const std::int64_t minutes = seconds / 60;
    if (minutes > 99) {
        for (int& digit : t.timeDigits) digit = 9;
    } else {
        const std::int64_t rest = seconds % 60;
        t.timeDigits[0] = static_cast<int>(minutes / 10);
        t.timeDigits[1] = static_cast<int>(minutes % 10);
        t.timeDigits[2] = static_cast<int>(rest / 10);
        t.timeDigits[3] = static_cast<int>(rest % 10);
    }
    return t;
}

void VerificationCode(const int timeDigits[4], char* out) {
    out[0] = static_cast<char>('A' + ((timeDigits[0] ^ timeDigits[1] ^ kVerificationKey) & 15));
    out[1] = static_cast<char>('A' + ((timeDigits[2] ^ timeDigits[3] ^ kVerificationKey) & 15));
    out[2] = static_cast<char>('A' + (out[0] ^ out[1]) % 26);
    out[3] = '\0';
}

// Shared drawing and breathing -----------------------------------------------------

namespace {

constexpr int kPortraitPicture = 55, kPortraitBreathPicture = 96;
constexpr int kColonPicture = 56, kFirstDigitPicture = 57, kPercentPicture = 67;
constexpr int kFirstLetterPicture = 68, kExclamationPicture = 94, kApostrophePicture = 95;
constexpr int kCell = 8;

std::function<void(int)> pageSoundObserver;

void PlayPageSound(int effect) {
    if (pageSoundObserver) pageSoundObserver(effect);
    SD_PlaySound(effect);
}

}  // namespace

void SetPageSoundObserver(std::function<void(int)> observer) { pageSoundObserver = std::move(observer); }

void DrawBigText(int x, int y, const char* text) {
    int penX = x * kCell;
    int penY = y * kCell;
    for (const char* p = text; *p != '\0'; ++p) {
        const char c = *p;
        if (c == '\n') {
            penX = x * kCell;
            penY += 16;
            continue;
        }
        int picture = -1;
        int advance = 16;
        if (c == '!' || c == '\'' || c == ':') {
            picture = c == '!' ? kExclamationPicture : c == '\'' ? kApostrophePicture : kColonPicture;
            advance = 8;
        } else if (c >= '0' && c <= '9') {
            picture = kFirstDigitPicture + (c - '0');
        } else if (c >= 'A' && c <= 'Z') {
            picture = kFirstLetterPicture + (c - 'A');
        } else if (c >= 'a' && c <= 'z') {
            picture = kFirstLetterPicture + (c - 'a');
        } else if (c == '%') {
            picture = kPercentPicture;
        }
        // A space, and any character the letters lack (a minus sign of a
        // spoilt figure, say), leaves a letter's width empty.
        if (picture >= 0) VH_DrawPicture(penX, penY, picture);
        penX += advance;
    }
}

void DrawBigNumber(int endX, int y, std::int64_t value) {
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
    DrawBigText(endX - 2 * length, y, digits);
}

int breathFrame = 0;
std::int32_t lastBreathTics = 0;
std::int32_t breathDelay = 10;

void AnimateBreathing() {
    SleepMilliseconds(5);
    const std::int32_t now = GetTimeCount();
    // Unsigned, so that a tic clock that wraps still measures the wait.
    if (static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(lastBreathTics) >
        static_cast<std::uint32_t>(breathDelay)) {
        breathFrame = 1 - breathFrame;
        VH_DrawPicture(0, 16, breathFrame == 0 ? kPortraitPicture : kPortraitBreathPicture);
        VL_PresentScreen();
        lastBreathTics = now;
        breathDelay = 35;
    }
}

// Page set-up -----------------------------------------------------------------------

namespace {

constexpr int kFirstPagePicture = 55, kLastPagePicture = 97;
constexpr int kPageColour = 127;  // the status bar's own brown

void BeginPage() {
    for (int chunk = kFirstPagePicture; chunk <= kLastPagePicture; ++chunk) CA_LoadGraphicsChunk(chunk);
    windowX = 0;
    windowY = 0;
    windowW = 320;
    windowH = 160;
    VH_Bar(0, 0, 320, static_cast<int>(screenHeight / scaleFactor) - 39, kPageColour);
    if (borderColour != kPageColour) DrawStatusBarSurround(kPageColour);
}

void EndPage() {
    for (int chunk = kFirstPagePicture; chunk <= kLastPagePicture; ++chunk) CA_FreeGraphicsChunk(chunk);
}

}  // namespace

// The intermission ------------------------------------------------------------------

namespace {

constexpr int kIntermissionTrack = 16;
constexpr int kCountSound = 42, kCountDoneSound = 43, kNoneSound = 47, kPerfectSound = 48;
constexpr std::int32_t kSecretFloorBonus = 15000;
constexpr std::uint32_t kRatioPauseMs = 240;
constexpr int kBonusRow = 7, kBonusEnd = 36, kRatioEnd = 37;
constexpr int kKillRow = 14, kSecretRow = 16, kTreasureRow = 18;

void WaitForSound() {
    while (SD_EffectPlaying() != 0) AnimateBreathing();
}

// Counts 0..last on `row`, each step showing step * i and the tick sound
// every `tickEvery` steps. False when a key or button cut it short.
bool CountUp(int endX, int row, std::int32_t last, std::int32_t step, int tickEvery, bool breatheAfterWait) {
    for (std::int32_t i = 0; i <= last; ++i) {
        DrawBigNumber(endX, row, std::int64_t{i} * step);
        if (i % tickEvery == 0) PlayPageSound(kCountSound);
        VL_PresentScreen();
        WaitForSound();
        if (breatheAfterWait) AnimateBreathing();
        if (IN_TestAck()) return false;
    }
    return true;
}

// The sound that ends a ratio's count; a perfect ratio shows its bonus on
// the bonus line (and keeps it there when `keep`).
void EndRatio(std::int32_t ratio, std::int32_t* bonusShown, bool keep) {
    if (ratio >= kPerfectRatio) {
        SleepMilliseconds(kRatioPauseMs);
        SD_StopEffects();
        DrawBigNumber(kBonusEnd, kBonusRow, std::int64_t{*bonusShown} + kPerfectBonus);
        if (keep) *bonusShown += kPerfectBonus;
        VL_PresentScreen();
        PlayPageSound(kPerfectSound);
    } else if (ratio == 0) {
        SleepMilliseconds(kRatioPauseMs);
        SD_StopEffects();
        PlayPageSound(kNoneSound);
    } else {
        PlayPageSound(kCountDoneSound);
    }
    VL_PresentScreen();
    WaitForSound();
}

// Counts the floor's results up; false when a key or button asked for the
// totals at once.
bool CountFloorResults(const FloorTally& t) {
    std::int32_t bonusShown = 0;
    if (t.timeBonus != 0) {
        if (!CountUp(kBonusEnd, kBonusRow, t.bonusSteps, kBonusStep, 50, false)) return false;
        VL_PresentScreen();
        PlayPageSound(kCountDoneSound);
        WaitForSound();
        bonusShown = t.timeBonus;
    }
    if (!CountUp(kRatioEnd, kKillRow, t.kill, 1, 10, false)) return false;
    EndRatio(t.kill, &bonusShown, true);
    if (!CountUp(kRatioEnd, kSecretRow, t.secret, 1, 10, true)) return false;
    EndRatio(t.secret, &bonusShown, true);
    if (!CountUp(kRatioEnd, kTreasureRow, t.treasure, 1, 10, true)) return false;
    EndRatio(t.treasure, &bonusShown, false);
    return true;
}

void DrawFloorPage(const FloorTally& t, const ParTime& par, int floor) {
    DrawBigText(14, 2, "floor\ncompleted");
    DrawBigText(14, 7, "bonus     0");
    DrawBigText(16, 10, "time");
    DrawBigText(16, 12, " par");
    DrawBigText(9, 14, "kill ratio    %");
    DrawBigText(5, 16, "secret ratio    %");
    DrawBigText(1, 18, "treasure ratio    %");
    char number[16];
    std::snprintf(number, sizeof number, "%d", floor + 1);
    DrawBigText(26, 2, number);
    DrawBigText(26, 12, par.text);

    VH_DrawPicture(208, 80, kFirstDigitPicture + t.minutes / 10);
    VH_DrawPicture(224, 80, kFirstDigitPicture + t.minutes % 10);
    DrawBigText(30, 10, ":");
    VH_DrawPicture(248, 80, kFirstDigitPicture + t.seconds / 10);
    VH_DrawPicture(264, 80, kFirstDigitPicture + t.seconds % 10);
}

}  // namespace

void RunIntermission() {
    BeginPage();
    StartMenuMusic(kIntermissionTrack);
    IN_ResetKeys();
    IN_ArmAck();
    VH_DrawPicture(0, 16, kPortraitPicture);

    const int floor = progress.floorIndex;
    if (floor > 7) {
        DrawBigText(14, 4, "secret floor\n completed!");
        DrawBigText(10, 16, "15000 bonus!");
        VL_PresentScreen();
        VL_FadeIn(30);
        AddScore(kSecretFloorBonus);
    } else {
        static constexpr ParTime kNoPar = {0.0f, "??:??"};
        const int episode = progress.episode;
        const bool known = floor >= 0 && episode >= 0 && episode < kParTimeCount / 10;
        const ParTime& par = known ? parTimes[episode * 10 + floor] : kNoPar;
        const FloorTally t = TallyFloor(progress.levelTics, par.minutes, progress.kills, progress.killTotal,
                                        progress.secretsFound, progress.secretTotal, progress.treasureFound,
                                        progress.treasureTotal);
        DrawFloorPage(t, par, floor);
        VL_PresentScreen();
        VL_FadeIn(30);

        CountFloorResults(t);
        // The totals, whether counted up or asked for at once.
        DrawBigNumber(kRatioEnd, kKillRow, t.kill);
        DrawBigNumber(kRatioEnd, kSecretRow, t.secret);
        DrawBigNumber(kRatioEnd, kTreasureRow, t.treasure);
        AddScore(t.total);
        DrawBigNumber(kBonusEnd, kBonusRow, t.total);
        if (floor >= 0) levelRatios[floor] = {t.kill, t.secret, t.treasure, t.minutes * 60 + t.seconds};
    }

    StatusScore();
    VL_PresentScreen();
    lastBreathTics = GetTimeCount();
    IN_ArmAck();
    while (!IN_TestAck()) AnimateBreathing();

    VL_FadeOut(30);
    DrawViewFrame();
    EndPage();
}

// The victory page --------------------------------------------------------------------

namespace {

constexpr int kVictoryTrack = 24;
constexpr int kVictoryPicture = 97;
constexpr int kSmallFontChunk = 1;
constexpr int kCodeColour = 71;

}  // namespace

void RunVictorySequence() {
    StartMenuMusic(kVictoryTrack);
    BeginPage();
    CA_LoadGraphicsChunk(kSmallFontChunk);

    DrawBigText(18, 2, "you win!");
    DrawBigText(14, 6, "total time");
    DrawBigText(12, 12, "averages");
    DrawBigText(14, 14, "kill    %");
    DrawBigText(10, 16, "secret    %");
    DrawBigText(6, 18, "treasure    %");
    VH_DrawPicture(8, 4, kVictoryPicture);

    const VictoryTally t = TallyVictory(levelRatios);
    VH_DrawPicture(113, 64, kFirstDigitPicture + t.timeDigits[0]);
    VH_DrawPicture(129, 64, kFirstDigitPicture + t.timeDigits[1]);
    DrawBigText(18, 8, ":");
    VH_DrawPicture(153, 64, kFirstDigitPicture + t.timeDigits[2]);
    VH_DrawPicture(169, 64, kFirstDigitPicture + t.timeDigits[3]);
    VL_PresentScreen();

    DrawBigNumber(30, 14, t.kill);
    DrawBigNumber(30, 16, t.secret);
    DrawBigNumber(30, 18, t.treasure);

    if (progress.difficulty >= 2) {
        char code[4];
        VerificationCode(t.timeDigits, code);
        fontNumber = 0;
        fontColor = kCodeColour;
        printX = 241;
        printY = 72;
        US_Print(code);
    }

    fontNumber = 1;
    VL_PresentScreen();
    VL_FadeIn(30);
    IN_WaitAck();
    VL_FadeOut(30);
    if (screenHeight % 200 != 0) VL_FillScreen(0);
    EndPage();

    ShowEpisodeEndText();
}

// The jukebox -----------------------------------------------------------------------

// Three pages of six. Track 19 is on two pages, once as itself and once
// near the end of the list as its reprise.
const int jukeboxTracks[kJukeboxTracks] = {
    3, 11, 9, 12, 2, 0,
    8, 18, 17, 4, 1, 19,
    6, 20, 22, 21, 19, 26,
};

namespace {

// The stock music under its own titles (at most 35 characters); the menu
// engine draws and drives them, six to a page.
MenuItem jukeboxItems[kJukeboxTracks] = {
    {itemNormal, "Stone Corridors", nullptr},      {itemNormal, "Barracks Bustle", nullptr},
    {itemNormal, "Shadows on the Stair", nullptr}, {itemNormal, "Iron March", nullptr},
    {itemNormal, "Iron Heart", nullptr},           {itemNormal, "Lantern Walk", nullptr},
    {itemNormal, "Frost Line", nullptr},           {itemNormal, "Watchtower", nullptr},
    {itemNormal, "Hollow Wind", nullptr},          {itemNormal, "Supply Lines", nullptr},
    {itemNormal, "Glasshouse", nullptr},           {itemNormal, "Crucible", nullptr},
    {itemNormal, "Deep Vaults", nullptr},          {itemNormal, "Ember Halls", nullptr},
    {itemNormal, "Fuse", nullptr},                 {itemNormal, "Lament", nullptr},
    {itemNormal, "Crucible (Reprise)", nullptr},   {itemNormal, "Clockwork", nullptr},
};
constexpr int kPageItems = 6;
MenuPlacement jukeboxMenu = {24, 86, kPageItems, 0, 32};

constexpr int kJukeboxFontChunk = 2;  // font 1
constexpr int kFirstMenuPicture = 22, kLastMenuPicture = 54;
constexpr int kFooterPicture = 30;
constexpr int kTitleColour = 71, kMenuTextColour = 29;

void DrawJukeboxPage(MenuItem* items) {
    DrawMenuPageBackground();
    VH_DrawPicture(112, 184, kFooterPicture);
    US_SetColors(kMenuTextColour, kMenuBackground);
    DrawMenuWindow(22, 80, 280, 91);
    DrawMenu(&jukeboxMenu, items);

    US_SetColors(kTitleColour, kMenuBackground);
    windowX = 0;
    windowW = 320;
    printY = 15;
    US_CPrint("Anselm's Jukebox");
    US_SetColors(kMenuTextColour, kMenuBackground);
}

}  // namespace

const char* JukeboxTitle(int item) {
    return item >= 0 && item < kJukeboxTracks ? jukeboxItems[item].text : "";
}

void RunJukebox() {
    IN_ResetKeys();
    if (!fmChipPresent && !digiDevicePresent) return;

    VL_FadeToColor(0, 255, 43, 0, 0, 10);
    const int page = static_cast<int>(ClockMilliseconds() / 10 % 3);
    MenuItem* items = jukeboxItems + page * kPageItems;

    CA_LoadGraphicsChunk(kJukeboxFontChunk);
    for (int chunk = kFirstMenuPicture; chunk <= kLastMenuPicture; ++chunk) CA_LoadGraphicsChunk(chunk);
    CA_LoadSoundsForMode(soundMode);
    fontNumber = 1;

    DrawJukeboxPage(items);
    VL_PresentScreen();
    VL_FadeIn(10);

    MenuItem* playing = nullptr;
    for (;;) {
        const int chosen = HandleMenu(&jukeboxMenu, items, nullptr);
        if (chosen < 0) break;
        if (playing != nullptr) playing->active = itemNormal;
        StartMenuMusic(jukeboxTracks[page * kPageItems + chosen]);
        playing = &items[chosen];
        playing->active = itemSpecial;
        DrawMenu(&jukeboxMenu, items);
        VL_PresentScreen();
    }

    VL_FadeToColor(0, 255, 43, 0, 0, 10);
    IN_ResetKeys();
    for (int chunk = kFirstMenuPicture; chunk <= kLastMenuPicture; ++chunk) CA_FreeGraphicsChunk(chunk);
}
