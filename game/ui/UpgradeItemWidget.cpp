/*
 * Ties one upgrade item to the texts, images and button that show it. Initialize stores the item,
 * paints the widget from it and subscribes to the button; a press is then passed on through
 * OnClick, and buying is left to whoever listens. UpdateData reads level and price again, so it
 * has to be called after the item changes. Whether the button is pressable (SetActive) and whether
 * the widget is visible (Show, Hide) are set separately.
 */
#include "game/ui/UpgradeItemWidget.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/economy/UpgradeItemBase.h"
#include "game/marketing/AnalyticsManager.h"
#include "game/marketing/MarketingManager.h"
#include "game/support/AudioManager.h"
#include "game/support/ColorUtilities.h"
#include "game/support/GenericUtilities.h"

namespace mk = TavikGames::Marketing;

engine::Button* UpgradeItemWidget::Button() {
    if (!_button) _button = GetComponent<engine::Button>();
    return _button.Get();
}

void UpgradeItemWidget::Initialize(::UpgradeItemBase& upgradeItem) {
    // Stored first, because GetInnerContentImageColor and UpdateData below read it and fall back
    // to white or do nothing without it.
    upgradeItem_ = &upgradeItem;
    if (titleText) titleText->SetText(upgradeItem.DisplayName);
    if (innerContentImage) innerContentImage->color = GetInnerContentImageColor();
    if (upgradeLevelImage) upgradeLevelImage->color = upgradeItem.BackgroundSecondaryColor;
    if (backgroundImage)
        backgroundImage->SetColors(upgradeItem.BackgroundPrimaryColor, upgradeItem.BackgroundSecondaryColor);
    if (engine::Image* icon = iconImage.Get()) {
        const engine::Sprite* sprite =
            upgradeItem.Icon.empty() ? nullptr : engine::SpriteLibrary::Find(upgradeItem.Icon);
        // An empty icon name is allowed and just hides the icon; a name that finds no sprite is
        // logged as well.
        if (!sprite && !upgradeItem.Icon.empty())
            engine::LogError("\"", gameObject().Path(), "\": no sprite \"", upgradeItem.Icon,
                             "\" for the upgrade \"", upgradeItem.Key(), "\"; it shows no icon");
        if (sprite) icon->sprite = *sprite;
        icon->gameObject().SetActive(sprite != nullptr);
    }
    if (engine::Button* button = Button())
        clickSubscription_ = button->onClick.Subscribe([this] { ButtonClicked(); });
    else
        engine::LogError("\"", gameObject().Path(),
                         "\": the upgrade widget has no button; it cannot be bought");
    // Pressable by default; the panel's RefreshWidgetsActivity later narrows this to what can be
    // bought.
    SetActive(true);
    UpdateData();
    isInitialized_ = true;
}

engine::Color UpgradeItemWidget::GetInnerContentImageColor() const {
    if (!upgradeItem_) return engine::Color::White();
    const engine::Color& primary = upgradeItem_->BackgroundPrimaryColor;
    const engine::Vec4 hsv = ColorUtilities::RGBToHSV(primary);
    // Hue and alpha are kept, saturation is cut to 7% and brightness is raised to full: a
    // saturation of 0.8 becomes 0.056.
    return ColorUtilities::HSVToRGB(engine::Vec3(hsv.x, hsv.y * SaturationMultiplyFactor, 1.f), primary.a);
}

void UpgradeItemWidget::UpdateData() {
    if (!upgradeItem_) return;
    if (levelText)
        levelText->SetText(
            engine::FormatIndexed(LevelTextFormat, {engine::ToString(upgradeItem_->ReadableLevelIndex())}));
    if (priceText)
        priceText->SetText(GenericUtilities::KiloFormatNumber(upgradeItem_->Price()) + " <sprite=0>");
}

void UpgradeItemWidget::SetActive(bool isActive) {
    if (engine::Button* button = Button()) button->interactable = isActive;
}

void UpgradeItemWidget::ButtonClicked() {
    // Listeners run before the sound and the analytics call, so a purchase made by one of them is
    // already done by then.
    OnClick.Raise(this);
    AudioManager::PlaySound(SoundID::Button);
    if (mk::AnalyticsManager* analytics = mk::MarketingManager::Analytics(); analytics && upgradeItem_)
        analytics->ButtonTapped("Upgrade_" + upgradeItem_->SavePrefKey());
}

void UpgradeItemWidget::Show() {
    SetShown(true);
}

void UpgradeItemWidget::Hide() {
    SetShown(false);
}

// The object itself is not deactivated: it turns transparent, lets touches through and drops out
// of the layout, so hidden widgets take no room in the row.
void UpgradeItemWidget::SetShown(bool isShown) {
    if (layoutElement) layoutElement->ignoreLayout = !isShown;
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        group->alpha = isShown ? 1.f : 0.f;
        group->blocksRaycasts = isShown;
        group->interactable = isShown;
    }
}

void UpgradeItemWidget::OnDestroy() {
    OnClick.Clear();
}
