// The game loop, the death sequence, the level intro and the demos. The
// level songs and positioned sounds declared in game.h live in
// frame/gamesound.
//
// Sections: flags; new game; the game; death; level intro; demos; test seam.
#include "frame/game.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/quit.h"
#include "data/graphicsfile.h"
#include "frame/gamesound.h"
#include "frame/playloop.h"
#include "frame/savegame.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/raycast.h"
#include "render/video.h"
#include "render/view.h"
#include "sound/soundmanager.h"
#include "ui/controlpanel.h"
#include "ui/intermission.h"
#include "ui/text.h"
#include "world/level.h"
#include "world/pushwall.h"
#include "world/statusbar.h"
#include "world/world.h"

// Flags ------------------------------------------------------------------------------

bool startGameRequested = false;
bool restoredFromSave = false;
bool gameInProgress = false;
bool demoPlayback = false;

const std::uint8_t* demoPtr = nullptr;
const std::uint8_t* demoEnd = nullptr;

namespace {

void (*highScoreEntryObserver)(std::int32_t, int) = nullptr;

constexpr int kFadeSteps = 30;

}  // namespace

// New game ---------------------------------------------------------------------------

void BeginNewGame(int difficulty, int episode) {
    progress = GameProgress{};
    progress.difficulty = static_cast<std::int16_t>(difficulty);
    progress.episode = static_cast<std::int16_t>(episode);
    progress.nextExtraLife = 40000;
    progress.health = 100;
    progress.ammo = 8;
    progress.beltAmmo = 0;
    progress.bestWeapon = 1;  // the pistol
    progress.weapon = 1;
    progress.chosenWeapon = 1;
    progress.lives = 3;
    startGameRequested = true;
}

// The game ---------------------------------------------------------------------------

const std::uint8_t secretReturnFloor[kEpisodeCount] = {1, 1, 7, 3, 5, 3};

namespace {

constexpr int kSecretFloor = 9;
constexpr std::int32_t kCompleted = 1;
constexpr std::int32_t kDied = 2;
constexpr std::int32_t kWon = 6;
constexpr std::int32_t kSecretExit = 9;

// The episode may come from a saved game: a table indexed by it stays
// inside.
int EpisodeIndex(int episode) { return std::clamp(episode, 0, kEpisodeCount - 1); }

// The game is over: into the high-score table, and the panel's score item
// is itself again.
void EndGame() {
    if (highScoreEntryObserver != nullptr) highScoreEntryObserver(progress.score, progress.floorIndex + 1);
    EnterHighScore(progress.score, progress.floorIndex + 1);
    RestoreViewScoresItem();
}

// The play screen comes back from behind a full-screen view before a page
// is drawn over it or the next floor starts.
void RedrawFullScreenView() {
    if (viewSize == kFullScreenViewSize) DrawGameScreen();
}

}  // namespace

int NextFloor(int episode, int floorIndex, int reason) {
    if (reason != kCompleted && reason != kSecretExit) return kNoNextFloor;
    // The secret floor leads back into the episode by either of its exits.
    if (floorIndex == kSecretFloor) return secretReturnFloor[EpisodeIndex(episode)];
    if (reason == kSecretExit) return kSecretFloor;
    return floorIndex + 1;
}

void RunGame() {
    bool deathRestart = false;
    // A game from the panel, or a new or loaded one asked for from play.
    const auto beginGame = [&deathRestart] {
        SD_HaltDigitized();
        US_SetColors(0, 15);
        VL_FadeOut(kFadeSteps);
        DrawGameScreen();
        deathRestart = false;
    };
    beginGame();

    for (;;) {
        // Set-up. A loaded game arrives with its level built and its score.
        if (!restoredFromSave) progress.score = progress.startScore;
        if (!deathRestart || viewSize != kFullScreenViewSize) StatusScore();
        startGameRequested = false;
        if (!restoredFromSave) BuildLevel();
        gameInProgress = true;
        if (restoredFromSave) {
            ResumeLevelMusic(savedMusicOffset);
            restoredFromSave = false;
        } else {
            StartLevelMusic();
        }
        if (!deathRestart) ShowLevelIntro();

        dissolveNext = true;
        StatusFloor();
        LevelLoop();
        StopLevelMusic();
        gameInProgress = false;

        if (startGameRequested || restoredFromSave) {
            beginGame();
            continue;
        }

        switch (exitReason) {
        case kCompleted:
        case kSecretExit:
            RedrawFullScreenView();
            progress.keys = 0;
            StatusKeys();
            ShowViewMessage(" ");
            VL_FadeOut(kFadeSteps);
            SD_HaltDigitized();
            RunIntermission();
            RedrawFullScreenView();
            progress.startScore = progress.score;
            progress.floorIndex =
                static_cast<std::int16_t>(NextFloor(progress.episode, progress.floorIndex, exitReason));
            deathRestart = false;
            break;

        case kDied:
            HandlePlayerDeath();
            if (progress.lives >= 0) {
                // The floor again from its map, the score as it was when the
                // floor began.
                deathRestart = true;
                break;
            }
            VL_FadeOut(kFadeSteps);
            SD_HaltDigitized();
            EndGame();
            return;

        case kWon:
            RedrawFullScreenView();
            VL_FadeOut(kFadeSteps);
            SD_HaltDigitized();
            RunVictorySequence();
            SD_HaltDigitized();
            EndGame();
            return;

        default:
            // Aborted: the same floor is built again.
            RedrawFullScreenView();
            SD_HaltDigitized();
            deathRestart = false;
            break;
        }
    }
}

// Death ------------------------------------------------------------------------------

namespace {

constexpr int kDeathSound = 9;
constexpr int kDeathDissolveFrames = 70;
constexpr std::int32_t kDeathWaitTics = 100;
constexpr int kDeathColour = 4;  // red
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kTwoPi = 6.283185307179586;

void DrawAndTime() {
    RenderFrame();
    CalcFrameTics();
}

// Turns the player to `target` two degrees a tic, drawing every step. `c`
// runs on past 360 or below 0 so that the turn ends exactly on the target.
void TurnPlayerTo(int target) {
    ActorObject& player = *playerObject;
    int c = player.angleDeg;
    if (DeathTurnIsClockwise(c, target)) {
        if (target > c) c += 360;
        do {
            int step = -2 * frameTics;
            if (c + step < target) step = target - c;
            int angle = player.angleDeg + step;
            if (angle < 0) angle += 360;
            player.angleDeg = static_cast<std::int16_t>(angle);
            c += step;
            DrawAndTime();
        } while (c != target);
    } else {
        if (target < c) c -= 360;
        do {
            int step = 2 * frameTics;
            if (c + step > target) step = target - c;
            int angle = player.angleDeg + step;
            if (angle >= 360) angle -= 360;
            player.angleDeg = static_cast<std::int16_t>(angle);
            c += step;
            DrawAndTime();
        } while (c != target);
    }
}

// The player made ready for the floor to start again: health, the pistol
// with 8 bullets, no keys, no attack under way, no push-wall moving.
void ResetPlayerForRestart() {
    progress.attackFrame = 0;
    movingWallTimer = 0;
    movingWallOffset = 0;
    progress.health = 100;
    progress.bestWeapon = 1;
    progress.weapon = 1;
    progress.chosenWeapon = 1;
    progress.ammo = 8;
    progress.beltAmmo = 0;
    progress.keys = 0;
    progress.weaponFrame = 0;
    progress.attackCount = 0;
}

}  // namespace

int DeathTurnTarget(const ActorObject& player, const ActorObject* killedBy) {
    if (killedBy == nullptr) {
        const int back = player.angleDeg + 180;
        return back >= 360 ? back - 360 : back;
    }
    // Single precision as the angle was always worked out; the differences
    // in 64 bits, since positions may come from a saved game.
    const auto dy = static_cast<float>(std::int64_t{player.posY} - killedBy->posY);
    const auto dx = static_cast<float>(std::int64_t{killedBy->posX} - player.posX);
    auto a = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    if (a < 0) a = static_cast<float>(a + kTwoPi);
    const int t = static_cast<int>(a * kDegreesPerRadian);
    // An angle a hair under a whole turn rounds up to it in single
    // precision; it is the same direction as 0.
    return t >= 360 ? t - 360 : t;
}

bool DeathTurnIsClockwise(int current, int target) {
    int counterClockwise = target - current;
    if (counterClockwise < 0) counterClockwise += 360;
    int clockwise = current - target;
    if (clockwise <= 0) clockwise += 360;  // a whole turn when the angle is already right
    return clockwise <= counterClockwise;
}

void HandlePlayerDeath() {
    if (paletteFaded) {
        RenderFrame();
        VL_FadeIn(kFadeSteps);
    }
    progress.weapon = -1;  // nothing in hand, no status overlay
    SD_PlaySound(kDeathSound);

    // The angle may come from a saved game: the turn starts from it taken
    // into 0..359.
    ActorObject& player = *playerObject;
    player.angleDeg = static_cast<std::int16_t>(((player.angleDeg % 360) + 360) % 360);
    TurnPlayerTo(DeathTurnTarget(player, killer));

    EndFlashes();
    VL_BarScaledCoord(viewLeft, viewTop, viewWidth, viewHeight, kDeathColour);
    IN_ResetKeys();
    VH_Dissolve(drawBuffer, displaySurface, viewLeft, viewTop, viewWidth, viewHeight, kDeathDissolveFrames, false);
    ShowViewMessage(" ");
    IN_WaitInput(kDeathWaitTics);
    SD_WaitForEffect();
    SD_HaltDigitized();

    progress.lives = static_cast<std::int16_t>(progress.lives - 1);
    if (progress.lives < 0) return;  // game over

    ResetPlayerForRestart();
    if (viewSize != kFullScreenViewSize) {
        StatusKeys();
        StatusWeapon();
        StatusAmmo();
        StatusHealth();
        StatusFace();
        StatusLives();
    }
}

// Level intro ------------------------------------------------------------------------

namespace {

constexpr int kIntroBanner = 146;  // 224 x 48 art pixels
constexpr int kBannerWidth = 224;
constexpr int kBannerHeight = 48;
constexpr std::int32_t kIntroWaitTics = 70;

}  // namespace

void ShowLevelIntro() {
    const int s = static_cast<int>(scaleFactor);
    const int w = static_cast<int>(screenWidth);
    const int h = static_cast<int>(screenHeight);
    // The banner's window below is in screen pixels and only for the
    // loading bar: the text window play had is given back afterwards (a
    // message box in play is centred in it).
    const std::uint16_t saved[4] = {windowX, windowY, windowW, windowH};
    StatusFloor();
    VL_BarScaledCoord(0, 0, w, h - 39 * s, borderColour);
    VH_DrawLatchedPictureAt((w - kBannerWidth * s) >> 4, (h - 88 * s) >> 1, kIntroBanner);
    // The banner's place in screen pixels, for the loading bar.
    windowX = static_cast<std::uint16_t>((w - kBannerWidth * s) >> 1);
    windowY = static_cast<std::uint16_t>((h - 88 * s) >> 1);
    windowW = static_cast<std::uint16_t>(kBannerWidth * s);
    windowH = static_cast<std::uint16_t>(kBannerHeight * s);
    VL_PresentScreen();
    VL_FadeIn(kFadeSteps);
    DrawLoadingBar(10, 10);
    IN_WaitInput(kIntroWaitTics);
    windowX = saved[0];
    windowY = saved[1];
    windowW = saved[2];
    windowH = saved[3];
    VL_FadeOut(kFadeSteps);
    DrawViewFrame();
    VL_PresentScreen();
}

void DrawLoadingBar(int current, int total) {
    const int s = static_cast<int>(scaleFactor);
    const int x = windowX + 5 * s;
    const int y = windowY + windowH - 3 * s;
    const int w = windowW - 10 * s;
    VL_BarScaledCoord(x, y, w, 2 * s, 0);
    // Nothing of nothing is an empty bar; more than the whole is a full one.
    const int done = total <= 0 ? 0 : static_cast<int>(std::int64_t{std::clamp(current, 0, total)} * w / total);
    if (done != 0) {
        VL_BarScaledCoord(x, y, done, 2 * s, 32);
        if (done > s) VL_BarScaledCoord(x, y, done - s, s, 50);
    }
    VL_PresentScreen();
}

// Demos ------------------------------------------------------------------------------

namespace {

constexpr int kFirstDemoChunk = 151;
constexpr int kDemoCount = 4;
constexpr int kDemoDifficulty = 3;

}  // namespace

void RunDemo(int n) {
    const int chunk = kFirstDemoChunk + ((n % kDemoCount) + kDemoCount) % kDemoCount;
    CA_LoadGraphicsChunk(chunk);
    const std::uint8_t* start = graphicsChunks[chunk];
    const std::int32_t size = start == nullptr ? 0 : graphicsChunkSizes[chunk];
    // A data set without this demo, or with too little of it to say which
    // floor it is on, has nothing to show: it ends at once, as a demo ends.
    if (size < kDemoHeaderSize) {
        CA_FreeGraphicsChunk(chunk);
        exitReason = 1;
        return;
    }

    BeginNewGame(1, 0);
    progress.difficulty = kDemoDifficulty;
    progress.floorIndex = static_cast<std::int8_t>(start[0]);
    // The demo ends where its length says, but never past its chunk nor
    // inside its header, and always after a whole record: a length that is
    // not 4 + 3n, or runs past the chunk, ends the demo after its last whole
    // record as the end marker would.
    const std::int32_t length = start[1] | start[2] << 8;
    const std::int32_t records = (std::clamp(length, kDemoHeaderSize, size) - kDemoHeaderSize) / kDemoRecordSize;
    demoPtr = start + kDemoHeaderSize;
    demoEnd = demoPtr + records * kDemoRecordSize;

    VL_FadeOut(kFadeSteps);
    US_SetColors(0, 15);
    DrawGameScreen();
    startGameRequested = false;
    demoPlayback = true;
    BuildLevel();  // the random numbers start from the beginning of their table
    StartLevelMusic();
    LevelLoop();

    CA_FreeGraphicsChunk(chunk);
    demoPtr = demoEnd = nullptr;
    demoPlayback = false;
    StopLevelMusic();
    SD_HaltDigitized();
}

// Test seam --------------------------------------------------------------------------

void SetHighScoreEntryObserver(void (*observer)(std::int32_t score, int completed)) {
    highScoreEntryObserver = observer;
}
