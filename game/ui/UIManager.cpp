/*
 * Connects game events to the screen panels, the menu camera and the money counter. Awake collects
 * the panels, subscribes to the game manager, the gameplay controller and the widgets, and hides
 * everything. From then on the game state picks the panel, while the gameplay stage only shows or
 * hides the year panel. The end of loading initialises the panels, prepares the gameplay and then
 * starts listening to the wallet.
 */
#include "game/ui/UIManager.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfigs.h"
#include "game/economy/PlayerWallet.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelManager.h"
#include "game/runner/CameraController.h"
#include "game/support/HapticManager.h"

void UIManager::Awake() {
    allPanels_.clear();
    const engine::Handle<UIPanel> listed[] = {loadingPanel,    menuPanel,
                                              gameplayPanel,   finishSuccessPanel,
                                              finishFailPanel, upgradeYearPanelController};
    for (const auto& panel : listed)
        if (panel) allPanels_.push_back(panel);
    // Unset panels are skipped, not fatal: with one of the six missing, five are stored and the
    // message reports 1.
    if (allPanels_.size() != std::size(listed))
        engine::LogError("\"", gameObject().Path(), "\": ", std::size(listed) - allPanels_.size(),
                         " screen panel(s) are not set; those states show nothing");

    if (gameManager)
        gameManager->OnGameStateChanged.Subscribe(this, &UIManager::GameManager_OnGameStateChanged);
    else
        engine::LogError("\"", gameObject().Path(), "\": no game manager is set; the screens never change");
    if (loadingPanel)
        loadingPanel->OnLoadingFinished.Subscribe(this, &UIManager::LoadingPanel_OnLoadingFinished);
    GameplayController* gameplay = gameManager ? gameManager->gameplayController.Get() : nullptr;
    if (gameplay) {
        gameplay->OnGameplayStageChanged.Subscribe(this,
                                                   &UIManager::GameplayController_OnGameplayStateChanged);
        // SetCamera depends on this handle; without a gameplay controller it stays null and the
        // camera view is left alone.
        cameraController_ = gameplay->cameraController;
    }
    if (currencyHudWidget)
        currencyHudWidget->OnCurrencyParticleMovementFinished.Subscribe(
            this, &UIManager::CurrencyHudWidget_OnCurrencyParticleMovementFinished);

    // Forced because the panels' shown flags start out false: an unforced pass would skip them and
    // leave their canvas groups as they were set up.
    HideAllPanels(true);
}

// The target is hidden too if it was already shown, so showing it again raises its hidden event
// before its shown event.
void UIManager::ShowPanel(UIPanel& panel) {
    HideAllPanels(false);
    panel.ShowPanel();
}

// Unforced, it skips panels that are already hidden, so their hide hooks and events do not run
// again.
void UIManager::HideAllPanels(bool forceHide) {
    for (const auto& panel : allPanels_)
        if (panel && (forceHide || panel->IsShown())) panel->HidePanel();
}

// A true result also guarantees that the year panel is set, so callers use it without a check of
// their own.
bool UIManager::YearPanelFollowsRun() const {
    return upgradeYearPanelController && !GameConfigs::Current().EnableMainPlayerFakeGun;
}

void UIManager::GameManager_OnGameStateChanged(GameState, GameState newGameState) {
    // A state whose panel is not set still clears the previous screen.
    auto show = [this](const auto& panel) {
        if (panel) {
            ShowPanel(*panel);
        } else {
            HideAllPanels(false);
        }
    };
    switch (newGameState) {
        case GameState::Loading:
            show(loadingPanel);
            break;
        case GameState::Menu:
            OnMenuState();
            show(menuPanel);
            // Must come after show, which hides every listed panel, the year panel included. Both
            // then stay visible together.
            if (YearPanelFollowsRun()) upgradeYearPanelController->ShowPanel();
            SetCamera();
            break;
        case GameState::Gameplay:
            show(gameplayPanel);
            // The change to this state has just hidden the year panel, so it is shown again here.
            if (YearPanelFollowsRun()) upgradeYearPanelController->ShowPanel();
            break;
        case GameState::FinishSuccess:
            show(finishSuccessPanel);
            break;
        case GameState::FinishFail:
            show(finishFailPanel);
            break;
        default:
            HideAllPanels(false);
            break;
    }
    // Runs for every state, including those that show no panel.
    if (levelHUD) levelHUD->gameObject().SetActive(true);
}

// Works on top of the state's panel: only the year panel changes here, and stages not listed leave
// it as it is.
void UIManager::GameplayController_OnGameplayStateChanged(GameplayStage newStage) {
    switch (newStage) {
        case GameplayStage::Runner:
            if (YearPanelFollowsRun()) upgradeYearPanelController->ShowPanel();
            break;
        case GameplayStage::PreEnding:
        case GameplayStage::MiniGame:
            // Hides the panel whatever YearPanelFollowsRun says, so one shown in some other way
            // goes too.
            if (upgradeYearPanelController) upgradeYearPanelController->HidePanel();
            break;
        default:
            break;
    }
}

void UIManager::OnMenuState() {
    LevelManager* levels = LevelManager::Instance();
    // Without a level manager the label falls back to "Level 1".
    const int readable = levels ? levels->ReadableLinearLevelIndex() : 1;
    if (levelText) levelText->SetText(engine::FormatIndexed(LevelTextFormat, {engine::ToString(readable)}));
    PlayerWallet* wallet = gameManager ? gameManager->MainWallet() : nullptr;
    // Sets the full balance, so the counter is right on each entry to the menu whatever changes it
    // has been told of.
    if (currencyHudWidget && wallet) currencyHudWidget->SetCurrencyAmount(wallet->CurrencyAmount());
}

// Does nothing without a camera or a level manager. Index 0 picks the runner view and any higher
// index the menu view.
void UIManager::SetCamera() {
    CameraController* camera = cameraController_.Get();
    LevelManager* levels = LevelManager::Instance();
    if (!camera || !levels) return;
    // The first level shows the menu from the running camera.
    camera->ApplyView(levels->LinearLevelIndex() > 0 ? CameraController::ViewMode::Menu
                                                     : CameraController::ViewMode::Runner);
    camera->ForceUpdateInstantly();
}

// The order matters. The manager initialises first, because the panels receive it and the wallet
// is made after loading. The panels and the offers come next, so that PrepareGameplay finds them
// ready. The wallet subscription is last: on the first loading, changes made during preparation do
// not reach the counter as separate gains.
void UIManager::LoadingPanel_OnLoadingFinished() {
    ::GameManager* manager = gameManager.Get();
    if (!manager) return;
    manager->InitializeAfterLoading();
    for (const auto& panel : allPanels_)
        if (panel) panel->Initialize(*manager);
    InitializePopupOfferPanel(*manager);
    manager->PrepareGameplay();
    if (PlayerWallet* wallet = manager->MainWallet()) {
        walletSubscription_ = wallet->OnCurrencyChanged.Subscribe(
            [this](PlayerWallet& w, const TransactionData& data) { MainWallet_OnCurrencyChanged(w, data); });
    }
}

// This panel is not in allPanels_, so neither the loop above nor HideAllPanels reaches it. It
// needs the offers controller instead of the game manager.
void UIManager::InitializePopupOfferPanel(::GameManager& manager) {
    PopupOfferControllerPanel* panel = popupOfferControllerPanel.Get();
    GameplayController* gameplay = manager.gameplayController.Get();
    PopupOfferController* offers = gameplay ? gameplay->popupOffersController.Get() : nullptr;
    if (!panel || !offers) {
        engine::LogError("\"", gameObject().Path(),
                         "\": no popup offer panel or controller; offers are never shown");
        return;
    }
    panel->Initialize(*offers);
    panel->gameObject().SetActive(true);
}

// Blast and Text pass the change, while None passes the final total. For a gain of 50 on a balance
// of 200, the first two add 50 and the last sets 250.
void UIManager::MainWallet_OnCurrencyChanged(PlayerWallet&, const TransactionData& data) {
    CurrencyHudWidget* widget = currencyHudWidget.Get();
    if (!widget) return;
    switch (data.CurrencyAnimation) {
        case CurrencyAnimation::Blast:
            if (data.ScreenPosition) {
                widget->AddCurrencyWithAnimation(data.ChangeAmount, *data.ScreenPosition, 1.f, 0);
            } else {
                // No point to burst from: the gain still shows, without coins.
                engine::LogWarning("UIManager: a money blast from \"", data.SourceID,
                                   "\" has no screen position; counted without coins");
                widget->AddCurrencyLightMode(data.ChangeAmount);
            }
            break;
        case CurrencyAnimation::Text:
            widget->AddCurrencyLightMode(data.ChangeAmount);
            break;
        case CurrencyAnimation::None:
            widget->SetCurrencyAmount(data.FinalAmount);
            break;
    }
}

void UIManager::CurrencyHudWidget_OnCurrencyParticleMovementFinished() {
    HapticManager::DoHaptic(engine::HapticPreset::SoftImpact, false);
}
