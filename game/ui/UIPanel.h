#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
}
class GameManager;

// Base of every screen panel. Showing and hiding are instant, through the canvas group on the
// panel's own object; subclasses add their work in the On… hooks.
class UIPanel : public engine::Component {
public:
    bool IsInitialized() const { return isInitialized_; }
    bool IsShown() const { return isShown_; }
    // Set by Initialize; null before.
    ::GameManager* GameManager() const { return gameManager_.Get(); }
    // The group on the panel's object, found on first use (added, with a warning, when missing).
    engine::CanvasGroup& CanvasGroup();

    void Initialize(::GameManager& gameManager);
    void ShowPanel();
    void HidePanel();

    // Popups join the scene's PopupStack while shown, so back and Escape close the topmost.
    virtual bool IsPopup() const { return false; }
    // What back and Escape do to a shown popup.
    virtual void CloseFromBack() { HidePanel(); }

    engine::Event<> OnPanelShown;
    engine::Event<> OnPanelHidden;

protected:
    virtual void OnInitialize() {}
    virtual void OnHidePanel();
    virtual void OnShowPanel();
    void OnDestroy() override;

private:
    void SetGroup(float alpha, bool interactive);

    engine::Handle<engine::CanvasGroup> _canvasGroup;
    engine::Handle<::GameManager> gameManager_;
    bool isInitialized_ = false;
    bool isShown_ = false;
};
