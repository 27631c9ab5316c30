#pragma once
#include "engine/core/Event.h"
#include "game/marketing/DummyAdPanelBase.h"

namespace TavikGames::Marketing {

// The dummy platform's full-screen ad between levels; closable once its countdown has run out.
class InterstitialDummyPanel final : public DummyAdPanelBase {
public:
    template <class V>
    void Reflect(V& v) {
        DummyAdPanelBase::Reflect(v);
    }

    // Ignored while shown.
    void ShowPanel();
    void CloseButtonClicked() override;

    engine::Event<> OnShown;
    engine::Event<> OnClosed;

protected:
    engine::Button* CountdownButton() const override { return closeButton.Get(); }
};

}  // namespace TavikGames::Marketing
