#pragma once
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/ui/PressScaleFeedback.h"

// A toggle that shows its state by the picture of its image (the selected sprite when on, its own
// when off, the disabled sprite while it cannot be used) and shrinks while pressed.
class ImageToggle : public engine::Toggle {
public:
    const engine::Sprite& OriginalGraphicSprite() const { return _originalGraphicSprite; }

    void OnPointerClick(const engine::PointerEventData& data) override;

protected:
    void Awake() override;
    void Update() override;
    void DoStateTransition(engine::SelectionState state, bool instant) override;

private:
    void Show(const engine::Sprite& sprite) const;

    engine::Sprite _originalGraphicSprite;
    PressScaleFeedback feedback_;
};
