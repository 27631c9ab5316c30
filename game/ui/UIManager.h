#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameState.h"
#include "game/core/GameplayStage.h"
#include "game/flow/GameManager.h"
#include "game/ui/CurrencyHudWidget.h"
#include "game/ui/FinishFailPanel.h"
#include "game/ui/FinishSuccessPanel.h"
#include "game/ui/GameplayPanel.h"
#include "game/ui/LoadingPanel.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/PopupOfferControllerPanel.h"
#include "game/ui/UpgradeYearPanelController.h"

class CameraController;
class PlayerWallet;
struct TransactionData;

// Follows the game state: exactly one screen panel at a time, the level label and the money
// counter over them, panel initialisation once loading ends, and the camera view of the menu.
class UIManager final : public engine::Component {
public:
    engine::Handle<GameManager> gameManager;
    engine::Handle<LoadingPanel> loadingPanel;
    engine::Handle<MenuPanel> menuPanel;
    engine::Handle<GameplayPanel> gameplayPanel;
    engine::Handle<FinishSuccessPanel> finishSuccessPanel;
    engine::Handle<FinishFailPanel> finishFailPanel;
    engine::Handle<PopupOfferControllerPanel> popupOfferControllerPanel;
    engine::Handle<UpgradeYearPanelController> upgradeYearPanelController;
    engine::Handle<engine::RectTransform> levelHUD;
    engine::Handle<engine::Text> levelText;
    engine::Handle<CurrencyHudWidget> currencyHudWidget;

    template <class V>
    void Reflect(V& v) {
        v("gameManager", gameManager);
        v("loadingPanel", loadingPanel);
        v("menuPanel", menuPanel);
        v("gameplayPanel", gameplayPanel);
        v("finishSuccessPanel", finishSuccessPanel);
        v("finishFailPanel", finishFailPanel);
        v("popupOfferControllerPanel", popupOfferControllerPanel);
        v("upgradeYearPanelController", upgradeYearPanelController);
        v("levelHUD", levelHUD);
        v("levelText", levelText);
        v("currencyHudWidget", currencyHudWidget);
    }

    static constexpr const char* LevelTextFormat = "Level {0}";

    CameraController* cameraController() const { return cameraController_.Get(); }
    // Loading, menu, gameplay, finish success, finish fail, year panel; empty entries left out.
    const std::vector<engine::Handle<UIPanel>>& allPanels() const { return allPanels_; }

    void ShowPanel(UIPanel& panel);
    // Hides the shown panels, or every panel when forced.
    void HideAllPanels(bool forceHide);
    void OnMenuState();
    void SetCamera();

    void GameManager_OnGameStateChanged(GameState oldGameState, GameState newGameState);
    void GameplayController_OnGameplayStateChanged(GameplayStage newStage);
    void LoadingPanel_OnLoadingFinished();
    void MainWallet_OnCurrencyChanged(PlayerWallet& wallet, const TransactionData& data);
    void CurrencyHudWidget_OnCurrencyParticleMovementFinished();

protected:
    void Awake() override;

private:
    bool YearPanelFollowsRun() const;
    // Before the first preparation, so the offers of the first level find their panels.
    void InitializePopupOfferPanel(::GameManager& manager);

    engine::Handle<CameraController> cameraController_;
    std::vector<engine::Handle<UIPanel>> allPanels_;
    // The wallet is made after loading; a second loading replaces this one.
    engine::Subscription walletSubscription_;
};
