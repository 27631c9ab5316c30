#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// One stat of an offer's comparison: the value now and the value offered, the offered one
// coloured when it is higher.
class PopupStatInfoLine final : public engine::Component {
public:
    engine::Handle<engine::Text> previousValueText;
    engine::Handle<engine::Text> nextValueText;
    engine::Color sameValueColor = engine::Color::White();
    engine::Color higherValueColor{0.26f, 0.77f, 0.39f, 1.f};

    template <class V>
    void Reflect(V& v) {
        v("previousValueText", previousValueText);
        v("nextValueText", nextValueText);
        v("sameValueColor", sameValueColor);
        v("higherValueColor", higherValueColor);
    }

    bool IsInitialized() const { return isInitialized_; }
    void Initialize() { isInitialized_ = true; }
    // A previous value that is empty reads "0", and anything offered beats it.
    void SetValues(bool isHidden, bool isPreviousEmpty, float previousRealValue, float nextRealValue);

private:
    bool isInitialized_ = false;
};
