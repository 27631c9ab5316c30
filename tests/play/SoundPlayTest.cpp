#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/TestSignals.h"
#include "engine/platform/PlatformServices.h"
#include "game/support/AudioManager.h"
#include "play/GameRun.h"
#include "support/TempDir.h"

namespace {

using playtest::AutoplayOptions;
using playtest::GameRun;

constexpr int Rate = 44100;

// Every clip the sound table names becomes a short pure tone of its own pitch. Each is 30 % above the
// one before, so that a tone heard within 10 % of its pitch is told apart from its neighbours even
// when the random pitch of some sounds moves them by 8 %.
const std::map<std::string, double>& ClipTones() {
    static const std::map<std::string, double> tones = [] {
        const char* const clips[] = {
            "SuccessJingle", "Shot", "GatePassPositive", "MoneyCollect", "Hit",  "BlockBreak", "ButtonClick",
            "Upgrade",       "Fail", "GatePassNegative", "DiceRoll",     "Coin", "ShieldCrack"};
        std::map<std::string, double> out;
        double frequency = 250.0;
        for (const char* clip : clips) {
            out.emplace(clip, frequency);
            frequency *= 1.3;
        }
        return out;
    }();
    return tones;
}

nlohmann::json ToneClips() {
    nlohmann::json clips = nlohmann::json::array();
    for (const auto& [name, frequency] : ClipTones())
        clips.push_back({{"name", name},
                         {"waveform", "sine"},
                         {"frequency", frequency},
                         {"duration", 0.12},
                         {"attack", 0.005},
                         {"decay", 0.01},
                         {"sustain", 1.0},
                         {"release", 0.02},
                         {"volume", 0.8}});
    return {{"sampleRate", Rate}, {"clips", clips}};
}

// Stretches of the recording in which the clip's tone sounds.
int StretchesWithTone(const std::vector<float>& recording, const std::string& clip) {
    constexpr size_t Window = 2048;
    const double frequency = ClipTones().at(clip);
    int count = 0;
    for (size_t start = 0; start + Window <= recording.size(); start += Window)
        if (testsupport::ToneAmplitude(std::span<const float>(recording).subspan(start, Window),
                                       frequency * 0.9, frequency * 1.1, Rate) > 0.04)
            ++count;
    return count;
}

// The bot plays the first level while the loopback device mixes what the game plays, frame by frame.
TEST(SoundPlayTest, ALevelIsHeardFromStartToFinish) {
    const support::TempDir dataDir("runner-play-sound");
    GameRun run(AutoplayOptions(dataDir.String(), 1));
    ASSERT_TRUE(run.ok);
    ASSERT_FALSE(AudioManager::HasInstance() && AudioManager::Instance()->IsInitialized())
        << "the sources must be made on the recording device";
    engine::PlatformServices::Install(engine::AudioDevice::CreateLoopback(Rate));
    engine::AudioDevice& device = engine::PlatformServices::Audio();
    if (device.GetMode() != engine::AudioDevice::Mode::Loopback) GTEST_SKIP() << "no loopback device here";
    auto clips = std::make_unique<engine::ClipLibrary>();
    ASSERT_TRUE(clips->LoadFromJson(ToneClips(), "test tones"));
    engine::PlatformServices::Install(std::move(clips));

    std::vector<float> recording;
    const auto framesPerStep = static_cast<size_t>(Rate * run.app.Options().fixedStep);
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < run.app.Options().frames && !run.app.QuitRequested(); ++frame) {
        run.app.RunFrame();
        const std::vector<float> mixed = device.Render(framesPerStep);
        recording.insert(recording.end(), mixed.begin(), mixed.end());
    }
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(run.game.FinishedLevels().size(), 1u);

    // Each event the first level holds is heard; the mini-game's sounds and running into an obstacle
    // depend on the level and on the bot, so they are not asked for here.
    struct Heard {
        const char* clip;
        int atLeast;
        const char* what;
    };
    const Heard heard[] = {
        {"Shot", 10, "the gun"},
        {"GatePassPositive", 1, "walking through a gate"},
        {"ShieldCrack", 1, "shooting a layered gate's shield"},
        {"Hit", 1, "shots landing on gates and blocks"},
        {"BlockBreak", 1, "blocks breaking in the finale"},
        {"MoneyCollect", 1, "collected money"},
        {"ButtonClick", 1, "the start and the finish panels' buttons"},
        {"SuccessJingle", 1, "the finish"},
    };
    for (const Heard& h : heard)
        EXPECT_GE(StretchesWithTone(recording, h.clip), h.atLeast)
            << h.what << " is not heard (" << h.clip << ")";
    EXPECT_EQ(StretchesWithTone(recording, "Fail"), 0) << "nothing plays the fail tune";
}

}  // namespace
