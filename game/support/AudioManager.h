#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "game/core/Singleton.h"
#include "game/support/AudioConfigs.h"
#include "game/support/AudioSourceManager.h"
#include "game/support/SoundID.h"

// Plays every sound of the game by identifier: looks up its settings, triggers its haptic,
// throttles repeats and plays it on a pooled source.
class AudioManager final : public Singleton<AudioManager> {
public:
    // The configuration asset file, loaded at initialisation.
    std::string audioConfigs{AudioConfigs::DefaultAssetPath};
    // One sound source; without a template each source is a plain child object.
    engine::TemplateRef audioSourceManagerTemplate;
    engine::Handle<AudioSourceManager> currentAudioSourceManager;
    bool collectionCheck = true;
    int defaultCapacity = 10;
    int maxCapacity = 20;

    template <class V>
    void Reflect(V& v) {
        v("audioConfigs", audioConfigs);
        v("audioSourceManagerTemplate", audioSourceManagerTemplate);
        v("collectionCheck", collectionCheck);
        v("defaultCapacity", defaultCapacity);
        v("maxCapacity", maxCapacity);
    }

    AudioManager();
    ~AudioManager() override;

    bool IsInitialized() const { return isInitialized_; }
    bool IsRemoteConfigApplied() const { return isRemoteConfigApplied_; }
    // Sounds started since initialisation (throttled and switched-off ones not counted).
    int PlayedCount() const { return playedCount_; }
    // The loaded configuration (empty before initialisation).
    AudioConfigs& Configs() { return configs_; }

    // Loads the configuration, indexes its entries by identifier and makes the first source.
    void Initialize();
    void ApplyRemoteConfigs();

    // Every caller passes pitch 1 and no loop; only dominating plays escape the repeat throttle.
    static void PlaySound(SoundID soundID, bool dominate = true, float pitch = 1.f, bool isLoop = false);
    // Releases the first active source (in hierarchy order) playing the sound.
    static void StopSound(SoundID soundID);

    // The stored "IsSoundEnabled" setting (absent means on), read on every call; written every time.
    static bool IsSoundEnabled();
    static void SetIsSoundEnabled(bool enabled);

protected:
    void OnDestroy() override;

private:
    void Play(SoundID soundID, bool dominate, float pitch, bool isLoop);
    void Stop(SoundID soundID);
    engine::Handle<AudioSourceManager> OnCreatePoolItem();
    void OnDestroyPoolItem(engine::Handle<AudioSourceManager>& source);

    AudioConfigs configs_;
    std::unique_ptr<AudioSourceManager::Pool> _pool;
    std::map<SoundID, AudioClipData*> idAssetPairs;
    std::set<SoundID> reportedMissing_;
    int playedCount_ = 0;
    bool isInitialized_ = false;
    bool isRemoteConfigApplied_ = false;
};
