// The sound manager: effect, digitized and music modes, effect priorities,
// digitized channels and music through the FM chip emulator.
//
// For now this holds the three modes, the hardware-present flags and the
// effect entry point with its final signature; the manager itself fills them.
#pragma once

#include <cstdint>

extern std::int32_t soundMode;  // 0 off, 1 tone device, 2 FM chip
extern std::int32_t musicMode;  // 0 off, 1 FM chip
extern std::int32_t digiMode;   // 0 off, 1 digitized unpanned, 2 panned
extern bool fmChipPresent;
extern bool digiDevicePresent;

// Plays effect 0..86 (-1 does nothing). Returns 0 when no digitized channel
// was started, else that mixer channel + 1.
int SD_PlaySound(int effect);
