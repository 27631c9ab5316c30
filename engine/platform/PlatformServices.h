#pragma once
// The phone's services for this run, reached from anywhere. The application fills them at start-up;
// tests install their own. Each getter returns a working service (a default one when none was installed).
#include <memory>

namespace engine {

class AnalyticsService;
class AudioDevice;
class ClipLibrary;
class Haptics;
class RemoteConfigService;
class StoreReview;

class PlatformServices {
public:
    static AnalyticsService& Analytics();
    static RemoteConfigService& RemoteConfig();
    static StoreReview& Review();
    static Haptics& Haptic();
    static AudioDevice& Audio();
    static ClipLibrary& Clips();

    static void Install(std::unique_ptr<AnalyticsService> service);
    static void Install(std::unique_ptr<RemoteConfigService> service);
    static void Install(std::unique_ptr<StoreReview> service);
    static void Install(std::unique_ptr<Haptics> service);
    static void Install(std::unique_ptr<AudioDevice> device);
    static void Install(std::unique_ptr<ClipLibrary> clips);
    // Drops every service (sources must be gone before the audio device).
    static void Shutdown();
};

}  // namespace engine
