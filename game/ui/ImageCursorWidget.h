#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"

// A drawn hand in place of the system pointer, for screen recordings: open while the button is up,
// closed and tinted while it is held, with a ring that bursts on each press. Shown only while the
// configuration's EnableCursorImage is set.
class ImageCursorWidget final : public engine::Component {
public:
    engine::Handle<engine::Image> cursorImageOpen;
    engine::Handle<engine::Image> cursorImageClosed;
    engine::Handle<engine::Image> clickImage;
    float clickScale = 0.85f;
    engine::Color clickColor = engine::Color::White();

    template <class V>
    void Reflect(V& v) {
        v("cursorImageOpen", cursorImageOpen);
        v("cursorImageClosed", cursorImageClosed);
        v("clickImage", clickImage);
        v("clickScale", clickScale);
        v("clickColor", clickColor);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // The pointer as a local point of the open hand's parent; (0, 0), reported, when it has none.
    engine::Vec2 PointerLocalPoint();
    void PlayClick();

    engine::Sequence _clickImageSequence;
    bool pointerPlacementFailed_ = false;
};
