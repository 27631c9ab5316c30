/*
 * Drives the ads manager through a scripted platform that reports a show as started at once but
 * finishes it only when the test says so, which makes the time between the two observable. The
 * fixture installs that platform, initialises the scene and steps one frame so readiness is
 * polled; tests then step frames to get past the cooldown, request ads and compare callbacks,
 * counts and the engine's time scale. Two parameterised suites cover the rules for showing an ad
 * and the interstitial at level end. The last test runs the manager with the publisher's own
 * platform instead.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "MarketingTestScene.h"
#include "game/marketing/AdsManager.h"
#include "game/marketing/BrontelSprockoAdPlatform.h"

namespace {

using marketingtest::MarketingScene;
namespace mk = TavikGames::Marketing;

// A platform that is ready when told and finishes each show when the test says so.
class ScriptedAdPlatform final : public mk::AdPlatformBase {
public:
    bool IsInterstitialReady() const override { return interstitialReady; }
    // Reports the start but not the end, so the ad stays under way until the test calls
    // FinishInterstitial. The counter tells a request that reached the platform from one the
    // manager refused.
    void ShowInterstitial(mk::InterstitialAdSource) override {
        ++interstitialShows;
        InterstitialShowStarted();
    }
    bool IsRewardedReady() const override { return rewardedReady; }
    void ShowRewarded(mk::RewardedAdCategory, mk::RewardedAdSource, std::string_view) override {
        ++rewardedShows;
        RewardedShowStarted();
    }
    // Passes the result on without checking that a show is under way, so a test can also send a
    // second completion for the same show.
    void FinishInterstitial(bool success) { InterstitialShowFinished(success); }
    void FinishRewarded(bool success, bool reward) { RewardedShowFinished(success, reward); }

    // The manager learns of a change to either flag at its next readiness poll, so a test that
    // clears one must step a frame before it requests an ad.
    bool interstitialReady = true;
    bool rewardedReady = true;
    int interstitialShows = 0;
    int rewardedShows = 0;

protected:
    // Completes within the call, so the platform does not keep initialisation waiting.
    void OnInitialize() override { InitializeCompleted(); }
};

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The raw pointer is taken before the move because the manager owns the platform
        // afterwards. It stays valid only while AdPlatform is not replaced. The platform has to be
        // in place before Initialize, which sets it up.
        auto made = std::make_unique<ScriptedAdPlatform>();
        platform = made.get();
        m.ads->AdPlatform = std::move(made);
        m.Initialize();
        m.Step();  // first poll of readiness
    }
    // Past the cooldown that counts from application start.
    void PassCooldown() { m.Step(static_cast<int>(m.configs.InterstitialSafeDuration * 60.f) + 2); }

    MarketingScene m;
    ScriptedAdPlatform* platform = nullptr;
};

// SetUp has stepped a single frame, so the cooldown that runs from application start is still in
// force although the platform is ready.
TEST_F(AdsTest, NoInterstitialWithinTheCooldownOfApplicationStart) {
    int done = 0;
    m.ads->ShowInterstitial(mk::InterstitialAdSource::LevelComplete, [&] { ++done; });
    EXPECT_EQ(platform->interstitialShows, 0);
    EXPECT_EQ(done, 1) << "a refused request still calls back";
    EXPECT_EQ(m.log.Count(engine::LogLevel::Info, "Interstitial show request rejected."), 0u)
        << "Info is below Error";
}

TEST_F(AdsTest, AShownInterstitialPausesTheGameCountsAndRestartsTheCooldown) {
    PassCooldown();
    int done = 0;
    std::vector<bool> completions;
    // The handle is kept in a local so that the subscription lasts for both completions below.
    const auto onInterstitialShowCompleted =
        m.ads->OnInterstitialShowCompleted.Subscribe([&](bool success) { completions.push_back(success); });
    m.ads->ShowInterstitial(mk::InterstitialAdSource::LevelComplete, [&] { ++done; });
    ASSERT_EQ(platform->interstitialShows, 1);
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    // Even a failed show must restore the time scale and answer the caller, or the game would stay
    // frozen.
    platform->FinishInterstitial(false);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_EQ(done, 1) << "a failed show still calls back";
    EXPECT_EQ(m.ads->TotalWatchedInterstitialCount(), 0) << "a failed show is not counted";
    // No show is under way here. The completion event is still raised, hence the second entry in
    // completions, but the stored callback was used up by the first completion and done stays 1.
    platform->FinishInterstitial(true);
    EXPECT_EQ(done, 1) << "a callback runs once";
    EXPECT_EQ(completions, (std::vector<bool>{false, true}));

    m.ads->ShowInterstitial(mk::InterstitialAdSource::LevelComplete, nullptr);
    EXPECT_EQ(platform->interstitialShows, 1) << "the completion restarted the cooldown";
}

// Starting both totals at the largest int means one more watched ad would overflow if it were
// simply added, and signed overflow is undefined in C++.
TEST_F(AdsTest, WatchedCountsAtTheLargestStoredValueSaturate) {
    constexpr int intMax = std::numeric_limits<int>::max();
    m.ads->SetTotalWatchedInterstitialCount(intMax);
    m.ads->SetTotalWatchedRewardedCount(intMax);
    PassCooldown();
    m.ads->ShowInterstitial(mk::InterstitialAdSource::LevelComplete, nullptr);
    platform->FinishInterstitial(true);
    PassCooldown();
    m.ads->ShowRewarded(mk::RewardedAdCategory::Income, mk::RewardedAdSource::NormalLevel, "Offer", nullptr);
    platform->FinishRewarded(true, true);
    // Without this check the test could pass for the wrong reason: refused requests would leave
    // the totals unchanged too. One interstitial plus one rewarded show gives 2, so both ads
    // really ran.
    ASSERT_EQ(platform->interstitialShows + platform->rewardedShows, 2);
    EXPECT_EQ(m.ads->TotalWatchedInterstitialCount(), intMax);
    EXPECT_EQ(m.ads->TotalWatchedRewardedCount(), intMax);
}

TEST_F(AdsTest, ARewardedAdPausesTheGameGrantsThroughTheCallbackAndBlocksTheNextInterstitial) {
    PassCooldown();
    std::vector<bool> rewards;
    m.ads->ShowRewarded(mk::RewardedAdCategory::Income, mk::RewardedAdSource::NormalLevel,
                        "LevelCompleteBonusMoneyOffer", [&](bool earned) { rewards.push_back(earned); });
    // An ASSERT stops the test here if the show was refused, since finishing an ad that never
    // started would make the later checks meaningless.
    ASSERT_EQ(platform->rewardedShows, 1);
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    platform->FinishRewarded(true, true);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_EQ(rewards, std::vector<bool>{true});
    EXPECT_EQ(m.ads->TotalWatchedRewardedCount(), 1);
    // 600 frames at 60 a second. The cooldown after a rewarded ad has to be longer than this for
    // the refusal below to hold.
    m.Step(600);  // 10 s later
    m.ads->ShowInterstitial(mk::InterstitialAdSource::LevelComplete, nullptr);
    EXPECT_EQ(platform->interstitialShows, 0) << "a rewarded ad 10 s ago blocks the interstitial";
}

// Two offers claimed in quick succession: the second is answered at once and the first keeps
// its own callback, so neither caller waits forever.
TEST_F(AdsTest, ARequestWhileAnAdIsUnderWayIsRefusedAtOnce) {
    // With the cooldown over, it cannot be what refuses the interstitial further down; the
    // rewarded ad under way is.
    PassCooldown();
    std::vector<std::string> answers;
    m.ads->ShowRewarded(mk::RewardedAdCategory::Other, mk::RewardedAdSource::Other, "PopupOffer_A",
                        [&](bool earned) { answers.push_back(earned ? "A earned" : "A none"); });
    m.ads->ShowRewarded(mk::RewardedAdCategory::Other, mk::RewardedAdSource::Other, "PopupOffer_B",
                        [&](bool earned) { answers.push_back(earned ? "B earned" : "B none"); });
    m.ads->ShowInterstitial(mk::InterstitialAdSource::LevelComplete,
                            [&] { answers.push_back("interstitial"); });
    // The order shows that both later requests were answered inside their own calls, while offer
    // A, the one really on screen, has no answer yet.
    EXPECT_EQ(answers, (std::vector<std::string>{"B none", "interstitial"}));
    EXPECT_EQ(platform->rewardedShows, 1);
    EXPECT_EQ(platform->interstitialShows, 0);
    EXPECT_TRUE(m.ads->IsShowPending());

    std::vector<std::string> origins;
    // Subscribed only after the refusals, so it records just the completion of the ad that was
    // shown. Its origin must still be offer A, although offer B was requested later.
    engine::Subscription sub = m.ads->OnRewardedShowCompleted.Subscribe(
        [&](bool, bool, const std::string& origin) { origins.push_back(origin); });
    platform->FinishRewarded(true, true);
    EXPECT_EQ(answers.back(), "A earned");
    EXPECT_EQ(origins, std::vector<std::string>{"PopupOffer_A"}) << "the refused request did not replace it";
    EXPECT_FALSE(m.ads->IsShowPending());

    m.ads->ShowRewarded(mk::RewardedAdCategory::Other, mk::RewardedAdSource::Other, "PopupOffer_B", nullptr);
    EXPECT_EQ(platform->rewardedShows, 2) << "once closed, the next request goes through";
}

enum class AdKind { Interstitial, Rewarded };
// Shown means the platform was called and the caller is still waiting, Refused means an immediate
// answer without a reward, and Granted means an immediate reward without a platform call.
enum class Outcome { Shown, Refused, Granted };

struct ShowRuleCase {
    const char* name;
    AdKind kind;
    // A plain function pointer, so the case lambdas cannot capture and must work through the two
    // arguments. It runs after the application-start cooldown and one frame before the request.
    void (*arrange)(mk::AdsManager&, ScriptedAdPlatform&);
    Outcome outcome;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes.
void PrintTo(const ShowRuleCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds the parameter to the existing fixture. TestWithParam would not fit,
// because it brings in its own ::testing::Test base beside the one AdsTest has.
class ShowRules : public AdsTest, public ::testing::WithParamInterface<ShowRuleCase> {};

// Past the cooldown of application start unless the case restarts it.
TEST_P(ShowRules, DecideWhetherTheAdIsShown) {
    const ShowRuleCase& c = GetParam();
    PassCooldown();
    c.arrange(*m.ads, *platform);
    m.Step();  // the readiness poll
    int calls = 0;
    // Starts false, so a false value alone does not prove that the callback ran; the check on
    // calls does.
    bool earned = false;
    if (c.kind == AdKind::Interstitial) {
        m.ads->ShowInterstitial(mk::InterstitialAdSource::LevelComplete, [&] { ++calls; });
    } else {
        m.ads->ShowRewarded(mk::RewardedAdCategory::Income, mk::RewardedAdSource::NormalLevel, "Offer",
                            [&](bool reward) {
                                ++calls;
                                earned = reward;
                            });
    }
    // Looks only at the kind requested, so a rewarded ad that a case shows to start the cooldown
    // is not mistaken for an interstitial.
    const int shows = c.kind == AdKind::Interstitial ? platform->interstitialShows : platform->rewardedShows;
    switch (c.outcome) {
        case Outcome::Shown:
            EXPECT_EQ(shows, 1);
            EXPECT_EQ(calls, 0) << "the callback waits for the ad to close";
            break;
        case Outcome::Refused:
            EXPECT_EQ(shows, 0);
            EXPECT_EQ(calls, 1) << "a refused request is answered at once";
            EXPECT_FALSE(earned);
            break;
        // A bypassed ad counts as watched and pays the reward, yet the game is not paused because
        // nothing is on screen.
        case Outcome::Granted:
            EXPECT_EQ(shows, 0) << "no platform call";
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(earned);
            EXPECT_EQ(m.ads->TotalWatchedRewardedCount(), 1);
            EXPECT_EQ(engine::Time::TimeScale(), 1.f);
            break;
    }
}

// Most rows change one condition from the allowed state, so a failing row points to the rule that
// broke. The last lambda turns each row's name into the test name, which must therefore be unique
// and made of characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowRules,
    ::testing::Values(
        ShowRuleCase{"InterstitialAllowed", AdKind::Interstitial, [](mk::AdsManager&, ScriptedAdPlatform&) {},
                     Outcome::Shown},
        ShowRuleCase{"InterstitialBlocked", AdKind::Interstitial,
                     [](mk::AdsManager& a, ScriptedAdPlatform&) { a.IsAllAdsBlocked = true; },
                     Outcome::Refused},
        ShowRuleCase{"InterstitialDisabled", AdKind::Interstitial,
                     [](mk::AdsManager& a, ScriptedAdPlatform&) { a.IsInterstitialAdsEnabled = false; },
                     Outcome::Refused},
        ShowRuleCase{"InterstitialNotReady", AdKind::Interstitial,
                     [](mk::AdsManager&, ScriptedAdPlatform& p) { p.interstitialReady = false; },
                     Outcome::Refused},
        ShowRuleCase{"InterstitialInCooldownOfARewardedAd", AdKind::Interstitial,
                     [](mk::AdsManager& a, ScriptedAdPlatform& p) {
                         a.ShowRewarded(mk::RewardedAdCategory::Other, mk::RewardedAdSource::Other, "x",
                                        nullptr);
                         // Successful but without a reward: the cooldown for interstitials has to
                         // start anyway. Finishing also matters because an ad left under way would
                         // refuse the request for a different reason.
                         p.FinishRewarded(true, false);
                     },
                     Outcome::Refused},
        ShowRuleCase{"InterstitialIgnoresTheRewardedBypass", AdKind::Interstitial,
                     [](mk::AdsManager& a, ScriptedAdPlatform&) { a.IsRewardedAdsBypassed = true; },
                     Outcome::Shown},
        ShowRuleCase{"RewardedAllowed", AdKind::Rewarded, [](mk::AdsManager&, ScriptedAdPlatform&) {},
                     Outcome::Shown},
        ShowRuleCase{"RewardedBlocked", AdKind::Rewarded,
                     [](mk::AdsManager& a, ScriptedAdPlatform&) { a.IsAllAdsBlocked = true; },
                     Outcome::Refused},
        ShowRuleCase{"RewardedDisabled", AdKind::Rewarded,
                     [](mk::AdsManager& a, ScriptedAdPlatform&) { a.IsRewardedAdsEnabled = false; },
                     Outcome::Refused},
        ShowRuleCase{"RewardedNotReady", AdKind::Rewarded,
                     [](mk::AdsManager&, ScriptedAdPlatform& p) { p.rewardedReady = false; },
                     Outcome::Refused},
        ShowRuleCase{"RewardedHasNoCooldown", AdKind::Rewarded,
                     [](mk::AdsManager& a, ScriptedAdPlatform& p) {
                         a.ShowRewarded(mk::RewardedAdCategory::Other, mk::RewardedAdSource::Other, "x",
                                        nullptr);
                         p.FinishRewarded(true, false);
                         // Drops the show made during setup. Otherwise the count would be 1 + 1 =
                         // 2 and the check for exactly one show would fail.
                         p.rewardedShows = 0;
                     },
                     Outcome::Shown},
        ShowRuleCase{"RewardedBypassed", AdKind::Rewarded,
                     [](mk::AdsManager& a, ScriptedAdPlatform&) { a.IsRewardedAdsBypassed = true; },
                     Outcome::Granted},
        ShowRuleCase{"RewardedBypassedButNotReady", AdKind::Rewarded,
                     [](mk::AdsManager& a, ScriptedAdPlatform& p) {
                         // The bypass skips the show, not the readiness rule, so a platform that
                         // is not ready still leads to a refusal without a reward.
                         a.IsRewardedAdsBypassed = true;
                         p.rewardedReady = false;
                     },
                     Outcome::Refused}),
    [](const auto& info) { return std::string(info.param.name); });

struct FrequencyCase {
    const char* name;
    int frequency;
    std::vector<int> shownAtSessionLevels;
};
void PrintTo(const FrequencyCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelEndInterstitial : public AdsTest, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(LevelEndInterstitial, FollowsTheFirstLevelAndTheFrequency) {
    const FrequencyCase& c = GetParam();
    // Both settings change after SetUp has initialised the scene, so the test relies on the
    // manager reading them later than that.
    m.configs.InterstitialAutoShowAtLevelFinish = true;
    m.configs.InterstitialLevelFrequency = c.frequency;
    std::vector<int> shownAt;
    for (int level = 1; level <= 6; ++level) {
        // Repeated for each level, so that the cooldown from the previous interstitial never hides
        // the effect of the frequency.
        PassCooldown();
        m.Status().LevelPrepared(level, "1", nullptr);
        const int before = platform->interstitialShows;
        m.Status().LevelUnloaded(level, "1", nullptr);
        // With frequency 2, level 1 leaves the count at 0 and level 2 raises it to 1, so 2 is
        // recorded. The ad must then be finished, or it would still be under way and block the
        // following levels.
        if (platform->interstitialShows > before) {
            shownAt.push_back(level);
            platform->FinishInterstitial(true);
        }
    }
    EXPECT_EQ(shownAt, c.shownAtSessionLevels);
}

// Level 1 is missing even at frequency 1, so the first level never ends with an ad. Zero and
// negative frequencies turn the automatic show off.
INSTANTIATE_TEST_SUITE_P(Cases, LevelEndInterstitial,
                         ::testing::Values(FrequencyCase{"EveryLevel", 1, {2, 3, 4, 5, 6}},
                                           FrequencyCase{"EverySecondLevel", 2, {2, 4, 6}},
                                           FrequencyCase{"Never", 0, {}},
                                           FrequencyCase{"NegativeIsNever", -3, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Does without the AdsTest fixture, whose SetUp would install the scripted platform. The 2400
// frames are 40 s at 60 a second, and the platform is still not ready after them.
TEST(AdsWithThePublisherKit, RequestsAreRefusedAndDirectShowsFailAtOnce) {
    MarketingScene m;
    m.ads->AdPlatform = std::make_unique<mk::BrontelSprockoAdPlatform>();
    m.Initialize();
    m.Step(60 * 40);
    std::vector<bool> rewards;
    m.ads->ShowRewarded(mk::RewardedAdCategory::Income, mk::RewardedAdSource::NormalLevel, "x",
                        [&](bool earned) { rewards.push_back(earned); });
    EXPECT_EQ(rewards, std::vector<bool>{false});
    EXPECT_FALSE(m.ads->IsRewardedAdsReady);

    std::vector<bool> completions;
    // Subscribes to the platform itself and calls it directly, which skips the manager's rules.
    // The failure must arrive before ShowInterstitial returns, since no frame is stepped before
    // the check.
    engine::Subscription sub =
        m.ads->AdPlatform->OnInterstitialShowCompleted.Subscribe([&](bool ok) { completions.push_back(ok); });
    m.ads->AdPlatform->ShowInterstitial(mk::InterstitialAdSource::LevelComplete);
    EXPECT_EQ(completions, std::vector<bool>{false});
}

}  // namespace
