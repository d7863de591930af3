// The parallax sky: sixteen wall pages laid around the horizon, each
// stretched over the upper half of the view and seen down to the tops of
// the walls. Turning moves it; walking does not.
//
// Owns nothing that lasts beyond a frame but the row table, which grows
// with the view. RenderFrame calls DrawParallaxSky after the walls on
// levels with the parallax sky.
//
// Contents
//   Pages ..... kParallaxPages, GetParallaxStartTexture
//   Drawing ... DrawParallaxSky
#pragma once

#include <cstdint>

// Pages ------------------------------------------------------------------------
constexpr int kParallaxPages = 16;

// The level's sky code as the first of the sky's wall pages; a code whose
// sixteen pages are not all wall pages ends the program, naming it and the
// level.
int GetParallaxStartTexture();

// Drawing ----------------------------------------------------------------------
void DrawParallaxSky(std::uint8_t* buffer, std::int32_t pitch);
