// The shutdown order. Depends on every subsystem's shutdown routine, which is
// why it lives here and reaches Quit through a hook rather than Quit calling
// up into the subsystems.
#include "frame/shutdown.h"

#include "base/quit.h"
#include "data/datafiles.h"
#include "data/pagefile.h"
#include "frame/config.h"
#include "platform/handheld.h"
#include "platform/input.h"
#include "sound/soundmanager.h"
#include "ui/text.h"

void ShutdownAll() {
    // Text services, sound manager, page file, input manager, video layer,
    // data files, handheld services. Each routine does nothing for a
    // subsystem that never started. The video layer has nothing to stop: its
    // surfaces last until SDL's own shutdown at exit.
    US_Stop();
    SD_Terminate();
    PM_FreePageFile();
    IN_Stop();
    CA_CloseDataFiles();
    PlatformStop();
}

void InstallQuitHooks() { SetQuitHooks({SaveSettings, ShutdownAll}); }
