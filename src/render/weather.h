// Rain and snow, drawn over the finished scene (walls, skies and sprites)
// and under the weapon.
//
// Every drop is one of the sky points, repeated every 16 tiles around the
// viewer and falling with weatherPhase; a drop hides behind the wall of its
// column when the wall is nearer. Owns weatherPhase, which moves on every
// drawn frame and is never reset. RenderFrame calls DrawRain or DrawSnow on
// levels with rain or snow.
//
// Contents
//   Phase ..... weatherPhase
//   Drawing ... DrawRain, DrawSnow
#pragma once

#include <cstdint>

// Phase ------------------------------------------------------------------------
extern std::int32_t weatherPhase;

// Drawing ----------------------------------------------------------------------
// Streaks of three pixels, falling fast.
void DrawRain(std::uint8_t* buffer, std::int32_t pitch);
// Flakes of four pixels near by and one far off, falling slowly.
void DrawSnow(std::uint8_t* buffer, std::int32_t pitch);
