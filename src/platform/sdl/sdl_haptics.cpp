/*
 * Opens the first SDL haptic device that can rumble, plays timed rumbles on it, and closes the
 * device before the subsystem it came from.
 */
#include "platform/sdl/sdl_haptics.h"

#include <SDL.h>

namespace platform {

SdlHaptics::SdlHaptics() {
    _subsystem_started = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    if (!_subsystem_started) return;
    // Stops at the first device kept; one that opens but cannot rumble is closed before the next
    // is tried.
    for (int i = 0; i < SDL_NumHaptics() && !_haptic; ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
            _haptic = haptic;
        else
            SDL_HapticClose(haptic);
    }
}

SdlHaptics::~SdlHaptics() {
    if (_haptic) SDL_HapticClose(_haptic);
    if (_subsystem_started) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::vibrate(int milliseconds) {
    // Playing returns at once; a new rumble replaces one still running.
    if (_haptic && milliseconds > 0)
        SDL_HapticRumblePlay(_haptic, STRENGTH, static_cast<Uint32>(milliseconds));
}

}  // namespace platform
