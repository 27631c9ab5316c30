#pragma once
// Pauses the game while the player is away: the window lost focus or was minimised, or the phone
// sent the app to the background. Paused, game time stands still (time scale 0), the save is
// folded to disk and the sound is muted; all three come back when the last reason is gone.
#include <cstdint>

union SDL_Event;

namespace engine {

class AppPause {
public:
    enum class Reason : uint8_t { FocusLost = 1, Minimised = 2, Background = 4 };

    // Reads the window and platform events that start or end a pause; never swallows one.
    void HandleEvent(const SDL_Event& event);
    void Begin(Reason reason);
    void End(Reason reason);
    bool IsPaused() const { return reasons_ != 0; }

private:
    void Pause();
    void Resume();

    uint8_t reasons_ = 0;
    // What was set before the pause (an ad or the debug console may have stopped time already).
    float timeScaleBeforePause_ = 1.f;
    float volumeBeforePause_ = 1.f;
};

}  // namespace engine
