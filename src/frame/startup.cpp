// The start-up sequence.
//
// Order: handheld services, data-set detection, SDL (audio, video, joystick)
// with its shutdown registered for process exit, the video mode and sign-on
// picture, input, page file, sound manager, data files, text layer, the
// digitized-sound map, configuration and slot names, latches and tables, the
// view window, flash palettes, then the sign-on prompt, notice screen and
// title loop. Steps are added here as their subsystems arrive.
#include "frame/startup.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "frame/quit.h"

namespace {

void StartSdl() {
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
    StartSdl();
    Quit();
}
