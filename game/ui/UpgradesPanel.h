#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UpgradeItemWidget.h"

class UpgradesController;

// A row of upgrade widgets, one per enabled item shown on this screen (the menu lists the items
// marked for the start, the finish screen those for the end); buys a level when one is pressed
// and keeps every button pressable only while its item can be bought.
class UpgradesPanel final : public engine::Component {
public:
    engine::Handle<engine::RectTransform> itemsContainer;
    engine::TemplateRef upgradeItemWidgetTemplate{"ui/widgets/UpgradeItemWidget"};

    template <class V>
    void Reflect(V& v) {
        v("itemsContainer", itemsContainer);
        v("upgradeItemWidgetTemplate", upgradeItemWidgetTemplate);
    }

    bool IsInitialized() const { return isInitialized_; }
    bool ShowsDisplayOrderStartItems() const { return showsDisplayOrderStartItems_; }
    ::UpgradesController* UpgradesController() const { return upgradesController_.Get(); }
    const std::vector<engine::Handle<UpgradeItemWidget>>& UpgradeItemWidgets() const {
        return upgradeItemWidgets_;
    }

    void Initialize(::UpgradesController& upgradesController, bool showDisplayOrderStartItems);
    void Show();
    void RefreshWidgetsActivity();
    void UpgradeButton_OnClick(UpgradeItemWidget* sender);

private:
    void CreateUpgradeButtons();

    engine::Handle<::UpgradesController> upgradesController_;
    std::vector<engine::Handle<UpgradeItemWidget>> upgradeItemWidgets_;
    bool showsDisplayOrderStartItems_ = true;
    bool isInitialized_ = false;
};
