/*
 * Drives the top-level game state from start-up through loading, menu and run to the finish, then
 * back to the menu with the next or the same level. Start sets up the configuration, the wallet
 * and the event handlers before it enters Loading. InitializeAfterLoading has to run before
 * PrepareGameplay, because it initialises the marketing layer and the gameplay controller that a
 * level needs. Preparing, starting, finishing and unloading a level are each reported to marketing
 * under the index and id current at that moment.
 */
#include "game/flow/GameManager.h"

#include <cmath>
#include <functional>
#include <limits>

#include "engine/app/Display.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/DebugConsole.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/GlobalShaderValues.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIEventSystem.h"
#include "game/core/ConfigAsset.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/economy/PlayerWallet.h"
#include "game/economy/UpgradesController.h"
#include "game/ending/HighScoreTracker.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelManager.h"
#include "game/marketing/AnalyticsManager.h"
#include "game/marketing/GameStatus.h"
#include "game/marketing/MarketingManager.h"
#include "game/marketing/Parameters.h"
#include "game/support/AudioManager.h"
#include "game/support/FadingNotificationCreator.h"
#include "game/support/FeelingsManager.h"
#include "game/support/HapticManager.h"

namespace {

using TavikGames::Marketing::MarketingManager;
using TavikGames::Marketing::Parameters;

constexpr int TargetFrameRate = 60;

// Built at the first call instead of during static initialisation, and only once.
const engine::PropertyId& BackgroundDesaturationId() {
    static const engine::PropertyId id("_BackgroundDesaturation");
    return id;
}

// The level as the marketing layer names it: readable index and the level data's id as text.
int ReadableLevelIndex() {
    // Counts from 1: linear index 4 is reported as 5, and without a level manager the result is 1.
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->LinearLevelIndex() + 1 : 1;
}

std::string LevelUniqueID() {
    LevelManager* levels = LevelManager::Instance();
    const LevelData* data = levels ? levels->CurrentLevelData() : nullptr;
    return data ? engine::ToString(data->ID) : std::string("-1");
}

TavikGames::Marketing::GameStatus* Status() {
    TavikGames::Marketing::GameStatus* status = MarketingManager::GameStatus();
    if (!status)
        engine::LogError(
            "GameManager: the marketing layer is not initialised; a level event is not reported");
    return status;
}

// Stateless and shared by every preparation.
void ReportLevelPrepared() {
    if (auto* status = Status()) status->LevelPrepared(ReadableLevelIndex(), LevelUniqueID(), nullptr);
}
// The gameplay controller calls this between creating the level and creating the player, so the
// report sees the new level's data. It is called even when the level could not be built.
const std::function<void()> PostLevelCreate = &ReportLevelPrepared;

// Toward zero; amounts beyond the 64-bit range saturate.
int64_t TruncateToInt64(float value) {
    // NaN and out-of-range values are caught first because converting them to an integer is
    // undefined behaviour.
    if (std::isnan(value)) return 0;
    // The bound is 2^63, which a float holds exactly, unlike the largest 64-bit integer; hence >=
    // and not >.
    if (value >= 9.2233720368547758e18f) return std::numeric_limits<int64_t>::max();
    if (value <= -9.2233720368547758e18f) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

}  // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::OnSingletonAwake() {
    engine::DebugConsole::Instance().OnPanelVisibilityChanged.Subscribe(
        this, &GameManager::DebugConsole_PanelVisibilityChanged);
}

void GameManager::Start() {
    // An existing configuration is kept, and this object then owns none. The wallet below reads
    // GameConfigs::Instance without a null check, so the configuration has to be in place first.
    if (!GameConfigs::Instance) {
        runtimeConfigs_ = std::make_unique<GameConfigs>(ConfigAsset::Load<GameConfigs>(gameConfigs));
        runtimeConfigs_->Initialize();
    }

    if (audioManager) {
        audioManager->Initialize();
    } else {
        engine::LogError("GameManager: no audio manager is set; the game is silent");
    }
    if (fadingNotificationCreator) {
        fadingNotificationCreator->Initialize();
    } else {
        engine::LogError("GameManager: no fading notification creator is set");
    }

    mainWallet_ = std::make_unique<PlayerWallet>(std::string(PlayerPrefKeys::MainWallet),
                                                 GameConfigs::Instance->StartingMoney, 0, true);
    PlayerWallet::Main = mainWallet_.get();
    // Subscribed after construction, so nothing the constructor does to the balance is reported as
    // a transaction.
    mainWallet_->OnCurrencyChanged.Subscribe(this, &GameManager::MainWallet_OnCurrencyChanged);

    engine::Display::SetTargetFrameRate(TargetFrameRate);
    engine::Tweens::SetCapacity(TweenCapacity, SequenceCapacity, &scene());
    engine::Input::SetMultiTouchEnabled(false);
    engine::Display::SetNeverSleep(true);

    // One controller serves all levels, so this subscription is made once here and not at each
    // preparation.
    if (gameplayController) {
        gameplayController->OnGameplayFinished.Subscribe(this,
                                                         &GameManager::GameplayController_OnGameplayFinished);
    } else {
        engine::LogError("GameManager: no gameplay controller is set; levels cannot be played");
    }

    // Comes last so that listeners reacting to Loading find the wallet and the configuration
    // ready.
    ChangeCurrentGameState(GameState::Loading);
}

void GameManager::OnDestroy() {
    // Both globals are cleared only if they still point at this object's own instances, so a
    // replacement set by someone else stays registered. It happens before the owning pointers free
    // their objects, which would otherwise leave the globals dangling.
    if (runtimeConfigs_ && GameConfigs::Instance == runtimeConfigs_.get()) GameConfigs::Instance = nullptr;
    if (mainWallet_ && PlayerWallet::Main == mainWallet_.get()) PlayerWallet::Main = nullptr;
}

void GameManager::ChangeCurrentGameState(GameState newGameState) {
    const GameState oldGameState = currentGameState_;
    // Stored before the event is raised, so a listener that asks for the current state gets the
    // new one.
    currentGameState_ = newGameState;
    OnGameStateChanged.Raise(oldGameState, newGameState);
}

void GameManager::InitializeAfterLoading() {
    // Remote values come first because they may change the debug console switch tested next and
    // the settings the gameplay services read while initialising. Values that are already applied
    // are not applied again.
    if (!disableRemoteConfig && GameConfigs::Instance && !GameConfigs::Instance->IsRemoteConfigApplied())
        ApplyRemoteConfig();
    if (GameConfigs::Instance && GameConfigs::Instance->EnableDebugConsole) EnableDebugConsole();
    MarketingManager::Initialize();
    if (gameplayController && mainWallet_) gameplayController->Initialize(*mainWallet_);
}

void GameManager::EnableDebugConsole() {
    engine::DebugConsole& console = engine::DebugConsole::Instance();
    console.SetEnabled(true);
    console.SetTriggerEnabled(true);
    console.SetErrorNotificationsEnabled(true);
}

void GameManager::ApplyRemoteConfig() {
    if (GameConfigs::Instance) GameConfigs::Instance->ApplyRemoteConfig();
    if (UpgradesController* upgrades =
            gameplayController ? gameplayController->upgradesController.Get() : nullptr)
        upgrades->ApplyRemoteConfig();
    if (audioManager) audioManager->ApplyRemoteConfigs();
}

void GameManager::PrepareGameplay() {
    LevelManager* levels = LevelManager::Instance();
    if (!gameplayController || !levels) {
        engine::LogError("GameManager: no gameplay controller or level manager; no level is prepared");
        return;
    }
    gameplayController->PrepareGameplay(levels->LinearLevelIndex(), PostLevelCreate);
    // Menu is entered only after the level is built, since LateUpdate starts a run on the first
    // press it sees in that state. The early return above leaves the state unchanged.
    ChangeCurrentGameState(GameState::Menu);
}

void GameManager::StartGameplay() {
    if (auto* status = Status()) status->LevelStarted(ReadableLevelIndex(), LevelUniqueID(), nullptr);
    if (gameplayController) gameplayController->StartGameplay();
    AudioManager::PlaySound(SoundID::Button);
    ChangeCurrentGameState(GameState::Gameplay);
}

void GameManager::GameplayController_OnGameplayFinished(bool success) {
    int depthIndex = -1;
    if (gameplayController && gameplayController->highScoreTracker) {
        // This is the tracker's record, not necessarily the depth of this run: after a death the
        // controller has already offered the run's depth to the tracker, and after a completed
        // level it has cleared the score. Without a tracker -1 is reported.
        depthIndex = gameplayController->highScoreTracker->PreEndingHighscoreDepthIndex();
    } else {
        engine::LogError("GameManager: no high-score tracker; the level end is reported without its depth");
    }
    Parameters parameters = Parameters::New();
    parameters.Set("PreEndingBlockReadableIndex", depthIndex);
    if (auto* status = Status())
        status->LevelFinished(ReadableLevelIndex(), LevelUniqueID(), success, &parameters);
    // Both ends of a run lead through the finish panels to the next level.
    ChangeCurrentGameState(GameState::FinishSuccess);
    // Both ends lead to the success screen, so both sound and feel like one.
    FeelingsManager::Reaction(SoundID::Success, engine::HapticPreset::Success, true);
}

void GameManager::FullyFinishGameplay() {
    UnloadAndPrepare(true);
}

void GameManager::RetryGameplay() {
    UnloadAndPrepare(false);
}

void GameManager::UnloadAndPrepare(bool advanceLevel) {
    // Reported before the index moves, so the event names the level being left. Advancing from
    // index 4 reports level 5 as unloaded and then level 6 as prepared; a retry reports level 5
    // both times.
    if (auto* status = Status()) status->LevelUnloaded(ReadableLevelIndex(), LevelUniqueID(), nullptr);
    if (advanceLevel) {
        if (LevelManager* levels = LevelManager::Instance())
            levels->SetLinearLevelIndex(levels->LinearLevelIndex() + 1);
    }
    // The old level and its player have to go before PrepareGameplay builds new ones.
    if (gameplayController) gameplayController->UnloadGameplay();
    // Between levels is the calm moment to make the save's queued writes durable.
    engine::Prefs::Checkpoint();
    PrepareGameplay();
}

void GameManager::ResetSaveData() {
    engine::Prefs::DeleteAll();
    if (LevelManager* levels = LevelManager::Instance()) levels->HardRestart();
}

void GameManager::DebugConsole_PanelVisibilityChanged(bool isVisible) {
    // Opening the console freezes scaled time. Closing it sets the scale to 1, whatever it was
    // before.
    engine::Time::SetTimeScale(isVisible ? 0.f : 1.f);
}

void GameManager::MainWallet_OnCurrencyChanged(PlayerWallet&, const TransactionData& transactionData) {
    // A transaction without a source ID is left out of the analytics without an error.
    if (transactionData.SourceID.empty()) return;
    auto* analytics = MarketingManager::Analytics();
    if (!analytics) {
        engine::LogError("GameManager: no analytics manager; transaction from \"", transactionData.SourceID,
                         "\" is not reported");
        return;
    }
    // Fractions are cut, not rounded: 12.9 becomes 12 and -12.9 becomes -12.
    analytics->Transaction("money", TruncateToInt64(transactionData.ChangeAmount),
                           TruncateToInt64(transactionData.FinalAmount), transactionData.SourceID);
}

void GameManager::LateUpdate() {
    UpdateBackgroundDesaturation();
    // A press on a menu button must not start the run as well. StartGameplay leaves Menu at once,
    // so later presses no longer get here.
    if (currentGameState_ == GameState::Menu && engine::Input::GetPointerDown() && !IsPointerOverUI())
        StartGameplay();
}

void GameManager::UpdateBackgroundDesaturation() {
    const GameConfigs* configs = GameConfigs::Instance;
    // Compared each frame, so a value changed at run time reaches the shaders by the next frame,
    // while an unchanged one costs no write.
    if (!configs || engine::math::Approximately(configs->BackgroundDesaturation, _lastBackgroundDesaturation))
        return;
    engine::GlobalShaderValues::SetFloat(BackgroundDesaturationId(), configs->BackgroundDesaturation);
    _lastBackgroundDesaturation = configs->BackgroundDesaturation;
}

bool GameManager::IsPointerOverUI() const {
    const auto* ui = scene().FindSystem<engine::UIEventSystem>();
    if (!ui) return false;
    // The default pointer is asked first, then the first touch by its finger id. One touch is
    // enough because Start turns multi-touch off.
    if (ui->IsPointerOverUI()) return true;
    return engine::Input::TouchCount() > 0 && ui->IsPointerOverUI(engine::Input::GetTouch(0).fingerId);
}

void GameManager::OnApplicationQuit() {
    // The shader global is not part of this object, so it is set back by hand.
    engine::GlobalShaderValues::SetFloat(BackgroundDesaturationId(), 0.f);
}
