/*
 * Turns a sound identifier into a playing source. Initialize() loads the configuration, indexes
 * its entries and builds the pool; until then the index is empty, so Play() stops at its lookup
 * and never reaches the missing pool. A found sound passes its haptic, the on/off settings and the
 * repeat throttle in that order, then takes a source from the pool. The static calls do nothing
 * when there is no instance.
 */
#include "game/support/AudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/core/ConfigAsset.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/support/HapticManager.h"

AudioManager::AudioManager() = default;
AudioManager::~AudioManager() = default;

bool AudioManager::IsSoundEnabled() {
    // A stored value other than 1 counts as off.
    return engine::Prefs::GetInt(PlayerPrefKeys::IsSoundEnabled, 1) == 1;
}

void AudioManager::SetIsSoundEnabled(bool enabled) {
    engine::Prefs::SetInt(PlayerPrefKeys::IsSoundEnabled, enabled ? 1 : 0);
}

void AudioManager::Initialize() {
    if (isInitialized_) {
        engine::LogWarning("AudioManager: already initialised; the second call is ignored");
        return;
    }
    configs_ = ConfigAsset::Load<AudioConfigs>(audioConfigs);
    // The index keeps pointers to the vector's elements, so AudioClipDatas must not be resized or
    // replaced after this loop.
    for (AudioClipData& entry : configs_.AudioClipDatas) {
        // A second entry for a sound would make it ambiguous; the first one is kept.
        if (!idAssetPairs.emplace(entry.SoundID, &entry).second)
            engine::LogError("AudioManager: sound ", ToText(entry.SoundID), " is listed twice in '",
                             audioConfigs, "'; the first entry is used");
    }
    // Sources need no callback to be cleaned for reuse, because AudioSourceManager::Release()
    // resets them before handing them back.
    _pool = std::make_unique<AudioSourceManager::Pool>(
        AudioSourceManager::Pool::Callbacks{
            [this] { return OnCreatePoolItem(); },
            nullptr,
            nullptr,
            [this](engine::Handle<AudioSourceManager>& source) { OnDestroyPoolItem(source); },
        },
        collectionCheck, defaultCapacity, maxCapacity);
    // One source waits in the pool; later ones are made when a play finds it empty.
    _pool->Prewarm(1);
    isInitialized_ = true;
}

engine::Handle<AudioSourceManager> AudioManager::OnCreatePoolItem() {
    engine::GameObject* object = nullptr;
    if (!audioSourceManagerTemplate.name.empty())
        object =
            engine::TemplateLibrary::Default().Instantiate(audioSourceManagerTemplate, scene(), &transform());
    AudioSourceManager* source = object ? object->GetComponent<AudioSourceManager>() : nullptr;
    if (object && !source) {
        engine::LogError("AudioManager: template '", audioSourceManagerTemplate.name,
                         "' has no AudioSourceManager; a plain source is used");
        scene().Destroy(object);
    }
    // Three cases end here: no template is named, no object could be built from it, or the object
    // lacked the component.
    if (!source)
        source = scene().CreateGameObject("AudioSource", &transform())->AddComponent<AudioSourceManager>();
    // Prewarm() is called only after _pool has been assigned, so even the first source receives a
    // valid pool pointer.
    source->SetAssignedPool(_pool.get());
    source->ResetSource();
    return engine::Handle<AudioSourceManager>(source);
}

void AudioManager::OnDestroyPoolItem(engine::Handle<AudioSourceManager>& source) {
    if (source) scene().Destroy(&source->gameObject());
}

void AudioManager::OnDestroy() {
    // The pool exists only after Initialize(); a manager destroyed earlier has nothing to clear.
    if (_pool) _pool->Clear();
}

void AudioManager::ApplyRemoteConfigs() {
    configs_.ApplyRemoteConfig();
    isRemoteConfigApplied_ = true;
}

void AudioManager::PlaySound(SoundID soundID, bool dominate, float pitch, bool isLoop) {
    if (AudioManager* instance = Instance()) instance->Play(soundID, dominate, pitch, isLoop);
}

void AudioManager::StopSound(SoundID soundID) {
    if (AudioManager* instance = Instance()) instance->Stop(soundID);
}

void AudioManager::Play(SoundID soundID, bool dominate, float pitch, bool isLoop) {
    const auto it = idAssetPairs.find(soundID);
    if (it == idAssetPairs.end()) {
        // The insert succeeds only the first time, so a sound requested over and over is logged
        // once.
        if (reportedMissing_.insert(soundID).second)
            engine::LogError("AudioManager: sound ", ToText(soundID), " has no entry",
                             isInitialized_ ? "" : " (not initialised)", "; it is not played");
        return;
    }
    AudioClipData& entry = *it->second;
    // The haptic belongs to the event, not to the sound: it plays even with sound off.
    if (entry.hapticPreset != engine::HapticPreset::None) HapticManager::DoHaptic(entry.hapticPreset, false);
    if (!IsSoundEnabled() || !entry.Enabled) return;
    // With an interval of 0.1 and a last play at 5.00, a request at 5.06 is dropped and one at
    // 5.12 plays. A dropped request leaves LastPlayTime alone, so steady repeats still get through
    // once per interval. The haptic has already fired by this point.
    if (!dominate && engine::Time::GameTime() - entry.LastPlayTime < configs_.MinSoundInterval) return;

    engine::Handle<AudioSourceManager> source = _pool->Get();
    if (!source) {
        engine::LogError("AudioManager: a pooled sound source is gone; ", ToText(soundID), " is not played");
        return;
    }
    currentAudioSourceManager = source;
    // A random pitch replaces whatever pitch the caller passed.
    if (entry.EnableRandomPitch) pitch = configs_.GetPitchValueRandomized();
    source->PlaySound(soundID, entry.Clip(), entry.Volume, pitch, isLoop);
    entry.UpdateLastPlayTime();
    ++playedCount_;
}

void AudioManager::Stop(SoundID soundID) {
    for (AudioSourceManager* source : gameObject().GetComponentsInChildren<AudioSourceManager>()) {
        // Idle sources carry SoundID::None after their reset, so they do not match a real sound.
        // One call stops one source; a sound playing on two sources needs two calls.
        if (source->currentSoundID() == soundID) {
            source->Release();
            return;
        }
    }
}
