// The start-up sequence.
//
// Order: handheld services, data-set detection, SDL (audio, video, joystick)
// with its shutdown registered for process exit, pending events drained, the
// video mode and sign-on picture, input, page file, sound manager, data
// files, text layer, the digitized-sound map, configuration and slot names,
// the jukebox (while "m" is held) or the sign-on decorations, latches and
// tables, the view window, flash palettes, then the sign-on prompt (not
// after the jukebox), notice screen and title loop. Steps
// whose subsystems are not part of the program yet are left out until they
// arrive; the order of the others does not change.
#include "frame/startup.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "base/quit.h"
#include "data/datafiles.h"
#include "data/graphicsfile.h"
#include "data/pagefile.h"
#include "frame/config.h"
#include "frame/playloop.h"
#include "frame/shutdown.h"
#include "frame/signon.h"
#include "platform/handheld.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/video.h"
#include "render/view.h"
#include "sound/soundmanager.h"
#include "ui/controlpanel.h"
#include "ui/intermission.h"
#include "ui/menu.h"
#include "ui/text.h"

namespace {

void StartSdl() {
    VL_ChoosePresentation();
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        // Nothing else runs yet, so this exits directly rather than via Quit.
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        std::fflush(stdout);
        std::exit(1);
    }
    std::atexit(SDL_Quit);
}

}  // namespace

void GameMain() {
    InstallQuitHooks();
    PlatformStart();
    DetectDataSet();
    StartSdl();
    IN_PumpEvents();

    VL_SetVideoMode();
    DrawSignOnScreen();
    VL_PresentScreen();

    IN_Start();
    PM_LoadPageFile();
    SD_Initialize();
    CA_OpenDataFiles();
    US_Start();
    SD_MapDigitizedSounds();

    LoadSettings();
    ReadSaveSlots();

    // Holding "m" as the program starts opens the jukebox in place of the
    // sign-on decorations and its prompt.
    IN_PumpEvents();
    const bool jukeboxRan = keyDown[SDLK_m];
    if (jukeboxRan) {
        RunJukebox();
    } else {
        DrawSignOnDecorations();
        VL_PresentScreen();
    }

    CA_LoadGraphicsChunk(1);
    CA_LoadGraphicsChunk(98);
    VH_BuildLatches();
    BuildTrigTables();
    InitWallPageTables();

    NewViewSize(viewSize);
    InitFlashPalettes();

    if (!jukeboxRan) SignOnPrompt();
    ShowNoticeScreen();
    StartMenuMusic(7);
    TitleLoop();
}
