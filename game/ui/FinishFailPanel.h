#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/ui/UIPanel.h"

// The failure screen: its retry button prepares the same level again.
class FinishFailPanel final : public UIPanel {
public:
    engine::Handle<engine::Button> retryButton;

    template <class V>
    void Reflect(V& v) {
        v("retryButton", retryButton);
    }

    void RetryButtonClicked();

protected:
    void Awake() override;
};
