// The dice-throw mini-game: arrivals, counting the dice on the areas, rewards and its way out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameConfigs.h"
#include "game/core/IRunYearProgress.h"
#include "game/core/TagsAndLayers.h"
#include "game/minigame/DiceMiniGameItem.h"
#include "game/minigame/DiceThrowMiniGame.h"
#include "game/minigame/MinigameBoostArea.h"
#include "game/minigame/MultiplierMiniGameItem.h"
#include "game/player/MainPlayerController.h"
#include "support/GameWorld.h"
#include "support/LogLines.h"

namespace dicethrow_test {

// Stands in for the gameplay controller's run progress.
class YearRecorder final : public engine::Component, public IRunYearProgress {
public:
    // Appends every payment, so a test sees both the amount and how often it was paid; an empty
    // list means that nothing was paid at all, not even 0.
    void IncreaseCollectedYearsInLevel(int value) override { years.push_back(value); }
    void SpreadedObjectsToYearPanel(engine::Transform&) override {}
    std::vector<int> years;
};

// The shipped mini-game road on its own, with dice and tokens made from the shipped templates.
// `edit` changes the road's fields before it initialises, as a level's overrides would.
struct DiceThrowWorld : support::GameWorld {
    explicit DiceThrowWorld(const std::function<void(DiceThrowMiniGame&)>& edit = {}) {
        OwnTemplates();
        configs.Initialize();
        engine::GameObject* road =
            engine::TemplateLibrary::Default().Instantiate("minigame/DiceThrowRoad", scene);
        miniGame = road->GetComponent<DiceThrowMiniGame>();
        // Runs between instantiation and Initialize, so the checks made during initialisation see
        // the edited fields. The cases with missing slots or areas depend on this order.
        if (edit) edit(*miniGame);
        miniGame->Initialize(nullptr);
        miniGame->Prepare(0.f, 0.f, 70.f);
        // The recorder is not handed to the mini-game; it only exists in the same scene.
        years = scene.CreateGameObject("Run")->AddComponent<YearRecorder>();
        player = scene.CreateGameObject("Player")->AddComponent<MainPlayerController>();
    }
    ~DiceThrowWorld() {
        // The scene belongs to the base class and would outlive the configs declared here, so it
        // is cleared while they still exist.
        scene.Clear();
        if (GameConfigs::Instance == &configs) GameConfigs::Instance = nullptr;
    }
    // A die that has ridden the belt in; its top face (at rest, unturned) shows `top`.
    DiceMiniGameItem& ArriveDice(int top = 1) {
        engine::GameObject* object =
            engine::TemplateLibrary::Default().Instantiate("minigame/DiceItem", scene);
        auto* dice = object->GetComponent<DiceMiniGameItem>();
        // Every face gets the same number, so the result does not depend on which one is read as
        // the top.
        for (const auto& face : dice->diceSurfaces) face->SetText(std::to_string(top));
        // Calls the handler the belt would call. The die then jumps to its slot over the next
        // frames, so tests step before they use it.
        miniGame->ItemConsumeStation_OnMiniGameItemConsumed(*dice);
        return *dice;
    }
    // A token from the game's template, jumping onto a free area.
    MultiplierMiniGameItem& ArriveToken(float value, OperationType operation) {
        engine::GameObject* object =
            engine::TemplateLibrary::Default().Instantiate("minigame/MultiplierToken", scene);
        auto* token = object->GetComponent<MultiplierMiniGameItem>();
        // The value has to be set before the arrival. Prepare may correct it: a multiplier of 0
        // becomes 1.
        token->Prepare(value, operation);
        miniGame->ItemConsumeStation_OnMiniGameItemConsumed(*token);
        return *token;
    }
    // The index is not checked; the shipped road has areas 0 to 5.
    MinigameBoostArea& Area(int index) { return *miniGame->boostAreas[static_cast<size_t>(index)].Get(); }
    // A die lying unturned and thrown, at rest on `position`.
    void Rest(DiceMiniGameItem& dice, const engine::Vec3& position) {
        // Takes the die off its slot first; otherwise it would stay a child of the slot and move
        // along with it.
        dice.transform().SetParent(nullptr);
        dice.transform().SetPosition(position);
        dice.transform().SetRotation(engine::math::Identity);
        // The root lies on the given point and the visible die sits 0.52 above it, so callers pass
        // a position at ground level.
        dice.diceObject->transform().SetLocalPosition({0.f, 0.52f, 0.f});
        dice.diceObject->transform().SetLocalRotation(engine::math::Identity);
        // Set by hand because no throw takes place.
        dice.isThrowed = true;
    }
    // The area a token has landed on.
    MinigameBoostArea& AreaUnder(const MultiplierMiniGameItem& token) {
        // Starts at null so that the first area is taken without a comparison. The list must hold
        // at least one area, since the result is dereferenced.
        MinigameBoostArea* nearest = nullptr;
        for (const auto& area : miniGame->boostAreas)
            if (!nearest || glm::distance(area->transform().Position(), token.transform().Position()) <
                                glm::distance(nearest->transform().Position(), token.transform().Position()))
                nearest = area.Get();
        return *nearest;
    }
    std::vector<int> AreaValues() {
        std::vector<int> values;
        for (const auto& area : miniGame->boostAreas) values.push_back(area->boostValue);
        return values;
    }
    support::LogLines log;
    GameConfigs configs;
    DiceThrowMiniGame* miniGame = nullptr;
    YearRecorder* years = nullptr;
    MainPlayerController* player = nullptr;
};

// The shipped areas, left to right and near to far: Power, Rate, Range, Year, Power, Rate.
struct AreaCase {
    const char* name;
    std::vector<std::pair<int, int>> dice;  // (area, top face) of each thrown die
    // One value per area, in the order of the road's own list.
    std::vector<int> shown;
};

class DiceThrowAreaTotals : public testing::TestWithParam<AreaCase> {};

TEST_P(DiceThrowAreaTotals, EveryAreaShowsTheTotalOfItsType) {
    const AreaCase& c = GetParam();
    DiceThrowWorld world;
    std::vector<DiceMiniGameItem*> dice;
    for (const auto& [area, top] : c.dice) dice.push_back(&world.ArriveDice(top));
    // 70 frames, a little over a second, let the dice finish their jump before they are moved.
    world.Step(70);
    for (size_t i = 0; i < dice.size(); ++i)
        world.Rest(*dice[i], world.Area(c.dice[i].first).transform().Position());
    world.Step();
    // Only the first die reports its stop, yet the totals below include all of them: one report
    // makes the mini-game count every die.
    world.miniGame->OnDiceStopped(*dice.front());
    EXPECT_EQ(world.AreaValues(), c.shown);
}

// Areas of one type show the same sum. With a 3 on area 1 and a 5 on area 5, both of type Rate,
// each shows 8; a single 4 on area 0 also appears on area 4, the other Power area.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiceThrowAreaTotals,
    testing::Values(AreaCase{"OneDie", {{0, 4}}, {4, 0, 0, 0, 4, 0}},
                    AreaCase{"TwoRateAreasBothShowTheSum", {{1, 3}, {5, 5}}, {0, 8, 0, 0, 0, 8}},
                    AreaCase{"TypesKeepTheirOwnTotals", {{2, 6}, {3, 2}, {0, 1}}, {1, 0, 6, 2, 1, 0}}),
    [](const testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

// The rewards follow what the areas showed, and the player runs on after them.
TEST(DiceThrowMiniGame, AllDiceAtRestGiveTheShownRewardsAndExit) {
    DiceThrowWorld world;
    DiceMiniGameItem& dice = world.ArriveDice(4);
    world.Step(70);
    // Starts the round; the stop reported below can only end a round that is active.
    world.miniGame->OnMinigameActive(*world.player);
    world.Rest(dice, world.Area(3).transform().Position());
    world.Step();
    world.miniGame->OnDiceStopped(dice);
    // The value is shown as soon as the die stops, while the payment and the exit follow some
    // frames later.
    EXPECT_EQ(world.Area(3).boostValue, 4) << "the Year area";
    EXPECT_FALSE(world.miniGame->IsExited()) << "the dice vanish first";
    world.Step(60);
    // One payment of 4, the number shown on the Year area.
    EXPECT_EQ(world.years->years, std::vector<int>{4});
    EXPECT_TRUE(world.miniGame->IsExited());
}

// A die that keeps rolling, or a player who never throws, must not hold the run.
TEST(DiceThrowMiniGame, EndsAfterItsTimeLimitWithTheValuesItHas) {
    DiceThrowWorld world;
    // Shortened before the round starts. One second in, the game still runs; after three the limit
    // has passed and there was time left to finish.
    world.miniGame->timeLimit = 2.f;
    DiceMiniGameItem& dice = world.ArriveDice(5);
    world.Step(70);
    world.miniGame->OnMinigameActive(*world.player);
    EXPECT_TRUE(dice.CanThrow());
    world.Step(60);
    EXPECT_FALSE(world.miniGame->IsExited());
    world.Step(120);
    // Nobody threw this die: running out of time marks it as thrown, so it no longer counts as
    // waiting.
    EXPECT_TRUE(dice.isThrowed);
    EXPECT_TRUE(world.miniGame->IsExited());
}

TEST(DiceThrowMiniGame, DieArrivingAfterTheStartIsArmedWhenItLands) {
    DiceThrowWorld world;
    world.ArriveDice();
    world.Step(70);
    world.miniGame->OnMinigameActive(*world.player);
    DiceMiniGameItem& late = world.ArriveDice();
    EXPECT_FALSE(late.CanThrow()) << "still jumping to its slot";
    // A die that lands during a running round has to be armed on landing, because the start only
    // reached those already in their slots.
    world.Step(70);
    EXPECT_TRUE(late.CanThrow());
}

TEST(DiceThrowMiniGame, DiceBeyondTheSlotsStackOnTheLastOne) {
    DiceThrowWorld world;
    std::vector<DiceMiniGameItem*> dice;
    for (int i = 0; i < 8; ++i) dice.push_back(&world.ArriveDice());
    world.Step(70);
    engine::Transform* last = world.miniGame->diceTransforms.back().Get();
    // The sixth die already sits on the last slot. The seventh and eighth get the same parent and
    // are placed one above the other, so no arrival is lost.
    EXPECT_EQ(dice[5]->transform().Parent(), last);
    EXPECT_EQ(dice[7]->transform().Parent(), last);
    EXPECT_GT(dice[7]->transform().LocalPosition().y, dice[6]->transform().LocalPosition().y);
}

struct TokenCase {
    const char* name;
    OperationType operation;
    float value;
    // A negative distance puts the die behind the token; only its size decides which die is
    // nearer.
    std::vector<std::pair<int, float>> dice;  // (top face, distance ahead of the token) of each die
    int shown;                                // on the token's area
};

class DiceThrowTokens : public testing::TestWithParam<TokenCase> {};

// With the one-die rule, of the dice on one token only the nearest keeps its effect.
TEST_P(DiceThrowTokens, TheAreaShowsTheDiceWithTheTokenApplied) {
    const TokenCase& c = GetParam();
    DiceThrowWorld world;
    MultiplierMiniGameItem& token = world.ArriveToken(c.value, c.operation);
    std::vector<DiceMiniGameItem*> dice;
    for (const auto& [top, ahead] : c.dice) dice.push_back(&world.ArriveDice(top));
    world.Step(70);
    engine::Vec3 onToken = token.transform().Position();
    // The token's own height is dropped, since Rest expects a point at ground level.
    onToken.y = 0.f;
    for (size_t i = 0; i < dice.size(); ++i)
        world.Rest(*dice[i], onToken + engine::math::Forward * c.dice[i].second);
    world.Step();
    world.miniGame->OnDiceStopped(*dice.front());
    EXPECT_EQ(world.AreaUnder(token).boostValue, c.shown);
    // A die that loses the token's effect has it undone; undoing a multiplication by dividing by 0
    // would leave an infinite or undefined value here.
    for (const DiceMiniGameItem* die : dice) EXPECT_TRUE(std::isfinite(die->diceValue));
}

// Only the nearer die keeps the effect. With 3 at 0.5 and 4 at 0.7 the doubling gives 3 * 2 + 4 =
// 10, while the other way round would give 11. For Add, 2 + 5 + 3 = 10, where applying it to both
// dice would give 13. The multiplier 0 has been corrected to 1, which leaves 3 + 4 = 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiceThrowTokens,
    testing::Values(
        TokenCase{"MultiplyAlone", OperationType::Multiply, 2.f, {{4, 0.f}}, 8},
        TokenCase{"AddAlone", OperationType::Add, 3.f, {{4, 0.f}}, 7},
        TokenCase{"AddKeptByTheNearerDie", OperationType::Add, 3.f, {{2, -0.7f}, {5, 0.5f}}, 10},
        TokenCase{"MultiplyKeptByTheNearerDie", OperationType::Multiply, 2.f, {{3, 0.5f}, {4, -0.7f}}, 10},
        TokenCase{"ZeroMultiplierNeverDivides", OperationType::Multiply, 0.f, {{3, -0.7f}, {4, 0.5f}}, 7}),
    [](const testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

TEST(DiceThrowMiniGame, DieRollingOntoAnotherTokenLeavesTheFirstOnesList) {
    DiceThrowWorld world;
    MultiplierMiniGameItem& first = world.ArriveToken(2.f, OperationType::Multiply);
    MultiplierMiniGameItem& second = world.ArriveToken(3.f, OperationType::Add);
    DiceMiniGameItem& dice = world.ArriveDice(4);
    world.Step(70);
    // Moves the die to ground level at the given spot, lets one frame pass and then asks the die
    // itself to look for a token, without ending the round.
    const auto restOn = [&](const engine::Vec3& at) {
        world.Rest(dice, {at.x, 0.f, at.z});
        world.Step();
        dice.CheckDiceValueAndBoosterArea();
    };
    restOn(first.transform().Position());
    EXPECT_EQ(first.Dices().size(), 1u);
    EXPECT_FLOAT_EQ(dice.diceValue, 8.f);
    restOn(second.transform().Position());
    EXPECT_TRUE(first.Dices().empty());
    EXPECT_EQ(second.Dices().size(), 1u);
    // The first token's effect is taken back before the second applies: 4 + 3 = 7, not 8 + 3 = 11.
    EXPECT_FLOAT_EQ(dice.diceValue, 7.f);
    // A spot away from both tokens, where the die has to fall back to its plain 4.
    restOn(world.miniGame->playerWaitTransform->Position());
    EXPECT_TRUE(second.Dices().empty()) << "rolled off every token";
    EXPECT_FLOAT_EQ(dice.diceValue, 4.f);
}

TEST(DiceThrowMiniGame, TokenWithNoFreeAreaStaysOnTheStation) {
    DiceThrowWorld world;
    // Six tokens take all six areas, so the next one finds none free.
    for (int i = 0; i < 6; ++i) world.ArriveToken(2.f, OperationType::Add);
    MultiplierMiniGameItem& extra = world.ArriveToken(2.f, OperationType::Add);
    world.Step(60);
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning, "stays on the station"));
    // Measured after 60 frames, so a token that had jumped off late would be caught too.
    const engine::Vec3 out = world.miniGame->stationOutTransform->Position();
    EXPECT_NEAR(glm::distance(extra.transform().Position(), out), 0.f, 1e-3f);
}

TEST(DiceThrowMiniGame, BadDataIsReportedAndMadeHarmless) {
    DiceThrowWorld world;
    MultiplierMiniGameItem& token = world.ArriveToken(0.f, OperationType::Multiply);
    EXPECT_FLOAT_EQ(token.value, 1.f) << "a multiplier of 0 would wipe the die and never undo";
    MinigameBoostArea& area = world.Area(0);
    // The area was already initialised with a valid type, so OnInitialize is called again to check
    // the changed one.
    area.boostType = BoostType::None;
    area.OnInitialize();
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "has the type None"));
}

struct UnplayableCase {
    const char* name;
    // Passed to the world's constructor, which applies it before the mini-game initialises.
    std::function<void(DiceThrowMiniGame&)> edit;
    const char* reported;
};

class DiceThrowUnplayable : public testing::TestWithParam<UnplayableCase> {};

// A field the dice cannot be thrown onto must not hold the run, nor pay for dice nobody threw.
TEST_P(DiceThrowUnplayable, IsReportedAndEndsAtOnceWithoutReward) {
    DiceThrowWorld world(GetParam().edit);
    // The report is already in the log once the world is built; no round has to be started for it.
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, GetParam().reported));
    EXPECT_TRUE(world.miniGame->IsSkipped());
    // A die arrives all the same, to show that a skipped game accepts it without arming it or
    // paying its 6.
    DiceMiniGameItem& dice = world.ArriveDice(6);
    world.Step(70);
    world.miniGame->OnMinigameActive(*world.player);
    EXPECT_FALSE(dice.CanThrow());
    EXPECT_FALSE(world.miniGame->tutorialDragDropWidget->ActiveSelf());
    // The round ends by itself within a second, with no throw and no stop reported.
    world.Step(60);
    EXPECT_TRUE(world.miniGame->IsExited());
    EXPECT_TRUE(world.years->years.empty());
}

// Each case empties one of the two lists the game cannot do without: slots to hold the dice, or
// areas to throw them onto.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiceThrowUnplayable,
    testing::Values(UnplayableCase{"NoDiceSlots", [](DiceThrowMiniGame& g) { g.diceTransforms.clear(); },
                                   "has no dice slots (diceTransforms)"},
                    UnplayableCase{"NoBoostAreas", [](DiceThrowMiniGame& g) { g.boostAreas.clear(); },
                                   "has no boost areas (boostAreas)"}),
    [](const testing::TestParamInfo<UnplayableCase>& info) { return std::string(info.param.name); });

}  // namespace dicethrow_test
