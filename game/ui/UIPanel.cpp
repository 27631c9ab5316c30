/*
 * Keeps a panel's shown flag, its canvas group and its events in step. ShowPanel and HidePanel set
 * the flag first, then update the popup stack, run the subclass hook and raise the event last.
 * Listeners therefore see a panel that has finished changing.
 */
#include "game/ui/UIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/GameManager.h"
#include "game/ui/PopupStack.h"

engine::CanvasGroup& UIPanel::CanvasGroup() {
    if (!_canvasGroup) {
        engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
        if (!group) {
            engine::LogWarning("\"", gameObject().Path(), "\": the panel has no canvas group; one is added");
            group = gameObject().AddComponent<engine::CanvasGroup>();
        }
        _canvasGroup = group;
    }
    return *_canvasGroup;
}

void UIPanel::Initialize(::GameManager& gameManager) {
    gameManager_ = &gameManager;
    isInitialized_ = true;
    OnInitialize();
}

void UIPanel::ShowPanel() {
    isShown_ = true;
    if (IsPopup()) scene().System<PopupStack>().Opened(*this);
    OnShowPanel();
    OnPanelShown.Raise();
}

void UIPanel::HidePanel() {
    isShown_ = false;
    // Hiding only looks for an existing stack and carries on when there is none.
    if (PopupStack* popups = IsPopup() ? scene().FindSystem<PopupStack>() : nullptr) popups->Closed(*this);
    OnHidePanel();
    OnPanelHidden.Raise();
}

// An override that does not call this base version must make the group visible and interactive
// itself.
void UIPanel::OnShowPanel() {
    SetGroup(1.f, true);
}

void UIPanel::OnHidePanel() {
    SetGroup(0.f, false);
}

void UIPanel::SetGroup(float alpha, bool interactive) {
    engine::CanvasGroup& group = CanvasGroup();
    group.alpha = alpha;
    group.interactable = interactive;
    group.blocksRaycasts = interactive;
}

// Drops all subscribers, so none is called through a destroyed panel.
void UIPanel::OnDestroy() {
    OnPanelShown.Clear();
    OnPanelHidden.Clear();
}
