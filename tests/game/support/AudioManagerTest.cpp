/*
 * Drives the sound and haptic managers against synthesised clips, a recorded list of played
 * haptics and a clock that moves in fixed frames. The fixture renews the clock, preferences and
 * services for each test, while the clips are loaded once for the whole program. A test first
 * calls MakeManager, which writes a configuration file and initialises the manager from it, then
 * plays sounds through the static functions. Results are read by counting the child sources that
 * currently hold a given sound.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../core/GameTestScene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/RemoteConfigService.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/core/ConfigAsset.h"
#include "game/support/AudioManager.h"
#include "game/support/HapticManager.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The game's clips, synthesised once for the whole test program.
void InstallClips() {
    // A function-local static runs its initialiser only once, so later calls cost nothing and the
    // clips stay installed between tests. The library is filled before ownership passes to
    // PlatformServices.
    static const bool loaded = [] {
        auto clips = std::make_unique<engine::ClipLibrary>();
        clips->LoadFromFile(std::string(RUNNER_CONTENT_DIR) + "/audio/clips.json");
        engine::PlatformServices::Install(std::move(clips));
        return true;
    }();
    (void)loaded;
}

class AudioTest : public ::testing::Test {
protected:
    // Services are installed before any component exists, so the managers meet the fresh ones.
    // In-memory preferences keep a setting switched off in one test from carrying over into the
    // next.
    void SetUp() override {
        InstallClips();
        engine::Time::Reset();
        engine::Prefs::Install(engine::PreferencesStore::InMemory());
        engine::PlatformServices::Install(std::make_unique<engine::Haptics>());
        engine::PlatformServices::Install(std::make_unique<engine::RemoteConfigService>());
        // Must follow the installation of the new Haptics, as a subscription made on the previous
        // instance would hear nothing. The handle is stored so that it lasts as long as the
        // fixture.
        subscriptions_.push_back(engine::PlatformServices::Haptic().OnPlayed.Subscribe(
            [this](engine::HapticPreset p) { haptics.push_back(p); }));
        engine::Scene::SetActive(&scene);
        hapticManager = scene.CreateGameObject("Haptics")->AddComponent<HapticManager>();
        // Turns haptic throttling off by default, so that tests about sounds don't lose haptics to
        // it. The throttling test sets its own interval.
        hapticManager->minHapticInterval = 0.f;
    }
    void TearDown() override {
        // Components go while their scene is still the active one. The active pointer is then
        // reset, because the scene dies with the fixture and would leave it dangling.
        scene.Clear();
        engine::Scene::SetActive(nullptr);
    }

    // An audio manager over a configuration written from these entries.
    AudioManager& MakeManager(const nlohmann::json& entries, float minSoundInterval = 0.1f) {
        const std::string configFile = dir_.Write(
            "audioconfigs.json",
            nlohmann::json{{"AudioClipDatas", entries}, {"MinSoundInterval", minSoundInterval}}.dump());
        audio = scene.CreateGameObject("Audio")->AddComponent<AudioManager>();
        // The path has to be set before Initialize, which reads the configuration from it.
        audio->audioConfigs = configFile;
        audio->Initialize();
        return *audio;
    }
    // The clock advances before the tick, so components see the new time in the same frame. Sixty
    // frames make one second.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Time::Advance(1.f / 60.f);
            scene.Tick();
        }
    }
    // A source back in the pool no longer reports the sound's ID, so the size of the result is the
    // number of live plays. Needs MakeManager first, as audio is null until then.
    std::vector<AudioSourceManager*> Playing(SoundID id) {
        std::vector<AudioSourceManager*> out;
        for (AudioSourceManager* s : audio->gameObject().GetComponentsInChildren<AudioSourceManager>())
            if (s->currentSoundID() == id) out.push_back(s);
        return out;
    }

    gametest::LogLines log;
    engine::Scene scene;
    HapticManager* hapticManager = nullptr;
    AudioManager* audio = nullptr;
    std::vector<engine::HapticPreset> haptics;
    std::vector<engine::Subscription> subscriptions_;

private:
    support::TempDir dir_{"audioconfigs"};
};

// The remote configuration test relies on this order: entry 0 is Shoot and entry 1 is HitObstacle.
// The second leaves out Volume and so gets the default of 1; only it has a haptic tied to it.
const nlohmann::json ShootAndHit = nlohmann::json::array({
    {{"SoundID", 7}, {"AudioClip", "Shot"}, {"Volume", 0.5}},
    {{"SoundID", 4}, {"AudioClip", "Hit"}, {"hapticPreset", 6}},
});

TEST_F(AudioTest, WithSoundOffATiedHapticStillPlays) {
    MakeManager(ShootAndHit);
    AudioManager::SetIsSoundEnabled(false);
    AudioManager::PlaySound(SoundID::HitObstacle);
    EXPECT_EQ(haptics, std::vector<engine::HapticPreset>{engine::HapticPreset::HeavyImpact});
    EXPECT_TRUE(Playing(SoundID::HitObstacle).empty());

    // The reverse case: the sound now plays, and the count of haptics stays at the one from the
    // first play.
    HapticManager::SetIsVibrationEnabled(false);
    AudioManager::SetIsSoundEnabled(true);
    AudioManager::PlaySound(SoundID::HitObstacle);
    EXPECT_EQ(haptics.size(), 1u) << "vibration off";
    EXPECT_EQ(Playing(SoundID::HitObstacle).size(), 1u);
}

TEST_F(AudioTest, RepeatsCloserThanTheIntervalAreDroppedUnlessDominating) {
    MakeManager(ShootAndHit, 0.1f);
    AudioManager::PlaySound(SoundID::Shoot, false);
    Step(3);  // 0.05 s
    AudioManager::PlaySound(SoundID::Shoot, false);
    EXPECT_EQ(Playing(SoundID::Shoot).size(), 1u);
    AudioManager::PlaySound(SoundID::Shoot, true);
    EXPECT_EQ(Playing(SoundID::Shoot).size(), 2u) << "a dominating play is never throttled";
    Step(3);
    // About 0.1 s after the first play but only 0.05 s after the dominating one. It is dropped
    // because the interval is measured from the latest play, dominating or not.
    AudioManager::PlaySound(SoundID::Shoot, false);
    EXPECT_EQ(Playing(SoundID::Shoot).size(), 2u) << "the dominating play moved the last play time";
}

TEST_F(AudioTest, AOneShotSourceReturnsToThePoolWhenItsClipHasPlayed) {
    MakeManager(ShootAndHit);
    AudioManager::PlaySound(SoundID::Shoot);
    ASSERT_EQ(Playing(SoundID::Shoot).size(), 1u);
    AudioSourceManager* source = Playing(SoundID::Shoot).front();
    EXPECT_FLOAT_EQ(source->audioSource().Volume(), 0.5f);
    const float length = engine::PlatformServices::Clips().Find("Shot")->LengthSeconds();
    // The cast drops a part of a frame, so two more are added to get past the end. A clip of 0.29
    // s gives 17 + 2 = 19 frames, or about 0.32 s.
    Step(static_cast<int>(length * 60.f) + 2);
    EXPECT_TRUE(Playing(SoundID::Shoot).empty());
    EXPECT_EQ(source->audioSource().Clip(), nullptr);
    AudioManager::PlaySound(SoundID::HitObstacle);
    // Both sounds share one pool, so a source freed by the shot can serve the hit.
    EXPECT_EQ(Playing(SoundID::HitObstacle).front(), source) << "the pooled source is reused";
}

TEST_F(AudioTest, ALoopKeepsItsSourceUntilStoppedAndStoppingAnIdleSoundDoesNothing) {
    MakeManager(ShootAndHit);
    // Nothing is playing yet. The error count at the end of the test shows that this call was
    // silently ignored.
    AudioManager::StopSound(SoundID::Shoot);
    // The last argument asks for a loop, which has no end of its own and so must hold its source
    // until StopSound.
    AudioManager::PlaySound(SoundID::Shoot, true, 1.f, true);
    AudioManager::PlaySound(SoundID::HitObstacle);
    Step(120);
    ASSERT_EQ(Playing(SoundID::Shoot).size(), 1u);
    EXPECT_TRUE(Playing(SoundID::Shoot).front()->audioSource().Loop());
    AudioManager::StopSound(SoundID::Shoot);
    EXPECT_TRUE(Playing(SoundID::Shoot).empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Text(engine::LogLevel::Error);
}

// A source stopped early goes back to the pool at once; the release its clip had booked must not
// cut short whatever the source plays next.
TEST_F(AudioTest, AnEarlyStopCancelsTheClipsRelease) {
    MakeManager(ShootAndHit);
    AudioManager::PlaySound(SoundID::Shoot);
    ASSERT_EQ(Playing(SoundID::Shoot).size(), 1u);
    AudioSourceManager* source = Playing(SoundID::Shoot).front();
    Step();
    AudioManager::StopSound(SoundID::Shoot);
    // A loop is used because it cannot finish by itself: if it disappears later, only the old
    // release can have ended it.
    AudioManager::PlaySound(SoundID::HitObstacle, true, 1.f, true);
    ASSERT_EQ(Playing(SoundID::HitObstacle).size(), 1u);
    ASSERT_EQ(Playing(SoundID::HitObstacle).front(), source) << "the stopped source is reused";

    const float shotLength = engine::PlatformServices::Clips().Find("Shot")->LengthSeconds();
    // Runs past the moment at which the stopped shot would have released its source.
    Step(static_cast<int>(shotLength * 60.f) + 2);
    EXPECT_EQ(Playing(SoundID::HitObstacle).size(), 1u) << "the shot's booked release stopped the loop";
    AudioManager::PlaySound(SoundID::Shoot);
    // A source still held by the loop must not be in the pool, so this play has to get a different
    // one.
    EXPECT_NE(Playing(SoundID::Shoot).front(), source) << "the looping source was handed out twice";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Text(engine::LogLevel::Error);
}

TEST_F(AudioTest, AMissingOrDuplicatedEntryIsReportedAndTheGamePlaysOn) {
    // The two entries differ in volume, so the volume heard tells which of them was used.
    MakeManager(nlohmann::json::array({{{"SoundID", 7}, {"AudioClip", "Shot"}, {"Volume", 0.4}},
                                       {{"SoundID", 7}, {"AudioClip", "Hit"}, {"Volume", 0.9}}}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "listed twice"), 1u);
    AudioManager::PlaySound(SoundID::Shoot);
    EXPECT_FLOAT_EQ(Playing(SoundID::Shoot).front()->audioSource().Volume(), 0.4f)
        << "the first entry is used";
    // Break is not in the configuration. Both plays must return without harm, and only the first
    // is logged.
    AudioManager::PlaySound(SoundID::Break);
    AudioManager::PlaySound(SoundID::Break);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Break has no entry"), 1u) << "reported once";
}

TEST_F(AudioTest, RemoteValuesUseTheSoundNameAsPrefix) {
    MakeManager(ShootAndHit);
    engine::PlatformServices::RemoteConfig().LoadFromJson({{"ShootVolume", 0.2},
                                                           {"HitObstacleEnabled", false},
                                                           {"EnableRandomPitch", true},
                                                           {"MinSoundInterval", 0.3},
                                                           {"Volume", 0.9}},
                                                          "test");
    audio->ApplyRemoteConfigs();
    EXPECT_TRUE(audio->IsRemoteConfigApplied());
    const auto& entries = audio->Configs().AudioClipDatas;
    EXPECT_FLOAT_EQ(entries[0].Volume, 0.2f);
    EXPECT_TRUE(entries[0].Enabled);
    // The plain Volume of 0.9 is sent to show that it is ignored: with no HitObstacleVolume, the
    // entry keeps its default.
    EXPECT_FLOAT_EQ(entries[1].Volume, 1.f) << "no plain key for prefixed fields";
    EXPECT_FALSE(entries[1].Enabled);
    EXPECT_TRUE(entries[0].EnableRandomPitch && entries[1].EnableRandomPitch)
        << "one plain key for every entry";
    EXPECT_FLOAT_EQ(audio->Configs().MinSoundInterval, 0.3f);
}

TEST_F(AudioTest, VibrationWritesTouchTheLibraryOnlyWhenTheSettingChanges) {
    engine::Haptics& library = engine::PlatformServices::Haptic();
    // Puts the library out of step with the setting, which is on by default. Any needless write to
    // the library would switch it back on and be seen.
    library.SetEnabled(false);
    HapticManager::SetIsVibrationEnabled(true);
    EXPECT_FALSE(library.IsEnabled()) << "already on: nothing touched";
    EXPECT_FALSE(engine::Prefs::HasKey("IsVibrationEnabled"));
    HapticManager::SetIsVibrationEnabled(false);
    // The fallback of 1 differs from the expected 0, so a missing key cannot pass for a stored
    // one.
    EXPECT_EQ(engine::Prefs::GetInt("IsVibrationEnabled", 1), 0);
    HapticManager::SetIsVibrationEnabled(true);
    EXPECT_TRUE(library.IsEnabled());
}

TEST_F(AudioTest, HapticsAreThrottledUnlessDominating) {
    hapticManager->minHapticInterval = 0.2f;
    HapticManager::DoHaptic(engine::HapticPreset::SoftImpact, false);
    // Three frames are 0.05 s, well inside the 0.2 s interval, so the second SoftImpact is dropped
    // while the dominating Success gets through in the same frame.
    Step(3);
    HapticManager::DoHaptic(engine::HapticPreset::SoftImpact, false);
    HapticManager::DoHaptic(engine::HapticPreset::Success, true);
    EXPECT_EQ(haptics, (std::vector<engine::HapticPreset>{engine::HapticPreset::SoftImpact,
                                                          engine::HapticPreset::Success}));
}

// Runs without the fixture, so it installs the clips itself.
TEST(AudioConfigsAsset, TheShippedAssetCoversEverySoundWithALoadedClip) {
    InstallClips();
    gametest::LogLines log;
    const AudioConfigs shipped = ConfigAsset::Load<AudioConfigs>(AudioConfigs::DefaultAssetPath);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Text(engine::LogLevel::Error);
    // None closes the list of sounds, so a sound added before it is checked without changing this
    // test.
    for (int id = 0; id < static_cast<int>(SoundID::None); ++id) {
        SCOPED_TRACE(ToText(static_cast<SoundID>(id)));
        // Counting matches instead of stopping at the first catches both a missing entry and a
        // duplicate.
        int found = 0;
        for (const AudioClipData& entry : shipped.AudioClipDatas) {
            if (entry.SoundID != static_cast<SoundID>(id)) continue;
            ++found;
            EXPECT_NE(engine::PlatformServices::Clips().Find(entry.AudioClip), nullptr) << entry.AudioClip;
        }
        EXPECT_EQ(found, 1);
    }
}

}  // namespace
