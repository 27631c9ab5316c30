/*
 * Drives the headless game through preparing, playing and finishing levels, and checks which
 * offers the controller asks to show at each preparation. StartOn has to run first: it builds the
 * game, finds the controller, subscribes to its requests and prepares the first level. NextLevel
 * and Retry clear the record before they move on, so `requested` holds only what the latest
 * preparation asked for. The tests then answer by closing the offers directly and look at the
 * stored claims, the rewards and the analytics events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/GameTestScene.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/offers/ExamplePopupOffer.h"
#include "game/offers/MathGateLimitPopupOffer.h"
#include "game/offers/PopupOfferController.h"
#include "game/player/GunDataCollection.h"

namespace {

using gametest::GameScene;

// The headless game from a stored level on, recording which offers ask to be shown at each
// preparation. No panels exist here: the tests answer for the player through the offers.
class PopupOfferControllerTest : public ::testing::Test {
protected:
    // Starts the application on readable level `readable`.
    void StartOn(int readable) {
        // The stored index counts from 0 and readable levels from 1, so level 4 is stored as 3. It
        // is written before Build so the game comes up on that level.
        engine::Prefs::SetInt("LinearLevelIndex", readable - 1);
        game.Build();
        offers = game.gameplay->popupOffersController.Get();
        ASSERT_NE(offers, nullptr);
        // Subscribed before PrepareGameplay below, otherwise the requests of the first level would
        // go unrecorded. The handle is kept in the fixture so the listener stays on through later
        // levels.
        subscriptions.push_back(offers->OnPopupShowRequested.Subscribe(
            [this](PopupOfferBase* offer) { requested.emplace_back(offer->Key()); }));
        game.Step();
        game.game->InitializeAfterLoading();
        game.game->PrepareGameplay();
    }
    // Through the run and its finish screens to the next level's menu.
    void NextLevel() {
        // Cleared before the run, because the next level is prepared within these calls and fills
        // the list again.
        requested.clear();
        game.game->StartGameplay();
        game.gameplay->FinishGameplay(true);
        game.game->FullyFinishGameplay();
    }
    // A lost run, after which the same level is prepared again. The level number stays, so the
    // rule about claims on the same level comes into play.
    void Retry() {
        requested.clear();
        game.game->StartGameplay();
        game.gameplay->FinishGameplay(false);
        game.game->RetryGameplay();
    }
    // Valid only after StartOn, which sets `offers`.
    ExamplePopupOffer& Power() { return *offers->GetPopupOffer<ExamplePopupOffer>(); }
    MathGateLimitPopupOffer& MathGate() { return *offers->GetPopupOffer<MathGateLimitPopupOffer>(); }
    // Every popup analytics event of an offer, as "name:IsFromMissed".
    std::vector<std::string> PopupEvents(std::string_view key) const {
        std::vector<std::string> out;
        for (const auto& line : game.Sent("custom")) {
            const auto& params = line["params"];
            // The events of both offers arrive in one stream; the activity name, a fixed prefix
            // plus the offer's key, tells them apart.
            if (params.value("activity_name", "") != "PopupOffer_" + std::string(key)) continue;
            // An event without the parameter gets a dash: showing an offer gives "popup_shown:-",
            // while accepting it gives "popup_accepted:False".
            out.push_back(line.value("name", "") + ":" + params.value("IsFromMissed", "-"));
        }
        return out;
    }

    GameScene game;
    PopupOfferController* offers = nullptr;
    std::vector<std::string> requested;
    std::vector<engine::Subscription> subscriptions;
};

TEST_F(PopupOfferControllerTest, CreatesEveryOfferFromTheRegistryInItsListedOrder) {
    StartOn(1);
    // The order counts, because offers are asked for in it and the tests below compare whole
    // request lists.
    ASSERT_EQ(offers->AllPopupOffers().size(), 2u);
    EXPECT_EQ(offers->AllPopupOffers()[0]->Key(), "PowerIncreasePopupOffer");
    EXPECT_EQ(offers->AllPopupOffers()[1]->Key(), "MathGateLimitOffer");
    EXPECT_EQ(offers->GetPopupOffer(typeid(MathGateLimitPopupOffer)), &MathGate());
    EXPECT_EQ(offers->GetPopupOffer<StatPopupOfferBase>(), &Power()) << "the first offer that is one";
    EXPECT_FALSE(offers->CheckForMissedOffers()) << "neither offer can be missed";
}

TEST_F(PopupOfferControllerTest, BothOffersAskOnTheirLevelsPowerFirst) {
    StartOn(1);
    EXPECT_TRUE(requested.empty());
    NextLevel();
    EXPECT_EQ(requested, (std::vector<std::string>{"PowerIncreasePopupOffer", "MathGateLimitOffer"}));
    NextLevel();
    EXPECT_TRUE(requested.empty()) << "level 3 is not in the table";
    NextLevel();
    EXPECT_EQ(requested.size(), 2u) << "level 4";
}

TEST_F(PopupOfferControllerTest, TheFirstLevelOfASessionShowsNothingUnlessAllowed) {
    // Set before StartOn, since that call already prepares the session's first level. The switch
    // covers the math gate offer alone.
    game.configs.MathGateLimitPopupCanShownAtSessionStart = true;
    // Level 4 is in the table, so only the session rule can keep an offer back here.
    StartOn(4);
    EXPECT_EQ(requested, (std::vector<std::string>{"MathGateLimitOffer"}))
        << "the power offer waits: it may not show on the session's first level";
    NextLevel();
    EXPECT_TRUE(requested.empty()) << "level 5";
    NextLevel();
    EXPECT_EQ(requested.size(), 2u) << "level 6 continues the table's step";
}

TEST_F(PopupOfferControllerTest, AClaimIsStoredAndBlocksARetryWhileADeclineDoesNot) {
    StartOn(1);
    NextLevel();
    ASSERT_EQ(requested.size(), 2u);
    Power().OfferShown();
    MathGate().OfferShown();
    EXPECT_TRUE(offers->IsAnyPopupOfferIsActiveNow());
    // The first argument says whether the player claimed. True stores the level and sends
    // popup_accepted; false sends popup_rejected and leaves the store as it was.
    Power().OfferClosed(true, false);
    MathGate().OfferClosed(false, false);
    EXPECT_FALSE(offers->IsAnyPopupOfferIsActiveNow());
    EXPECT_EQ(Power().LastClaimedLifetimeReadableLevelIndex(), 2);
    EXPECT_EQ(MathGate().LastClaimedLifetimeReadableLevelIndex(), -1) << "a decline writes nothing";
    EXPECT_EQ(PopupEvents("PowerIncreasePopupOffer"),
              (std::vector<std::string>{"popup_shown:-", "popup_accepted:False"}));
    EXPECT_EQ(PopupEvents("MathGateLimitOffer"),
              (std::vector<std::string>{"popup_shown:-", "popup_rejected:False"}));

    // Level 2 is prepared again. The power offer's claim is stored for level 2 and blocks it,
    // while the math gate offer still reads -1 and asks once more.
    Retry();
    EXPECT_EQ(requested, (std::vector<std::string>{"MathGateLimitOffer"}))
        << "the claimed offer does not come back on the same level";
}

TEST_F(PopupOfferControllerTest, ClaimsGiveTheirRewards) {
    StartOn(1);
    NextLevel();
    GunDataCollection& gun = *Power().gunDataCollection;
    // Both indexes are read before the claims change them, so the checks hold wherever the game
    // starts them.
    const int gunLevel = gun.UpgradeLevelIndex();
    const int limitIndex = game.gameplay->MathGateLimitIndex();
    // The offer already holds both guns at this point: preparing the level filled them in, before
    // anything was shown.
    EXPECT_EQ(Power().CurrentGunData.levelIndex, gunLevel);
    EXPECT_EQ(Power().OfferredGunData.levelIndex, gunLevel + 1);
    Power().OfferClosed(true, false);
    MathGate().OfferClosed(true, false);
    EXPECT_EQ(gun.UpgradeLevelIndex(), gunLevel + 1) << "the next gun model, for good";
    EXPECT_EQ(game.gameplay->MathGateLimitIndex(), limitIndex + 1);
}

TEST_F(PopupOfferControllerTest, ThePowerOfferIsNotAskedForAtTheLastGunModel) {
    StartOn(1);
    NextLevel();
    // One claim takes the gun from the first model to the last. It was made on level 2, so on
    // level 4 the claim rule no longer applies, and only the lack of a next model keeps the offer
    // quiet.
    Power().OfferClosed(true, false);  // the test scene's gun has two models
    NextLevel();
    NextLevel();
    EXPECT_EQ(requested, (std::vector<std::string>{"MathGateLimitOffer"})) << "level 4";
}

TEST_F(PopupOfferControllerTest, ASwitchedOffOfferTurnsInvalidAndNeverAsks) {
    game.configs.EnableMathGateLimitPopup = false;
    StartOn(1);
    // Invalid from level 1 on, before the offer would be due. It is still created and can be
    // looked up; it just does not ask.
    EXPECT_FALSE(MathGate().IsOfferValid());
    EXPECT_TRUE(Power().IsOfferValid());
    NextLevel();
    EXPECT_EQ(requested, (std::vector<std::string>{"PowerIncreasePopupOffer"}));
}

TEST_F(PopupOfferControllerTest, AForcedShowRunsItsCallbackOnceWhenThatOfferCloses) {
    // Nothing is due on level 1, so the one request below can only come from the forced show.
    StartOn(1);
    int completed = 0;
    offers->ForceShowPopupOfferUserHandled<MathGateLimitPopupOffer>([&] { ++completed; });
    EXPECT_EQ(requested, (std::vector<std::string>{"MathGateLimitOffer"})) << "whatever the level rules say";
    Power().OfferClosed(false, false);
    EXPECT_EQ(completed, 0) << "another offer closing";
    MathGate().OfferClosed(false, false);
    // Closing the same offer again shows that the callback was dropped after its first run.
    MathGate().OfferClosed(false, false);
    EXPECT_EQ(completed, 1);
}

}  // namespace
