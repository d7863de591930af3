// The configuration file. Its reader and writer arrive with the settings they
// store; until then a normal exit has nothing to write.
#include "frame/config.h"

void LoadSettings() {}

void SaveSettings() {}
