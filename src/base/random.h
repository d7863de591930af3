// The game's random numbers: a fixed table of 256 bytes read in turn.
//
// Everything in the world that needs chance (reaction delays, hit rolls,
// damage, dodging, starting tics of a state) draws from US_RandomByte, so a
// level started from index 0 replays the same sequence - which is what keeps
// recorded demos in step. Owns the table, the read index and the started flag.
// The text layer's start-up and shutdown call US_StartRandom and US_StopRandom;
// level set-up calls US_InitRandom.
#pragma once

#include <cstdint>

extern const std::uint8_t randomTable[256];
extern std::int32_t randomIndex;  // 0..255, the entry read last

// The random part of US_Start: seeds the index from the clock, once per run.
void US_StartRandom();
// The random part of US_Stop: lets a later US_StartRandom seed again.
void US_StopRandom();
// Index from the clock when randomize is true, else 0 (demo playback).
void US_InitRandom(bool randomize);
// Advances the index and returns the table entry there, 0..255.
int US_RandomByte();
