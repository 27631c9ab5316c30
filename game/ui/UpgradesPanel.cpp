/*
 * Builds a row of upgrade widgets for one screen and sells levels through them. Initialize must
 * come first: it stores the controller, creates the widgets hidden and follows the wallet, after
 * which Show reveals them. A press reaches UpgradeButton_OnClick, which asks the controller to
 * upgrade and then redraws. Whether a button is pressable is decided by the controller in
 * RefreshWidgetsActivity.
 */
#include "game/ui/UpgradesPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "game/economy/PlayerWallet.h"
#include "game/economy/UpgradesController.h"
#include "game/support/AudioManager.h"

void UpgradesPanel::Initialize(::UpgradesController& upgradesController, bool showDisplayOrderStartItems) {
    // Only the first call counts; a later one with another controller or display order is ignored.
    if (isInitialized_) return;
    upgradesController_ = &upgradesController;
    // Both fields must be set before CreateUpgradeButtons, which reads them to pick the items.
    showsDisplayOrderStartItems_ = showDisplayOrderStartItems;
    CreateUpgradeButtons();
    if (PlayerWallet* wallet = upgradesController.Wallet())
        wallet->OnCurrencyChanged.Subscribe(
            this, [this](PlayerWallet&, const TransactionData&) { RefreshWidgetsActivity(); });
    else
        engine::LogError("\"", gameObject().Path(),
                         "\": the upgrades have no wallet; the buttons never follow the money");
    isInitialized_ = true;
}

void UpgradesPanel::CreateUpgradeButtons() {
    upgradeItemWidgets_.clear();
    engine::RectTransform* container = itemsContainer.Get();
    if (!container) {
        engine::LogError("\"", gameObject().Path(),
                         "\": the upgrades panel has no items container; it stays empty");
        return;
    }
    // Clears whatever the container already holds, so that the row shows only the widgets made
    // below.
    for (engine::Transform* child : container->transform().Children()) scene().Destroy(&child->gameObject());
    const UpgradeItemBase::DisplayOrder shown = showsDisplayOrderStartItems_
                                                    ? UpgradeItemBase::DisplayOrder::OnStart
                                                    : UpgradeItemBase::DisplayOrder::OnEnd;
    for (const auto& item : upgradesController_->AllUpgradeItems()) {
        if (!item->Enabled || item->Display != shown) continue;
        engine::GameObject* created = engine::TemplateLibrary::Default().Instantiate(
            upgradeItemWidgetTemplate, scene(), &container->transform());
        UpgradeItemWidget* widget = created ? created->GetComponent<UpgradeItemWidget>() : nullptr;
        if (!widget) {
            engine::LogError("\"", gameObject().Path(), "\": the widget template \"",
                             upgradeItemWidgetTemplate.name, "\" gave no UpgradeItemWidget; \"", item->Key(),
                             "\" cannot be bought here");
            // An instance without the widget component is removed at once, so it leaves no stray
            // object in the row; the other items still get theirs.
            if (created) scene().DestroyImmediate(created);
            continue;
        }
        widget->OnClick.Subscribe(this, &UpgradesPanel::UpgradeButton_OnClick);
        widget->Initialize(*item);
        // Hidden until Show, so the owning screen chooses when the row appears.
        widget->Hide();
        upgradeItemWidgets_.emplace_back(widget);
    }
}

void UpgradesPanel::Show() {
    for (const auto& widget : upgradeItemWidgets_)
        if (widget) widget->Show();
}

void UpgradesPanel::RefreshWidgetsActivity() {
    const ::UpgradesController* upgrades = upgradesController_.Get();
    if (!upgrades) return;
    // Covers the whole row, because a change of money can affect what is affordable for other
    // items too.
    for (const auto& widget : upgradeItemWidgets_)
        if (widget && widget->UpgradeItem())
            widget->SetActive(upgrades->CanLevelUpUpgradeItem(*widget->UpgradeItem()));
}

void UpgradesPanel::UpgradeButton_OnClick(UpgradeItemWidget* sender) {
    AudioManager::PlaySound(SoundID::Button);
    ::UpgradesController* upgrades = upgradesController_.Get();
    if (!upgrades || !sender || !sender->UpgradeItem()) return;
    // A refused purchase leaves the widget as it was. After a successful one the pressed widget
    // shows its new level and price, and the row is checked again.
    if (upgrades->TryUpgradeItem(*sender->UpgradeItem())) {
        sender->UpdateData();
        RefreshWidgetsActivity();
    }
}
