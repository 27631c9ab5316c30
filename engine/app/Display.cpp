/*
 * Holds the two screen settings as static state; the sleep one is also passed to SDL when its
 * video subsystem runs.
 */
#include "engine/app/Display.h"

#include <SDL.h>

namespace engine {

void Display::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate_ = framesPerSecond;
}

void Display::SetNeverSleep(bool neverSleep) {
    neverSleep_ = neverSleep;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;  // headless: nothing to keep awake
    if (neverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace engine
