/*
 * Keeps the open popups in a vector ordered by last opening, so the back element is the newest.
 */
#include "game/ui/PopupStack.h"

#include <algorithm>

#include "game/ui/UIPanel.h"

void PopupStack::Opened(UIPanel& popup) {
    // Dropping the old entry first keeps popups unique: opening A, B, A leaves B, A.
    Closed(popup);
    open_.emplace_back(&popup);
}

void PopupStack::Closed(UIPanel& popup) {
    std::erase_if(open_, [&popup](const engine::Handle<UIPanel>& open) { return open.Get() == &popup; });
}

UIPanel* PopupStack::Topmost() {
    // A destroyed popup never said it closed.
    std::erase_if(open_, [](const engine::Handle<UIPanel>& open) { return !open; });
    return open_.empty() ? nullptr : open_.back().Get();
}
