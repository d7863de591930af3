// The sound manager's modes and effect entry point. Until the manager and
// mixer are in place an effect is accepted and makes no sound.
#include "sound/sd.h"

std::int32_t soundMode = 0;
std::int32_t musicMode = 0;
std::int32_t digiMode = 0;
bool fmChipPresent = true;
bool digiDevicePresent = true;

int SD_PlaySound(int effect) {
    static_cast<void>(effect);
    return 0;
}
