// The geometry of the 3D view.
//
// Owns the trigonometric and wall-page tables, the view window and
// projection values, and the configured view size. Start-up builds the
// tables and sets the window; the control panel sets a new view size; the
// renderer reads everything each frame.
//
// The tables are the only floating-point work of the view. Their constants
// and the order of operations are fixed so that they come out the same on
// every platform whose maths library rounds the same way.
//
// Sections: tables; view window; view size.
#include "render/view.h"

#include <algorithm>
#include <cmath>

#include "render/starsky.h"
#include "render/video.h"

// Tables ------------------------------------------------------------------------------

std::int32_t sineByDegree[450];
const std::int32_t* const cosineByDegree = sineByDegree + 90;
std::int32_t tangentTable[kQuarterFine];
std::uint16_t eastWestFacePage[kWallCodes];
std::uint16_t northSouthFacePage[kWallCodes];

void BuildTrigTables() {
    // One fine angle in radians as the tables have always used it, a little
    // below pi / 1800. The half-angle offset keeps every tangent finite and
    // non-zero, so no ray along a grid line ever steps by 0 or forever.
    const double fineAngle = 0.0017453291619000525;
    for (int i = 0; i < kQuarterFine / 2; ++i) {
        const double t = std::tan((i + 0.5) * fineAngle);
        tangentTable[i] = static_cast<std::int32_t>(t * 65536);
        tangentTable[kQuarterFine - 1 - i] = static_cast<std::int32_t>((1 / t) * 65536);
    }

    // The degree is accumulated in single precision, step by step: the
    // table's small rounding differences come from that accumulation.
    float angle = 0.0f;
    const float degree = 0.017453292f;
    for (int i = 0; i < 90; ++i) {
        const std::int32_t value = static_cast<std::int32_t>(std::sin(static_cast<double>(angle)) * 65536);
        sineByDegree[i] = value;
        sineByDegree[180 - i] = value;
        sineByDegree[360 + i] = value;
        sineByDegree[180 + i] = -value;
        sineByDegree[360 - i] = -value;
        angle += degree;
    }
    sineByDegree[90] = 65536;
    sineByDegree[270] = -65536;

    // The night sky's stars, and the drops of the weather, which share them.
    BuildSkyPoints();
}

void InitWallPageTables() {
    eastWestFacePage[0] = 0;
    northSouthFacePage[0] = 0;
    for (int code = 1; code < kWallCodes; ++code) {
        northSouthFacePage[code] = static_cast<std::uint16_t>(2 * (code - 1));
        eastWestFacePage[code] = static_cast<std::uint16_t>(2 * (code - 1) + 1);
    }
}

// View window -----------------------------------------------------------------------

std::int32_t viewWidth = 0;
std::int32_t viewHeight = 0;
std::int16_t viewCentreX = 0;
std::int32_t aimHalfWidth = 0;
std::int32_t viewLeft = 0;
std::int32_t viewTop = 0;
std::int32_t screenOffset = 0;
std::int32_t eyeSetback = 0x5700;
std::int32_t projScale = 0;
std::int32_t heightScale = 0;

bool SetViewWindow(int width, int height) {
    // columnAngle and columnHeight hold one entry per screen column, so the
    // window never grows past the screen, whoever asks.
    const int screenW = static_cast<int>(screenWidth);
    const int screenH = static_cast<int>(screenHeight);
    width = std::clamp(width, 16, std::max(screenW, 16));
    height = std::clamp(height, 2, std::max(screenH, 2));

    viewWidth = width & ~15;
    viewHeight = height & ~1;
    viewCentreX = static_cast<std::int16_t>(viewWidth / 2 - 1);
    aimHalfWidth = viewWidth / 10;

    if (viewHeight == screenH) {
        viewLeft = 0;
        viewTop = 0;
        screenOffset = 0;
    } else {
        // Centred in the area above the 40-line status bar.
        viewLeft = (screenW - viewWidth) / 2;
        viewTop = (screenH - 40 * static_cast<int>(scaleFactor) - viewHeight) / 2;
        if (viewTop < 0) viewTop = 0;
        screenOffset = viewTop * screenW + viewLeft;
    }

    eyeSetback = 0x5700;
    // The projection plane lies 0x5700 + 0x5800 = 44800/65536 tile in front of
    // the view point and spans half a tile to each side.
    projScale = static_cast<std::int32_t>((viewWidth / 2) * 1.3671875);
    heightScale = (projScale << 16) >> 6;

    // Columns left of the centre look counter-clockwise of the view direction.
    const int half = viewWidth / 2;
    for (int i = 0; i < half; ++i) {
        const int r = (i << 16) / viewWidth;
        const float radians = static_cast<float>(std::atan(r * (1 / 44800.0)));
        const std::int16_t angle = static_cast<std::int16_t>(radians * 572.9578f);
        columnAngle[half - 1 - i] = angle;
        columnAngle[half + i] = static_cast<std::int16_t>(-angle);
    }
    return true;
}

// View size ----------------------------------------------------------------------------

std::int32_t viewSize = kDefaultViewSize;

ViewWindowSize ViewWindowForSize(int size) {
    const int screenW = static_cast<int>(screenWidth);
    const int screenH = static_cast<int>(screenHeight);
    if (size >= kFullScreenViewSize) return {screenW, screenH};
    if (size == kStatusBarViewSize) return {screenW, screenH - 40 * static_cast<int>(scaleFactor)};
    size = std::max(size, kSmallestViewSize);
    return {size * 16 * screenW / 320,
            static_cast<int>(size * 16 * static_cast<double>(screenH) / 400)};
}

void NewViewSize(int size) {
    viewSize = std::clamp(size, kSmallestViewSize, kFullScreenViewSize);
    const ViewWindowSize window = ViewWindowForSize(viewSize);
    SetViewWindow(window.width, window.height);
}
