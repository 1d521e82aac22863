#pragma once

struct _SDL_Haptic;

namespace platform {

// Short vibrations through SDL's rumble on the first haptic device that offers it (a phone's
// vibrator, a gamepad); without one, vibrate() does nothing.
class SdlHaptics {
  public:
    static constexpr float STRENGTH = 0.75f;

    SdlHaptics();
    ~SdlHaptics();
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void vibrate(int milliseconds);

  private:
    bool _subsystem_started = false;
    _SDL_Haptic* _haptic = nullptr;
};

}  // namespace platform
