#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIPanel.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine
class GameplayController;
class GunDataCollection;

// The gun's year progress bar over the menu and the runner stage: the fill, the icons of the
// current and next gun models, a marker riding on the fill's edge, and the dice that fly into
// the bar when a line of them is spread on the track. The UI manager shows and hides it.
class UpgradeYearPanelController final : public UIPanel {
public:
    static constexpr const char* fillTweenID = "YearUpgradeFillTweenID";
    static constexpr const char* fillSequenceId = "YearUpgradeFillSequenceId";
    // The updates waiting out their delay; a prompt update makes them stale.
    static constexpr const char* delayedFillId = "YearUpgradeDelayedFillId";

    engine::Handle<engine::Image> fillImage;
    engine::Handle<engine::Image> nextGunImage;
    engine::Handle<engine::Image> currentGunImage;
    // A child of the fill image, anchored at the edge the fill grows from.
    engine::Handle<engine::RectTransform> fillBarPos;

    template <class V>
    void Reflect(V& v) {
        v("fillImage", fillImage);
        v("nextGunImage", nextGunImage);
        v("currentGunImage", currentGunImage);
        v("fillBarPos", fillBarPos);
    }

    void OnYearUpdated(float target, float current, GunDataCollection* collection, bool isFromDice);
    void GunCollection_OnUpgrade(GunDataCollection* collection, int upgradeLevelIndex, bool inRunner);
    void YearUpgradeFeedbackInLevel(engine::Transform& lineToSpread);
    // Puts the marker on the fill's edge and answers that point in the world.
    engine::Vec3 GetFillImageCurrentPosition();

protected:
    void OnInitialize() override;

private:
    void UpdateFill(float target, float current, GunDataCollection* collection, bool isFromDice);
    void ShowGunIcons(const GunDataCollection& collection, int currentIndex);
    void SetFillAmount(float amount);
    void FlyDiceToBar(engine::Transform& lineToSpread);
    engine::Camera* GameCamera() const;

    engine::Handle<engine::Camera> _canvasCamera;
    engine::Handle<GameplayController> _gameplayController;
    engine::Sequence fillSequence;
};
