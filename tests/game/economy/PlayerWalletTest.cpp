/*
 * Checks how the player wallet changes, reports, stores and prints its balance. The fixture
 * installs an empty preferences store, builds the wallet and records the transactions it
 * publishes, so a test can compare the balance, the stored value and the events for the same
 * change. Setting an exact balance publishes a transaction too, which is why tests that use it for
 * setup clear the log before the step they examine. Other cases cover refused changes, projection
 * of world positions through a camera, and a store reopened from disk.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Camera.h"
#include "game/economy/PlayerWallet.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A fresh in-memory store per case and a log of every transaction the wallet publishes.
class PlayerWalletTest : public ::testing::Test {
protected:
    // A new store for each test means no balance saved by an earlier one can stand in for the
    // initial amount.
    void SetUp() override { engine::Prefs::Install(engine::PreferencesStore::InMemory()); }

    // Builds the wallet in place and destroys any earlier one, so references from a previous call
    // are no longer valid. The store and the log are left alone: a second saved wallet starts from
    // the balance the first one stored.
    PlayerWallet& MakeWallet(int initialAmount = 0, bool isDataSaved = true) {
        wallet_.emplace("MainWallet", initialAmount, 0, isDataSaved);
        subscriptions_.push_back(
            wallet_->OnCurrencyChanged.Subscribe([this](PlayerWallet& w, const TransactionData& data) {
                // The event must pass the wallet that changed, not a copy of it.
                EXPECT_EQ(&w, &*wallet_);
                transactions.push_back(data);
            }));
        return *wallet_;
    }

    std::vector<TransactionData> transactions;
    // Handles are added and never removed, so they can outlive the wallet they came from when
    // MakeWallet replaces it.
    std::vector<engine::Subscription> subscriptions_;

private:
    std::optional<PlayerWallet> wallet_;
};

// The reported change is what really happened to the balance, not what was asked for: spending 50
// from 30 reports -30.
struct ChangeCase {
    const char* name;
    float startBalance;
    float change;
    float finalBalance;
    std::optional<float> reportedChange;  // nothing when no transaction is expected
};
// GoogleTest finds this by argument lookup and prints the case name when a test fails; without it
// the struct would show up as raw bytes. The names contain spaces, so they could not serve as test
// names.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerWalletChanges : public PlayerWalletTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PlayerWalletChanges, ClampsAtZeroAndReportsTheEffectiveChange) {
    const ChangeCase& c = GetParam();
    PlayerWallet& wallet = MakeWallet();
    wallet.SetExactCurrency(c.startBalance);
    // Drops the transaction that setting the starting balance may have published, leaving only the
    // change under test.
    transactions.clear();

    wallet.AddCurrency(IncomeData("test", c.change, false));
    EXPECT_FLOAT_EQ(wallet.CurrencyAmount(), c.finalBalance);
    if (!c.reportedChange) {
        EXPECT_TRUE(transactions.empty());
        // With no transaction expected, there is nothing further to look at.
        return;
    }
    ASSERT_EQ(transactions.size(), 1u);
    const TransactionData& t = transactions[0];
    EXPECT_FLOAT_EQ(t.StartAmount, c.startBalance);
    EXPECT_FLOAT_EQ(t.ChangeAmount, *c.reportedChange);
    EXPECT_FLOAT_EQ(t.FinalAmount, c.finalBalance);
    EXPECT_EQ(t.IsIncremented, *c.reportedChange >= 0.f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerWalletChanges,
                         ::testing::Values(ChangeCase{"add", 0.f, 10.f, 10.f, 10.f},
                                           ChangeCase{"spend", 50.f, -20.f, 30.f, -20.f},
                                           ChangeCase{"overspend empties", 30.f, -50.f, 0.f, -30.f},
                                           ChangeCase{"empty stays empty", 0.f, -10.f, 0.f, std::nullopt},
                                           ChangeCase{"zero change", 40.f, 0.f, 40.f, std::nullopt},
                                           ChangeCase{"noise change", 40.f, 0.0000001f, 40.f, std::nullopt},
                                           ChangeCase{"fraction", 1.f, 0.25f, 1.25f, 0.25f}));

// A free item counts as bought but publishes nothing, because the balance does not move. A
// negative price is refused; accepting it would pay the player.
TEST_F(PlayerWalletTest, TryPurchaseTakesThePriceOrRefuses) {
    struct Case {
        float balance;
        int price;
        bool bought;
        float after;
        size_t transactions;
    };
    const Case cases[] = {
        {50.f, 30, true, 20.f, 1},  {50.f, 50, true, 0.f, 1},  // a price equal to the balance is affordable
        {50.f, 60, false, 50.f, 0}, {50.f, -1, false, 50.f, 0}, {50.f, 0, true, 50.f, 0},
    };
    for (const Case& c : cases) {
        PlayerWallet& wallet = MakeWallet();
        // Needed in every round, since the rounds share one store: the first purchase leaves 20
        // behind, and the next case has to start from 50 again.
        wallet.SetExactCurrency(c.balance);
        transactions.clear();
        EXPECT_EQ(wallet.HaveEnoughBalance(c.price), c.bought && c.price >= 0) << c.price;
        EXPECT_EQ(wallet.TryPurchase(c.price, "PowerUpgradeItem"), c.bought) << c.price;
        EXPECT_FLOAT_EQ(wallet.CurrencyAmount(), c.after) << c.price;
        ASSERT_EQ(transactions.size(), c.transactions) << c.price;
        if (c.transactions == 1) {
            EXPECT_EQ(transactions[0].SourceID, "PowerUpgradeItem");
            // A purchase appears as a negative change, so a price of 30 is reported as -30.
            EXPECT_FLOAT_EQ(transactions[0].ChangeAmount, -static_cast<float>(c.price));
            EXPECT_EQ(transactions[0].CurrencyAnimation, CurrencyAnimation::Text);
            EXPECT_FALSE(transactions[0].ScreenPosition);
        }
    }
}

// The last IncomeData argument marks raw income, which the multiplier scales: 10 at 1.5 pays 15.
// Income not marked raw still pays 10, so the two payments bring the balance to 25.
TEST_F(PlayerWalletTest, IncomeMultiplierAppliesToRawIncomeOnly) {
    PlayerWallet& wallet = MakeWallet();
    EXPECT_FLOAT_EQ(wallet.IncomeMultiplier(), 1.f);
    wallet.SetIncomeMultiplier(1.5f);
    EXPECT_FLOAT_EQ(wallet.GetFinalAmount(IncomeData("breakable_reward", 10.f, true)), 15.f);
    EXPECT_FLOAT_EQ(wallet.GetFinalAmount(IncomeData("level_complete_bonus_multiplier", 10.f, false)), 10.f);

    wallet.AddCurrencyWithSimpleAnim(IncomeData("breakable_reward", 10.f, true), engine::Vec2{1.f, 2.f});
    wallet.AddCurrencyWithBlast(IncomeData("level_complete_bonus_multiplier", 10.f, false),
                                engine::Vec2{3.f, 4.f});
    EXPECT_FLOAT_EQ(wallet.CurrencyAmount(), 25.f);
    ASSERT_EQ(transactions.size(), 2u);
    EXPECT_FLOAT_EQ(transactions[0].ChangeAmount, 15.f);
    EXPECT_FLOAT_EQ(transactions[1].ChangeAmount, 10.f);

    // The error counter is shared by the process, so only its increase is checked. A multiplier
    // that is not a number is logged once and the old 1.5 stays in force.
    const uint64_t errors = engine::Log::ErrorCount();
    wallet.SetIncomeMultiplier(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(wallet.IncomeMultiplier(), 1.5f);
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
}

TEST_F(PlayerWalletTest, TransactionsCarrySourceAnimationAndScreenPosition) {
    PlayerWallet& wallet = MakeWallet();
    wallet.AddCurrency(IncomeData("", 5000.f, false));
    wallet.AddCurrencyWithBlast(IncomeData("level_complete_bonus_multiplier", 1.f, false),
                                engine::Vec2{30.f, 40.f});
    wallet.AddCurrencyWithSimpleAnim(IncomeData("breakable_reward", 2.f, true), engine::Vec2{5.f, 6.f});
    // The balance is 5,003 by now, so setting it to 7 is a real change and publishes the fourth
    // transaction.
    wallet.SetExactCurrency(7.f);

    struct Expected {
        const char* source;
        CurrencyAnimation animation;
        std::optional<engine::Vec2> position;
        bool valid;
    };
    const Expected expected[] = {
        {"", CurrencyAnimation::None, std::nullopt, false},
        {"level_complete_bonus_multiplier", CurrencyAnimation::Blast, engine::Vec2{30.f, 40.f}, true},
        {"breakable_reward", CurrencyAnimation::Text, engine::Vec2{5.f, 6.f}, true},
        {"", CurrencyAnimation::None, std::nullopt, false},  // exact sets credit nobody
    };
    ASSERT_EQ(transactions.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(transactions[i].SourceID, expected[i].source) << i;
        EXPECT_EQ(transactions[i].CurrencyAnimation, expected[i].animation) << i;
        EXPECT_EQ(transactions[i].ScreenPosition, expected[i].position) << i;
        EXPECT_EQ(transactions[i].IsValidTransactionData(), expected[i].valid) << i;
    }
}

// The payment goes through in all three situations; only the screen position depends on the
// camera. It is missing before a camera exists and again once the camera's object is switched off.
TEST_F(PlayerWalletTest, WorldPositionsAreProjectedOnlyWhenACameraIsThere) {
    PlayerWallet& wallet = MakeWallet();
    const IncomeData income("breakable_reward", 1.f, true);
    const engine::Vec3 world{1.f, 2.f, 10.f};
    engine::Scene scene;
    engine::Scene::SetActive(&scene);
    wallet.AddCurrencyWithSimpleAnim(income, world);  // no camera yet

    engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    wallet.AddCurrencyWithBlast(income, world);
    cameraObject->SetActive(false);
    wallet.AddCurrencyWithSimpleAnim(income, world);
    // The scene is a local object, so the global pointer to it is cleared before the test ends.
    // Doing this ahead of the assertions keeps it from dangling when one of them returns early.
    engine::Scene::SetActive(nullptr);

    ASSERT_EQ(transactions.size(), 3u);
    EXPECT_FALSE(transactions[0].ScreenPosition);
    EXPECT_EQ(transactions[0].CurrencyAnimation, CurrencyAnimation::Text);
    const engine::Vec3 expected = camera->WorldToScreenPoint(world);
    ASSERT_TRUE(transactions[1].ScreenPosition);
    EXPECT_EQ(*transactions[1].ScreenPosition, (engine::Vec2{expected.x, expected.y})) << "depth is dropped";
    EXPECT_EQ(transactions[1].CurrencyAnimation, CurrencyAnimation::Blast);
    EXPECT_FALSE(transactions[2].ScreenPosition) << "a disabled camera projects nothing";
}

// The initial amount is only a fallback and is not stored until the first change, which writes 100
// + 50 = 150. A value written straight to the store shows at once, because the wallet keeps no
// copy of its own.
TEST_F(PlayerWalletTest, PersistedBalanceLivesUnderItsKey) {
    PlayerWallet& wallet = MakeWallet(100);
    EXPECT_FLOAT_EQ(wallet.CurrencyAmount(), 100.f) << "the initial amount while the key is absent";
    EXPECT_FALSE(engine::Prefs::HasKey("MainWallet")) << "reading writes nothing";

    wallet.AddCurrency(IncomeData("test", 50.f, false));
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("MainWallet", -1.f), 150.f);

    engine::Prefs::SetFloat("MainWallet", 75.f);  // every read goes to the store
    EXPECT_FLOAT_EQ(wallet.CurrencyAmount(), 75.f);
}

TEST_F(PlayerWalletTest, ResetFromTheInitialAmountStoresZero) {
    PlayerWallet& wallet = MakeWallet(100);
    wallet.ResetCurrencyAmount();
    // The fallback of -1 tells a stored zero from a missing key. The zero has to be written:
    // without a key the wallet would go back to its initial 100.
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("MainWallet", -1.f), 0.f);
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_FLOAT_EQ(transactions[0].ChangeAmount, -100.f);
    EXPECT_TRUE(transactions[0].SourceID.empty());
}

// With saving off, the balance lives in the wallet alone: 20 + 5 reads as 25 and the key is never
// created.
TEST_F(PlayerWalletTest, InMemoryWalletLeavesTheStoreAlone) {
    PlayerWallet& wallet = MakeWallet(20, false);
    EXPECT_FLOAT_EQ(wallet.CurrencyAmount(), 20.f);
    wallet.AddCurrency(IncomeData("test", 5.f, false));
    EXPECT_FLOAT_EQ(wallet.CurrencyAmount(), 25.f);
    EXPECT_FALSE(engine::Prefs::HasKey("MainWallet"));
}

// A float ends near 3.4e38, so 3e38 + 3e38 becomes infinity. The second change is not a number at
// all, and the third overflows in the multiplication, 1e30 times 1e30. The multiplier itself is
// finite and accepted, which leaves exactly three errors for three refused changes.
TEST_F(PlayerWalletTest, ChangeTheBalanceCannotHoldIsRefusedWithoutATransaction) {
    PlayerWallet& wallet = MakeWallet();
    wallet.SetExactCurrency(3e38f);
    transactions.clear();
    const uint64_t errors = engine::Log::ErrorCount();

    wallet.AddCurrency(IncomeData("breakable_reward", 3e38f, false));  // overflows to infinity
    wallet.AddCurrency(IncomeData("breakable_reward", std::numeric_limits<float>::quiet_NaN(), false));
    wallet.SetIncomeMultiplier(1e30f);
    wallet.AddCurrency(IncomeData("breakable_reward", 1e30f, true));

    EXPECT_FLOAT_EQ(wallet.CurrencyAmount(), 3e38f) << "the previous balance is kept";
    EXPECT_TRUE(transactions.empty()) << "a failed change must never hand out money";
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 3);
}

TEST_F(PlayerWalletTest, BalanceSurvivesReopeningTheStore) {
    const support::TempDir dir("wallet-test");
    ASSERT_FALSE(dir.Path().empty());
    const std::string path = (dir / "prefs.db").string();

    engine::Prefs::Install(engine::PreferencesStore::Open(path));
    MakeWallet(10).AddCurrency(IncomeData("test", 32.5f, false));
    // Letting go of the first store before opening the second makes sure the balance comes from
    // the file and not from memory.
    engine::Prefs::Install(nullptr);  // closes the file

    engine::Prefs::Install(engine::PreferencesStore::Open(path));
    // The initial 10 is ignored this time because the key exists: the stored 10 + 32.5 gives 42.5.
    EXPECT_FLOAT_EQ(MakeWallet(10).CurrencyAmount(), 42.5f);
    // Replaces the file store while the temporary directory is still in scope.
    engine::Prefs::Install(engine::PreferencesStore::InMemory());
}

TEST_F(PlayerWalletTest, TextWithIcon) {
    PlayerWallet& wallet = MakeWallet();
    wallet.SetIncomeMultiplier(1.5f);
    struct IntCase {
        int value;
        bool raw;
        IconPlacement placement;
        bool kilo;
        const char* expected;
    };
    // Raw values are multiplied before they are formatted: 7 becomes 10.5 and prints as 10, while
    // 1000 becomes 1500 and prints as 1.5k. A placement outside the enum gives the bare number,
    // with no icon and no space.
    const IntCase intCases[] = {
        {1500, false, IconPlacement::After, true, "1.5k <sprite=0>"},
        {1500, false, IconPlacement::Before, false, "<sprite=0> 1500"},
        {7, true, IconPlacement::After, false, "10 <sprite=0>"},  // 10.5 floored
        {1000, true, IconPlacement::After, true, "1.5k <sprite=0>"},
        {12, false, static_cast<IconPlacement>(5), false, "12"},
    };
    for (const IntCase& c : intCases)
        EXPECT_EQ(wallet.CreateTextWithIcon(c.value, c.raw, c.placement, c.kilo), c.expected) << c.value;

    struct FloatCase {
        float value;
        bool raw;
        IconPlacement placement;
        const char* expected;
    };
    // The float version adds a plus sign and keeps one decimal. 0.25 is an exact tie in binary and
    // must go up to 0.3, where formatting that rounds ties to even would print 0.2.
    const FloatCase floatCases[] = {
        {12.f, true, IconPlacement::After, "+18.0 <sprite=0>"},
        {12.f, false, IconPlacement::Before, "<sprite=0> +12.0"},
        {0.25f, false, IconPlacement::After, "+0.3 <sprite=0>"},
        {2.f, false, static_cast<IconPlacement>(-1), "+2.0"},
    };
    for (const FloatCase& c : floatCases)
        EXPECT_EQ(wallet.CreateTextWithIcon(c.value, c.raw, c.placement), c.expected) << c.value;

    // The third constructor argument picks the sprite number in the text.
    PlayerWallet other("Other", 0, 3, false);
    EXPECT_EQ(other.CreateTextWithIcon(5, false, IconPlacement::After, false), "5 <sprite=3>");
}

}  // namespace
