// The geometry of the 3D view: fixed-point products, the trigonometric and
// wall-page tables, the view window with its projection, and the configured
// view size.
//
// The tables are built once at start-up; the view window is set at start-up
// and again whenever the player picks another view size. The ray caster,
// sprites, planes and skies read everything here; the player's movement
// reads the sine table.
//
// Contents
//   Fixed point ......... FixedMul
//   Tables .............. sineByDegree, cosineByDegree, tangentTable,
//                         eastWestFacePage, northSouthFacePage,
//                         BuildTrigTables, InitWallPageTables
//   View window ......... viewWidth, viewHeight, viewCentreX, aimHalfWidth,
//                         viewLeft, viewTop, screenOffset, eyeSetback,
//                         projScale, heightScale, SetViewWindow
//   View size ........... viewSize, ViewWindowForSize, NewViewSize
#pragma once

#include <cstdint>

// Fixed point -------------------------------------------------------------------
// The 16.16 product, rounded to nearest with halves up.
constexpr std::int32_t FixedMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(a) * b + 0x8000) >> 16);
}

// Tables --------------------------------------------------------------------------
constexpr int kFineAngles = 3600;  // fine angles (tenths of a degree) in a turn
constexpr int kQuarterFine = 900;

// sin(d) * 65536 for d = 0..449, so that cosineByDegree[d] = sineByDegree[d + 90]
// holds for d = 0..359.
extern std::int32_t sineByDegree[450];
extern const std::int32_t* const cosineByDegree;
// tan((i + 0.5) fine angles) * 65536 for one quadrant: never 0, never infinite.
extern std::int32_t tangentTable[kQuarterFine];

// The page of each wall code's faces: horizontal faces (crossed by a line of
// constant y) use northSouthFacePage, vertical ones eastWestFacePage.
constexpr int kWallCodes = 64;
extern std::uint16_t eastWestFacePage[kWallCodes];
extern std::uint16_t northSouthFacePage[kWallCodes];

void BuildTrigTables();
void InitWallPageTables();

// View window ---------------------------------------------------------------------
extern std::int32_t viewWidth;    // a multiple of 16
extern std::int32_t viewHeight;   // even
extern std::int16_t viewCentreX;  // viewWidth / 2 - 1
extern std::int32_t aimHalfWidth; // viewWidth / 10
extern std::int32_t viewLeft, viewTop;
extern std::int32_t screenOffset; // viewTop * screenWidth + viewLeft
extern std::int32_t eyeSetback;   // the view point lies this far behind the player
extern std::int32_t projScale;    // pixels one tile spans at unit distance
extern std::int32_t heightScale;  // (projScale << 16) >> 6

// Sizes the view window (rounding the width down to a multiple of 16 and the
// height to an even number, never beyond the screen) and recomputes the
// projection and columnAngle. The video mode must be set. Returns true.
bool SetViewWindow(int width, int height);

// View size -----------------------------------------------------------------------
constexpr int kSmallestViewSize = 1;
constexpr int kStatusBarViewSize = 20;  // full width above the status bar
constexpr int kFullScreenViewSize = 21; // the whole screen, no status bar
constexpr int kDefaultViewSize = 19;

// The configured view size, 1..21; the configuration file stores it.
extern std::int32_t viewSize;

struct ViewWindowSize {
    int width;
    int height;
};
// The window a view size asks for on the current screen, before rounding.
ViewWindowSize ViewWindowForSize(int size);
// Makes size (limited to 1..21) the view size and sets the window for it.
void NewViewSize(int size);
