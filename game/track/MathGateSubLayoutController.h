#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Switches a lane's four layout variants: plain operation, operation under a title, title alone,
// and the hidden panel.
class MathGateSubLayoutController final : public engine::Component {
public:
    engine::Handle<engine::GameObject> simpleLayout;
    engine::Handle<engine::GameObject> titleLayout;
    engine::Handle<engine::GameObject> onlyTitleLayout;
    engine::Handle<engine::GameObject> hiddenLayout;

    template <class V>
    void Reflect(V& v) {
        v("simpleLayout", simpleLayout);
        v("titleLayout", titleLayout);
        v("onlyTitleLayout", onlyTitleLayout);
        v("hiddenLayout", hiddenLayout);
    }

    struct Visibility {
        bool simple, title, onlyTitle, hidden;
    };
    // Which variant shows for a lane with or without a title, with its operation hidden or not,
    // and while the lane itself is hidden.
    static Visibility LayoutFor(bool hasTitle, bool hideOperation, bool isHidden);
    // Shows the four objects as told; missing ones are skipped. Lanes hold their own four objects.
    static void Show(const Visibility& shown, const engine::Handle<engine::GameObject>& simple,
                     const engine::Handle<engine::GameObject>& title,
                     const engine::Handle<engine::GameObject>& onlyTitle,
                     const engine::Handle<engine::GameObject>& hidden);

    void ActivateLayout(bool hasTitle, bool hideOperation, bool isHidden);
    void Deactivate();
};
