// The play loop, the demo's frame timing and controls, the palette flashes,
// the message line and the in-game keys.
//
// Sections: frame values; timing; controls; flashes; message line; in-game
// keys; the loop.
//
// Parts of a frame whose modules are still to come are marked where they go:
// the animated sky's set-up and the control panel.
#include "frame/playloop.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "base/clock.h"
#include "base/quit.h"
#include "data/graphicsfile.h"
#include "frame/game.h"
#include "frame/gamesound.h"
#include "platform/input.h"
#include "render/cloudsky.h"
#include "render/pictures.h"
#include "render/planes.h"
#include "render/raycast.h"
#include "render/shade.h"
#include "render/video.h"
#include "render/view.h"
#include "sound/soundmanager.h"
#include "ui/controlpanel.h"
#include "ui/menu.h"
#include "ui/text.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/player.h"
#include "world/playerstatus.h"
#include "world/pushwall.h"
#include "world/statusbar.h"
#include "world/weapons.h"
#include "world/world.h"

// Frame values ---------------------------------------------------------------------

std::int32_t frameTics = 1;
std::int32_t exitReason = 0;
bool noiseHeard = false;
std::int32_t frameCounter = 0;

namespace {

// Level time and other running counts may come from a saved game; they wrap
// like the 32-bit counters they are rather than overflow.
std::int32_t AddWrapping(std::int32_t value, std::int32_t amount) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(amount));
}

}  // namespace

// Timing ---------------------------------------------------------------------------

void CalcDemoFrameTics() {
    // A clock that went back (it wraps after about a year) would ask for a
    // wait of ages; no frame waits more than its own four tics.
    const std::int64_t wait = std::min<std::int64_t>(std::int64_t{lastTickStamp} + kDemoFrameTics - GetTimeCount(),
                                                     kDemoFrameTics);
    if (wait > 0) SleepMilliseconds(static_cast<std::uint32_t>(wait * 100 / 7));
    lastTickStamp = GetTimeCount();
    frameTics = kDemoFrameTics;
}

// Controls -------------------------------------------------------------------------

void ReadDemoControls() {
    IN_PumpEvents();
    CalcDemoFrameTics();
    moveX = 0;
    moveY = 0;
    std::memcpy(buttonsPrev, buttonsDown, sizeof buttonsPrev);
    std::memset(buttonsDown, 0, sizeof buttonsDown);

    // A demo whose length does not come out at whole records ends where the
    // last whole record ends, never reading past its chunk.
    if (demoPtr == nullptr || demoEnd - demoPtr < kDemoRecordSize) {
        exitReason = 1;
        return;
    }
    // Buttons 0..7 and the movement per tic.
    const std::uint8_t buttons = demoPtr[0];
    moveX = static_cast<std::int8_t>(demoPtr[1]);
    moveY = static_cast<std::int8_t>(demoPtr[2]);
    demoPtr += kDemoRecordSize;
    for (int i = 0; i < 8; ++i) buttonsDown[i] = (buttons >> i & 1) != 0;
    if (demoPtr == demoEnd) exitReason = 1;
    moveX *= frameTics;
    moveY *= frameTics;
}

// Flashes --------------------------------------------------------------------------

SDL_Color redFlashPalettes[kRedFlashLevels][256];
SDL_Color yellowFlashPalettes[kYellowFlashLevels][256];
std::int32_t bonusFlash = 0;
std::int32_t damageFlash = 0;
bool flashActive = false;

namespace {

constexpr int kBonusTicsPerLevel = 6;
constexpr int kDamagePointsPerLevel = 10;

// A component moved `level` steps of `steps` toward `target`; the division
// truncates toward zero, as the palettes were always made.
std::uint8_t Toward(int value, int target, int level, int steps) {
    return static_cast<std::uint8_t>(value + level * (target - value) / steps);
}

}  // namespace

void InitFlashPalettes() {
    for (int level = 1; level <= kRedFlashLevels; ++level) {
        for (int c = 0; c < 256; ++c) {
            const SDL_Color& from = gamePalette[c];
            redFlashPalettes[level - 1][c] = {Toward(from.r, 256, level, 8), Toward(from.g, 0, level, 8),
                                              Toward(from.b, 0, level, 8), 0};
        }
    }
    for (int level = 1; level <= kYellowFlashLevels; ++level) {
        for (int c = 0; c < 256; ++c) {
            const SDL_Color& from = gamePalette[c];
            yellowFlashPalettes[level - 1][c] = {Toward(from.r, 256, level, 20), Toward(from.g, 248, level, 20),
                                                 Toward(from.b, 0, level, 20), 0};
        }
    }
}

void BeginPickupFlash() { bonusFlash = kPickupFlashTics; }

void AddDamageFlash(int points) { damageFlash = AddWrapping(damageFlash, points); }

void StepFlashes() {
    // Levels are read before the counters run down.
    int yellow = 0;
    if (bonusFlash > 0) {
        yellow = std::min(bonusFlash / kBonusTicsPerLevel + 1, kYellowFlashLevels);
        bonusFlash = std::max(bonusFlash - frameTics, 0);
    }
    int red = 0;
    if (damageFlash > 0) {
        red = std::min(damageFlash / kDamagePointsPerLevel + 1, kRedFlashLevels);
        damageFlash = std::max(damageFlash - frameTics, 0);
    }

    if (red > 0) {
        VL_ApplyPalette(redFlashPalettes[red - 1]);
        flashActive = true;
    } else if (yellow > 0) {
        VL_ApplyPalette(yellowFlashPalettes[yellow - 1]);
        flashActive = true;
    } else if (flashActive) {
        VL_ApplyPalette(gamePalette);
        flashActive = false;
    }
}

void ResetFlashes() {
    bonusFlash = 0;
    damageFlash = 0;
    flashActive = false;
}

void EndFlashes() {
    if (!flashActive) return;
    flashActive = false;
    VL_ApplyPalette(gamePalette);
}

// Message line ---------------------------------------------------------------------

std::int32_t messageTics = 0;

static_assert(sizeof progress.messageText == kMessageTextLimit + 1);

void ShowViewMessage(const char* text) {
    const std::size_t length = std::strlen(text);
    const std::size_t kept = length < kMessageTextLimit ? length : kMessageTextLimit;
    std::memmove(progress.messageText, text, kept);  // the text may be the message itself
    progress.messageText[kept] = '\0';
    messageTics = kMessageShowTics;
}

// In-game keys ---------------------------------------------------------------------

namespace {

constexpr int kPausedPicture = 145;
constexpr int kMessageFontChunk = 2;
constexpr std::int32_t kCheatLevelTics = 42000;  // ten minutes

const char* const kCheatText =
    "You now have 100% Health,\n99 Ammo and both Keys!\n\nNote that you have basically\n"
    "eliminated your chances of\ngetting a high score!";
const char* const kCreditsText =
    "Brackmoor 3-D:  The\nDeluxe Edition v. 1.10\n\nCoding by Drensk, Pallowen,\nKV, and Malvet";

bool AllHeld(std::initializer_list<int> keys) {
    return std::all_of(keys.begin(), keys.end(), [](int key) { return keyDown[key]; });
}

// A message box over the view that stays until a key or button; digitized
// sounds stop first. A view of `framedUpTo` or smaller, which the box may
// overlap, gets its frame redrawn after.
void ShowKeyMessage(const char* text, int framedUpTo) {
    SD_HaltDigitized();
    CA_LoadGraphicsChunk(kMessageFontChunk);
    Message(text);
    CA_FreeGraphicsChunk(kMessageFontChunk);
    IN_ResetKeys();
    IN_WaitAck();
    if (viewSize <= framedUpTo) DrawViewFrame();
}

void GiveEverything() {
    progress.health = kMaxHealth;
    progress.ammo = kMaxAmmo;
    progress.beltAmmo = kMaxBeltAmmo;
    progress.keys = 3;
    progress.score = 0;
    progress.levelTics = AddWrapping(progress.levelTics, kCheatLevelTics);
    AwardWeapon(gatlingGun);
    StatusWeapon();
    StatusHealth();
    StatusKeys();
    StatusAmmo();
    StatusScore();
}

void ResetTextWindow() {
    windowX = 0;
    windowY = 0;
    windowW = 320;
    windowH = 200;
    printX = 0;
    printY = 0;
}

// The control panel opened from play, with the key that opened it.
void OpenControlPanel(int scan) { RunControlPanel(scan); }

void Pause() {
    const std::int32_t songPosition = StopLevelMusic();
    VH_DrawLatchedPicture(16, 64, kPausedPicture);
    VL_PresentScreen();
    IN_WaitAck();
    pauseRequested = false;
    ResumeLevelMusic(songPosition);
    lastTickStamp = GetTimeCount();
}

bool IsDirectPanelKey(int scan) { return scan >= SDLK_F7 && scan <= SDLK_F10; }
bool IsPanelKey(int scan) { return scan == SDLK_ESCAPE || (scan >= SDLK_F1 && scan <= SDLK_F6); }

}  // namespace

void CheckInGameKeys() {
    if (paletteFaded || demoPlayback) return;
    const int scan = lastKeyCode;

    if (AllHeld({SDLK_m, SDLK_l, SDLK_i})) {
        GiveEverything();
        ShowKeyMessage(kCheatText, 16);
    }
    if (AllHeld({SDLK_b, SDLK_a, SDLK_t})) ShowKeyMessage(kCreditsText, 17);

    if (buttonsDown[buttonPause]) pauseRequested = true;
    if (pauseRequested) {
        Pause();
        return;
    }

    // The quick keys go straight to their panel action, over the view.
    if (IsDirectPanelKey(scan)) {
        SD_HaltDigitized();
        ResetTextWindow();
        OpenControlPanel(scan);
        DrawViewFrameSides();
        US_SetColors(0, 15);
        IN_ResetKeys();
        return;
    }

    if (IsPanelKey(scan) || buttonsDown[buttonMenu]) {
        const std::int32_t songPosition = StopLevelMusic();
        SD_HaltDigitized();
        VL_FadeOut(30);
        OpenControlPanel(IsPanelKey(scan) ? scan : SDLK_ESCAPE);
        US_SetColors(0, 15);
        IN_ResetKeys();
        VL_FadeOut(30);
        if (viewSize != kFullScreenViewSize) DrawGameScreen();
        if (restoredFromSave) {
            exitReason = 7;
        } else if (!startGameRequested) {
            ResumeLevelMusic(songPosition);
        }
        lastTickStamp = GetTimeCount();
    }
}

// The loop -------------------------------------------------------------------------

namespace {

void ReleaseAllButtons() {
    std::memset(buttonsDown, 0, sizeof buttonsDown);
    std::memset(buttonsPrev, 0, sizeof buttonsPrev);
}

// Every actor in list order, the player first. An actor removed while it is
// stepped still leads on to its old successor.
void StepAllActors() {
    ActorObject* actor = playerObject;
    while (actor != nullptr) {
        StepActor(actor);
        actor = actor->nextActor;
    }
}

}  // namespace

void BeginLevelLoop() {
    if ((levelFeatureFlags & kCloudSkyFeature) != 0) BuildCloudSky();
    BuildShadeTables();
    exitReason = 0;
    lastTickStamp = GetTimeCount();
    frameCounter = 0;
    turnRemainder = 0;
    faceTimer = 0;
    ReleaseAllButtons();
    ResetFlashes();
}

void StepWorld() {
    noiseHeard = false;
    AdvanceDoors();
    AdvancePushWall();
    StepAllActors();
    StepFlashes();
}

void LevelLoop() {
    BeginLevelLoop();
    if (demoPlayback) IN_ArmAck();  // any key or button interrupts a demo

    for (;;) {
        // The demo half of the controls is the play loop's for now; the input
        // manager's ReadControls reads the keyboard and joystick.
        if (demoPlayback) {
            ReadDemoControls();
        } else {
            ReadControls();
        }
        StepWorld();
        RenderFrame();  // the 3D view and the message line
        progress.levelTics = AddWrapping(progress.levelTics, frameTics);
        UpdateSoundPositions();
        if (paletteFaded) VL_FadeIn(30);
        CheckInGameKeys();
        SleepMilliseconds(kFramePauseMs);

        if (demoPlayback && IN_TestAck()) {
            IN_ResetKeys();
            exitReason = 7;
        }
        if (exitReason != 0) {
            // A death keeps its red flash for the death sequence.
            if (exitReason != 2) EndFlashes();
            return;
        }
        if (startGameRequested) {
            EndFlashes();
            return;
        }
    }
}
