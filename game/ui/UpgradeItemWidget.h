#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

class UpgradeItemBase;

// One upgrade in a panel's row: its name, level, price and colours, and a button to buy the next
// level that is pressable only while the panel says it can be bought.
class UpgradeItemWidget final : public engine::Component {
public:
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<engine::LayoutElement> layoutElement;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> levelText;
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::Image> innerContentImage;
    engine::Handle<engine::Image> upgradeLevelImage;
    engine::Handle<engine::Image> backgroundImage;
    engine::Handle<engine::Image> iconImage;

    template <class V>
    void Reflect(V& v) {
        v("canvasGroup", canvasGroup);
        v("layoutElement", layoutElement);
        v("titleText", titleText);
        v("levelText", levelText);
        v("priceText", priceText);
        v("innerContentImage", innerContentImage);
        v("upgradeLevelImage", upgradeLevelImage);
        v("backgroundImage", backgroundImage);
        v("iconImage", iconImage);
    }

    static constexpr float SaturationMultiplyFactor = 0.07f;
    static constexpr const char* LevelTextFormat = "Level {0}";

    bool IsInitialized() const { return isInitialized_; }
    ::UpgradeItemBase* UpgradeItem() const { return upgradeItem_; }
    // The button on the widget's object, found on first use.
    engine::Button* Button();

    void Initialize(::UpgradeItemBase& upgradeItem);
    void UpdateData();
    // Whether the button can be pressed.
    void SetActive(bool isActive);
    void Show();
    void Hide();
    // A very light tint of the item's colour.
    engine::Color GetInnerContentImageColor() const;
    void ButtonClicked();

    engine::Event<UpgradeItemWidget*> OnClick;

protected:
    void OnDestroy() override;

private:
    void SetShown(bool isShown);

    ::UpgradeItemBase* upgradeItem_ = nullptr;
    engine::Handle<engine::Button> _button;
    engine::Subscription clickSubscription_;
    bool isInitialized_ = false;
};
