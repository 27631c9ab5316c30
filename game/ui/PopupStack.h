#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneSystem.h"

class UIPanel;

// The popups shown over the screens, the newest on top: back and Escape close the topmost first.
// A panel joins by answering IsPopup(); UIPanel keeps the stack up to date as it shows and hides.
class PopupStack final : public engine::SceneSystem {
public:
    using SceneSystem::SceneSystem;

    // Shown again while open moves it to the top.
    void Opened(UIPanel& popup);
    void Closed(UIPanel& popup);
    // The newest popup still shown; null when none is.
    UIPanel* Topmost();

private:
    std::vector<engine::Handle<UIPanel>> open_;
};
