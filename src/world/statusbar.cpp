// The status bar, the face, the view's frame and border, and the full-screen
// overlay.
//
// Sections: state and geometry; drawing on the bar; fields; the face; the
// play screen (surround, border and frame, the overlay).
//
// The bar's fields sit at fixed places in its 320 x 40 art: a column in
// units of 8 pixels and a line from the bar's top, scaled and offset with
// the bar. Values come from progress, which a saved game may have spoilt, so
// each field keeps its picture numbers inside the pictures it owns.
#include "world/statusbar.h"

#include <algorithm>
#include <cstdio>

#include "base/quit.h"
#include "base/random.h"
#include "data/graphicsfile.h"
#include "data/pagefile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "render/pictures.h"
#include "render/video.h"
#include "render/view.h"
#include "sound/soundmanager.h"
#include "world/player.h"
#include "world/weapons.h"
#include "world/world.h"

// State and geometry --------------------------------------------------------------------------

std::uint8_t borderColour = kDefaultBorderColour;

namespace {

constexpr int kStatusBarPicture = 98;
constexpr int kBarWidth = 320;
constexpr int kBarHeight = 40;

constexpr int kFirstWeaponPicture = 103;
constexpr int kEmptyKeyPicture = 107;
constexpr int kKeyPicture1 = 108;
constexpr int kKeyPicture2 = 109;
constexpr int kBlankDigitPicture = 110;
constexpr int kFirstDigitPicture = 111;
constexpr int kFirstFacePicture = 121;
constexpr int kHealthSteps = 7;
constexpr int kFaceVariants = 3;
constexpr int kDeadFacePicture = 142;
constexpr int kGrinningFacePicture = 143;
constexpr int kShellDeathFacePicture = 144;

// Cells of the fields: (column, line, digits).
constexpr int kFloorColumn = 2, kScoreColumn = 6, kLivesColumn = 14, kHealthColumn = 21, kAmmoColumn = 26;
constexpr int kNumberLine = 16;
constexpr int kFaceColumn = 17, kFaceLine = 4;
constexpr int kWeaponColumn = 32, kWeaponLine = 8;
constexpr int kKeyColumn = 30, kUpperKeyLine = 4, kLowerKeyLine = 20;

// The overlay leaves out the bar's rim.
constexpr int kOverlaySide = 9, kOverlayTop = 4, kOverlayBottom = 3;

// Set while the overlay draws, when the fields show even though the bar is
// hidden.
bool drawingOverlay = false;

int Scale() { return static_cast<int>(scaleFactor); }
int ScreenW() { return static_cast<int>(screenWidth); }
int ScreenH() { return static_cast<int>(screenHeight); }
// The bar's left edge on the screen (it is centred) and its top line.
int BarLeft() { return (ScreenW() - kBarWidth * Scale()) / 2; }
int BarTop() { return ScreenH() - kBarHeight * Scale(); }

// The fields are latched pictures; start-up builds all the latches (or ends
// the program) before any game, so until then there is no status bar to
// draw on, as in the world's tests that run without a screen.
bool LatchesBuilt() { return latchSurfaces[kLastLatchedPicture - 101] != nullptr; }

bool StatusBarHidden() {
    return !LatchesBuilt() || (viewSize == kFullScreenViewSize && gameInProgress && !drawingOverlay);
}

const char* GraphicsFileName() {
    static char name[16];
    std::snprintf(name, sizeof name, "vgagraph.%s", graphicsExtension);
    return name;
}

// A rectangle of screen pixels, cut to the screen: the frame's edges lie
// next to the view, which a screen of an odd size may bring to its border.
void FillClipped(int x, int y, int width, int height, int colour) {
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, ScreenW());
    const int bottom = std::min(y + height, ScreenH());
    if (right <= left || bottom <= top) return;
    VL_BarScaledCoord(left, top, right - left, bottom - top, colour & 0xFF);
}

// Drawing on the bar ------------------------------------------------------------------------

// A latched picture at a cell of the bar. Its size comes from the graphics
// file, so one that does not fit the screen there is the file's fault.
void DrawOnBar(int column, int line, int picture) {
    VL_CHECK(picture >= kFirstLatchedPicture && picture <= kLastLatchedPicture &&
                 latchSurfaces[picture - 101] != nullptr,
             "DrawOnBar: Picture is not latched!");
    SDL_Surface* latch = latchSurfaces[picture - 101];
    const int s = Scale();
    const int x = BarLeft() + 8 * column * s;
    const int y = BarTop() + line * s;
    if (x < 0 || y < 0 || x + latch->w * s > ScreenW() || y + latch->h * s > ScreenH()) {
        Quit("%s: picture %i (%ix%i) does not fit the status bar at %i,%i", GraphicsFileName(), picture, latch->w,
             latch->h, x, y);
    }
    VL_LatchToScreenScaledCoord(latch, 0, 0, latch->w, latch->h, x, y);
}

}  // namespace

void StatusNumber(int column, int line, int width, std::int32_t value) {
    // A negative value (only a spoilt saved game holds one) shows as 0.
    std::uint32_t rest = value > 0 ? static_cast<std::uint32_t>(value) : 0;
    char digits[10];
    int length = 0;
    do {
        digits[length++] = static_cast<char>(rest % 10);
        rest /= 10;
    } while (rest != 0);
    // Cell i from the right shows digit i, or the blank digit past the number.
    for (int i = 0; i < width; ++i) {
        const int picture = i < length ? kFirstDigitPicture + digits[i] : kBlankDigitPicture;
        DrawOnBar(column + width - 1 - i, line, picture);
    }
}

// Fields ------------------------------------------------------------------------------------

namespace {

// The grin lasts while the gatling gun's pickup sound plays.
bool GrinSoundPlaying() { return SD_EffectPlaying() == kGatlingPickupSound; }

}  // namespace

int FacePicture() {
    if (GrinSoundPlaying()) return kGrinningFacePicture;
    if (progress.health > 0) {
        const int step = std::clamp((100 - progress.health) / 16, 0, kHealthSteps - 1);
        const int variant = std::clamp<int>(progress.faceFrame, 0, kFaceVariants - 1);
        return kFirstFacePicture + kFaceVariants * step + variant;
    }
    if (lastHurtBy != nullptr && lastHurtBy->actorKind == ActorKind::shell) return kShellDeathFacePicture;
    return kDeadFacePicture;
}

void StatusFace() {
    if (StatusBarHidden()) return;
    DrawOnBar(kFaceColumn, kFaceLine, FacePicture());
}

void StatusGrinningFace() {
    if (StatusBarHidden()) return;
    DrawOnBar(kFaceColumn, kFaceLine, kGrinningFacePicture);
}

void StatusHealth() {
    if (StatusBarHidden()) return;
    StatusNumber(kHealthColumn, kNumberLine, 3, progress.health);
}

void StatusLives() {
    if (StatusBarHidden()) return;
    StatusNumber(kLivesColumn, kNumberLine, 1, progress.lives);
}

void StatusFloor() {
    if (StatusBarHidden()) return;
    StatusNumber(kFloorColumn, kNumberLine, 2, std::int32_t{progress.floorIndex} + 1);
}

void StatusScore() {
    if (StatusBarHidden()) return;
    StatusNumber(kScoreColumn, kNumberLine, 6, progress.score);
}

void StatusAmmo() {
    if (StatusBarHidden()) return;
    // The gatling gun shows its belt, except in plain mode where it fires
    // bullets like the others; the hand weapon needs nothing and shows 0
    // (plain mode counts bullets whatever is in hand).
    std::int32_t shown = progress.ammo;
    if (levelPlainMode == 0) {
        if (progress.weapon == handWeapon) shown = 0;
        if (progress.weapon == gatlingGun) shown = progress.beltAmmo;
    }
    StatusNumber(kAmmoColumn, kNumberLine, 3, shown);
}

void StatusKeys() {
    if (StatusBarHidden()) return;
    const auto slot = [](int bit, int picture) {
        return (progress.keys & (1u << bit)) != 0 ? picture : kEmptyKeyPicture;
    };
    DrawOnBar(kKeyColumn, kUpperKeyLine, slot(0, kKeyPicture1));
    DrawOnBar(kKeyColumn, kLowerKeyLine, slot(1, kKeyPicture2));
    DrawOnBar(kKeyColumn + 1, kUpperKeyLine, slot(2, kKeyPicture1));
    DrawOnBar(kKeyColumn + 1, kLowerKeyLine, slot(3, kKeyPicture2));
}

void StatusWeapon() {
    if (StatusBarHidden()) return;
    StatusAmmo();
    // No weapon in hand (the death sequence) leaves the last picture.
    if (progress.weapon < 0 || progress.weapon >= kNumWeapons) return;
    DrawOnBar(kWeaponColumn, kWeaponLine, kFirstWeaponPicture + progress.weapon);
}

// The face ----------------------------------------------------------------------------------

void AnimateFace() {
    if (GrinSoundPlaying()) return;
    faceTimer = static_cast<std::int32_t>(static_cast<std::uint32_t>(faceTimer) + static_cast<std::uint32_t>(frameTics));
    // The longer the face has looked one way, the likelier it turns.
    if (US_RandomByte() >= faceTimer) return;
    int frame = US_RandomByte() >> 6;
    if (frame == 3) frame = 1;
    progress.faceFrame = static_cast<std::int16_t>(frame);
    faceTimer = 0;
    StatusFace();
}

// The play screen ---------------------------------------------------------------------------

namespace {

void DrawEveryField() {
    StatusFace();
    StatusHealth();
    StatusLives();
    StatusFloor();
    StatusAmmo();
    StatusKeys();
    StatusWeapon();
    StatusScore();
}

// The view fills the screen down to the status bar (view sizes 20 and 21):
// there is no border to draw.
bool ViewFillsHeight() { return viewHeight >= BarTop(); }

// A sunken frame one art pixel wide: dark above and to the left, lit below
// and to the right. A view as wide as the screen has only its bottom edge.
void DrawFrameEdges() {
    const int s = Scale();
    const int right = viewLeft + viewWidth;
    const int bottom = viewTop + viewHeight;
    const int lit = borderColour - 2;
    if (viewWidth >= ScreenW()) {
        FillClipped(0, bottom, ScreenW(), s, lit);
        return;
    }
    FillClipped(viewLeft - s, viewTop - s, viewWidth + s, s, 0);
    FillClipped(viewLeft - s, viewTop, s, viewHeight, 0);
    FillClipped(right, viewTop - s, s, viewHeight + s, lit);
    FillClipped(viewLeft, bottom, viewWidth + s, s, lit);
    FillClipped(viewLeft - s, bottom, s, s, borderColour - 3);
}

// The border around the view, up to the status bar.
void FillBorder() {
    const int right = viewLeft + viewWidth;
    const int bottom = viewTop + viewHeight;
    FillClipped(0, 0, ScreenW(), viewTop, borderColour);
    FillClipped(0, bottom, ScreenW(), BarTop() - bottom, borderColour);
    FillClipped(0, viewTop, viewLeft, viewHeight, borderColour);
    FillClipped(right, viewTop, ScreenW() - right, viewHeight, borderColour);
}

}  // namespace

void DrawStatusBarSurround(int colour) {
    const int s = Scale();
    const int w = ScreenW();
    const int h = ScreenH();
    const int m = BarLeft();
    FillClipped(0, 0, w, h - 37 * s, colour);
    FillClipped(0, h - 37 * s, m + 8 * s, 36 * s, colour);
    FillClipped(0, h - 2 * s, w, 2 * s, colour);
    FillClipped(w - m - 8 * s, h - 37 * s, m + 8 * s, 36 * s, colour);
    // The bar's bevel, shaded to go with the new colour.
    FillClipped(m + 9 * s, h - 3 * s, 97 * s, s, colour - 1);
    FillClipped(m + 106 * s, h - 3 * s, 161 * s, s, colour - 2);
    FillClipped(m + 267 * s, h - 3 * s, 44 * s, s, colour - 3);
    FillClipped(w - m - 9 * s, h - 36 * s, s, 20 * s, colour - 2);
    FillClipped(w - m - 9 * s, h - 16 * s, s, 14 * s, colour - 3);
}

void DrawViewFrame() {
    const int s = Scale();
    if (borderColour == kDefaultBorderColour) {
        // The bar's own colour: only the ground either side of it.
        const int side = BarLeft() + 8 * s;
        FillClipped(0, BarTop(), side, kBarHeight * s, kDefaultBorderColour);
        FillClipped(ScreenW() - side, BarTop(), side, kBarHeight * s, kDefaultBorderColour);
    } else {
        DrawStatusBarSurround(borderColour);
    }
    if (ViewFillsHeight()) return;
    FillClipped(0, 0, ScreenW(), BarTop(), borderColour);
    FillClipped(viewLeft, viewTop, viewWidth, viewHeight, 0);
    DrawFrameEdges();
}

void DrawViewFrameSides() {
    if (viewSize == kFullScreenViewSize || ViewFillsHeight()) return;
    FillBorder();
    DrawFrameEdges();
}

void DrawGameScreen() {
    VH_DrawPictureAt(BarLeft(), BarTop(), kStatusBarPicture);
    DrawViewFrame();
    DrawEveryField();
}

void DrawStatusOverlay() {
    const std::uint8_t* bar = graphicsChunks[kStatusBarPicture];
    const PictureSize size = PictureSizeOf(kStatusBarPicture);
    if (bar == nullptr || size.width % 4 != 0 ||
        graphicsChunkSizes[kStatusBarPicture] < std::int32_t{size.width} * size.height) {
        Quit("%s: the status bar (picture %i) is missing or short", GraphicsFileName(), kStatusBarPicture);
    }
    // The bar's inside, where the full bar would be, cut to the screen.
    const int s = Scale();
    const int x = BarLeft() + kOverlaySide * s;
    const int y = BarTop() + kOverlayTop * s;
    const int width = std::min(size.width - 2 * kOverlaySide, (ScreenW() - x) / s);
    const int height = std::min(size.height - kOverlayTop - kOverlayBottom, (ScreenH() - y) / s);
    if (x >= 0 && y >= 0 && width > 0 && height > 0) {
        VL_MemToScreenScaledCoord(bar, size.width, size.height, kOverlaySide, kOverlayTop, x, y, width, height);
    }
    drawingOverlay = true;
    DrawEveryField();
    drawingOverlay = false;
}
