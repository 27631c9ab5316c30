/*
 * Stops time and mutes sound while the app is in the background, unfocused or minimised.
 * HandleEvent turns SDL events into reasons, which Begin and End add to and take from one bit set;
 * Pause and Resume run only when the first reason arrives and the last one goes.
 */
#include "engine/app/AppPause.h"

#include <SDL.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PlatformServices.h"
#include "engine/prefs/PreferencesStore.h"

namespace engine {

void AppPause::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            Begin(Reason::Background);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            End(Reason::Background);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Begin(Reason::FocusLost);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    End(Reason::FocusLost);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Begin(Reason::Minimised);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    End(Reason::Minimised);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void AppPause::Begin(Reason reason) {
    const bool wasPaused = IsPaused();
    reasons_ |= static_cast<uint8_t>(reason);
    // Losing focus and then being minimised must pause once: a second Pause would save the zeroed
    // scale and volume as the ones to restore.
    if (!wasPaused) Pause();
}

void AppPause::End(Reason reason) {
    // A focus gain can arrive with no pause before it; Resume would then restore values that were
    // never saved.
    if (!IsPaused()) return;
    reasons_ &= static_cast<uint8_t>(~static_cast<uint8_t>(reason));
    if (!IsPaused()) Resume();
}

void AppPause::Pause() {
    timeScaleBeforePause_ = Time::TimeScale();
    Time::SetTimeScale(0.f);
    // A phone may end a backgrounded app without another word: the save must be on disk now.
    Prefs::Checkpoint();
    AudioDevice& audio = PlatformServices::Audio();
    volumeBeforePause_ = audio.MasterVolume();
    audio.SetMasterVolume(0.f);
    LogInfo("Paused while the game is in the background");
}

void AppPause::Resume() {
    Time::SetTimeScale(timeScaleBeforePause_);
    PlatformServices::Audio().SetMasterVolume(volumeBeforePause_);
    LogInfo("Resumed");
}

}  // namespace engine
