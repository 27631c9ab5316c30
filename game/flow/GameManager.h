#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/GameConfigs.h"
#include "game/core/GameState.h"
#include "game/core/Singleton.h"

class AudioManager;
class FadingNotificationCreator;
class GameplayController;
class PlayerWallet;
struct TransactionData;

// Entry point and top-level flow: owns the game state, the live configuration and the main
// wallet, and drives each level through prepare, start, finish, advance or retry.
class GameManager final : public Singleton<GameManager> {
public:
    // The tween pools the game's scene starts with; a level's gates and blocks fit in them.
    static constexpr int TweenCapacity = 500;
    static constexpr int SequenceCapacity = 500;

    engine::Handle<GameplayController> gameplayController;
    engine::Handle<AudioManager> audioManager;
    engine::Handle<FadingNotificationCreator> fadingNotificationCreator;
    // The configuration asset file; at start-up a runtime copy becomes GameConfigs::Instance.
    std::string gameConfigs{GameConfigs::DefaultAssetPath};
    bool disableRemoteConfig = false;
    // Last value given to the shader global; -1 so that the first frame always sets it.
    float _lastBackgroundDesaturation = -1.f;

    template <class V>
    void Reflect(V& v) {
        v("gameplayController", gameplayController);
        v("audioManager", audioManager);
        v("fadingNotificationCreator", fadingNotificationCreator);
        v("gameConfigs", gameConfigs);
        v("disableRemoteConfig", disableRemoteConfig);
    }

    GameManager();
    ~GameManager() override;

    GameState CurrentGameState() const { return currentGameState_; }
    bool IsLoadingFinished() const { return currentGameState_ > GameState::Loading; }
    // Valid from start-up on; null before.
    PlayerWallet* MainWallet() const { return mainWallet_.get(); }

    // Assigns and raises OnGameStateChanged(old, new), also when the state does not change.
    void ChangeCurrentGameState(GameState newGameState);
    // The loading panel is done: remote values, debug console, marketing, gameplay services.
    void InitializeAfterLoading();
    void ApplyRemoteConfig();
    // Builds the level at the stored index and waits in Menu.
    void PrepareGameplay();
    void StartGameplay();
    void GameplayController_OnGameplayFinished(bool success);
    // The finish panels are done: on to the next level.
    void FullyFinishGameplay();
    // Rebuilds the current level.
    void RetryGameplay();
    // Deletes every stored key; objects that read them keep their values until the next start.
    void ResetSaveData();
    // Lets testers open the debug console and shows a badge for logged errors.
    static void EnableDebugConsole();
    void DebugConsole_PanelVisibilityChanged(bool isVisible);
    void MainWallet_OnCurrencyChanged(PlayerWallet& wallet, const TransactionData& transactionData);

    void OnApplicationQuit() override;

    engine::Event<GameState, GameState> OnGameStateChanged;

protected:
    void OnSingletonAwake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void UpdateBackgroundDesaturation();
    bool IsPointerOverUI() const;
    // Reports the level left, unloads it and prepares the one at the (possibly advanced) index.
    void UnloadAndPrepare(bool advanceLevel);

    std::unique_ptr<GameConfigs> runtimeConfigs_;
    std::unique_ptr<PlayerWallet> mainWallet_;
    GameState currentGameState_ = GameState::None;
};
