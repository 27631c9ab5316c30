#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectPool.h"
#include "engine/time/TimerScheduler.h"
#include "game/support/SoundID.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// One pooled sound source; a one-shot sound returns it to its pool when the clip has played.
class AudioSourceManager final : public engine::Component {
public:
    using Pool = engine::ObjectPool<engine::Handle<AudioSourceManager>>;

    AudioSourceManager();
    ~AudioSourceManager() override;

    engine::AudioSource& audioSource() { return *audioSource_; }
    Pool* AssignedPool() const { return assignedPool_; }
    void SetAssignedPool(Pool* pool) { assignedPool_ = pool; }
    SoundID currentSoundID() const { return currentSoundID_; }

    void PlaySound(SoundID soundID, std::shared_ptr<const engine::AudioClip> clip, float volume, float pitch,
                   bool isLoop);
    void StopSound() { Release(); }
    // Idle settings (no clip, pitch and volume 1, no loop), back into the pool.
    void Release();
    // Idle settings without touching the pool (a new source).
    void ResetSource();

private:
    std::unique_ptr<engine::AudioSource> audioSource_;
    Pool* assignedPool_ = nullptr;
    SoundID currentSoundID_ = SoundID::None;
    engine::TimerScheduler::TimerHandle releaseTimer_;
};
