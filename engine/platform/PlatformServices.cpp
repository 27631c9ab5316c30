/*
 * Keeps one owned instance of each service in a single static set of slots. A getter creates a
 * default service the first time it finds its slot empty and returns that same object afterwards.
 * Install replaces the slot's content and Shutdown empties the slots, both destroying what was
 * there, so references obtained earlier must not be used after either.
 */
#include "engine/platform/PlatformServices.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RemoteConfigService.h"
#include "engine/platform/StoreReview.h"

namespace engine {
namespace {

struct Slots {
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<RemoteConfigService> remoteConfig;
    std::unique_ptr<StoreReview> review;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<ClipLibrary> clips;
    std::unique_ptr<AudioDevice> audio;  // last member: goes first on exit, after the clips' users
};

// Built on first use, so the slots exist even when another static object's constructor asks for a
// service.
Slots& State() {
    static Slots slots;
    return slots;
}

template <class T>
T& GetOrMake(std::unique_ptr<T>& slot) {
    if (!slot) slot = std::make_unique<T>();
    return *slot;
}

}  // namespace

AnalyticsService& PlatformServices::Analytics() {
    return GetOrMake(State().analytics);
}
RemoteConfigService& PlatformServices::RemoteConfig() {
    return GetOrMake(State().remoteConfig);
}
StoreReview& PlatformServices::Review() {
    return GetOrMake(State().review);
}
Haptics& PlatformServices::Haptic() {
    return GetOrMake(State().haptics);
}
ClipLibrary& PlatformServices::Clips() {
    return GetOrMake(State().clips);
}
AudioDevice& PlatformServices::Audio() {
    auto& slot = State().audio;
    // Made here rather than by GetOrMake, which passes no constructor argument.
    if (!slot) slot = std::make_unique<AudioDevice>(true);  // silent unless the app opened a device
    return *slot;
}

// Installing null just empties the slot, and the next getter call makes a default service again.
// The same holds for the other overloads.
void PlatformServices::Install(std::unique_ptr<AnalyticsService> service) {
    State().analytics = std::move(service);
}
void PlatformServices::Install(std::unique_ptr<RemoteConfigService> service) {
    State().remoteConfig = std::move(service);
}
void PlatformServices::Install(std::unique_ptr<StoreReview> service) {
    State().review = std::move(service);
}
void PlatformServices::Install(std::unique_ptr<Haptics> service) {
    State().haptics = std::move(service);
}
void PlatformServices::Install(std::unique_ptr<AudioDevice> device) {
    State().audio = std::move(device);
}
void PlatformServices::Install(std::unique_ptr<ClipLibrary> clips) {
    State().clips = std::move(clips);
}

void PlatformServices::Shutdown() {
    // Clips are released before the audio device. Dropping Haptics closes its SDL device and
    // subsystems, so SDL must still be running. A getter called after this creates a fresh default
    // service.
    Slots& s = State();
    s.review.reset();
    s.analytics.reset();
    s.remoteConfig.reset();
    s.haptics.reset();
    s.clips.reset();
    s.audio.reset();
}

}  // namespace engine
