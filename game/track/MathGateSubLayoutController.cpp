/*
 * Turns three facts about a lane into the one layout object to show. LayoutFor is a pure table,
 * Show applies its result to whichever four objects it is given, and ActivateLayout joins the two
 * for the component's own handles.
 */
#include "game/track/MathGateSubLayoutController.h"

#include "engine/core/GameObject.h"

namespace {

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

MathGateSubLayoutController::Visibility MathGateSubLayoutController::LayoutFor(bool hasTitle,
                                                                               bool hideOperation,
                                                                               bool isHidden) {
    // The values follow the field order of Visibility. At most one is true: a title with a hidden
    // operation gives onlyTitle. Without a title, a hidden operation or a hidden lane gives none,
    // so all four objects go off.
    return {!hasTitle && !hideOperation && !isHidden, hasTitle && !hideOperation && !isHidden,
            hasTitle && hideOperation && !isHidden, hasTitle && isHidden};
}

void MathGateSubLayoutController::Show(const Visibility& shown,
                                       const engine::Handle<engine::GameObject>& simple,
                                       const engine::Handle<engine::GameObject>& title,
                                       const engine::Handle<engine::GameObject>& onlyTitle,
                                       const engine::Handle<engine::GameObject>& hidden) {
    SetActive(simple, shown.simple);
    SetActive(title, shown.title);
    SetActive(onlyTitle, shown.onlyTitle);
    SetActive(hidden, shown.hidden);
}

void MathGateSubLayoutController::ActivateLayout(bool hasTitle, bool hideOperation, bool isHidden) {
    Show(LayoutFor(hasTitle, hideOperation, isHidden), simpleLayout, titleLayout, onlyTitleLayout,
         hiddenLayout);
}

// Leaves hiddenLayout in whatever state it had.
void MathGateSubLayoutController::Deactivate() {
    SetActive(simpleLayout, false);
    SetActive(titleLayout, false);
    SetActive(onlyTitleLayout, false);
}
