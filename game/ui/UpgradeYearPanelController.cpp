/*
 * Moves the year bar and swaps the gun icons when the gameplay controller reports progress.
 * OnYearUpdated hands the numbers to UpdateFill, at once or after a delay when they come from
 * dice, and UpdateFill builds a sequence that writes the bar through SetFillAmount, which also
 * moves the marker. Spread dice take a second path: YearUpgradeFeedbackInLevel waits, then
 * FlyDiceToBar sends them to the point GetFillImageCurrentPosition gives. The tween ids link
 * successive updates, since a new one uses them to drop or finish older ones.
 */
#include "game/ui/UpgradeYearPanelController.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/core/GameConfigs.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/player/GunDataCollection.h"
#include "game/player/GunDataCollectionManager.h"
#include "game/player/GunDataVisual.h"
#include "game/runner/CameraController.h"
#include "game/support/TweenUtilities.h"

namespace {

// Matched to the dice flight: FeedbackDelay of 0.5 s plus the 0.5 s jump in FlyDiceToBar makes 1
// s, so when both events come together the bar moves as the dice arrive. Change these times
// together.
constexpr float DiceUpdateDelay = 1.f;
constexpr float FeedbackDelay = 0.5f;
// Dice fly to a point this far in front of the game camera, under the marker.
constexpr float DiceFlightDepth = 5.f;

void ShowIcon(engine::Image* image, const GunData& gun) {
    if (!image) return;
    // When no sprite is found the image keeps the picture it had.
    if (const engine::Sprite* sprite =
            engine::SpriteLibrary::Find(GunDataVisual::IconOf(gun.gunDataVisualTemplate)))
        image->sprite = *sprite;
}

}  // namespace

void UpgradeYearPanelController::OnInitialize() {
    ::GameManager* manager = GameManager();
    GameplayController* gameplay = manager ? manager->gameplayController.Get() : nullptr;
    _gameplayController = gameplay;
    if (gameplay) {
        gameplay->OnYearUpdated.Subscribe(this, &UpgradeYearPanelController::OnYearUpdated);
        gameplay->OnSpreadedDicesToYearPanel.Subscribe(
            this, &UpgradeYearPanelController::YearUpgradeFeedbackInLevel);
        if (GunDataCollectionManager* guns = gameplay->GunCollectionManager())
            guns->OnGunCollectionUpgraded.Subscribe(this,
                                                    &UpgradeYearPanelController::GunCollection_OnUpgrade);
    } else {
        engine::LogError("\"", gameObject().Path(), "\": no gameplay controller; the year bar never moves");
    }
    if (!fillImage)
        engine::LogError("\"", gameObject().Path(), "\": no fill image; the year bar shows nothing");
    // The camera the canvas is seen through; none for an overlay canvas, whose positions are pixels.
    const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    // Kept for FlyDiceToBar, which needs the same camera to turn the marker's position into a
    // screen point.
    _canvasCamera = canvas ? canvas->EventCamera() : nullptr;
    if (GameConfigs::Instance && GameConfigs::Instance->EnableMainPlayerFakeGun) HidePanel();
}

void UpgradeYearPanelController::GunCollection_OnUpgrade(GunDataCollection* collection, int upgradeLevelIndex,
                                                         bool) {
    if (collection) ShowGunIcons(*collection, upgradeLevelIndex);
}

void UpgradeYearPanelController::ShowGunIcons(const GunDataCollection& collection, int currentIndex) {
    // The two icons are neighbours in the collection: index 2 shows guns 2 and 3.
    ShowIcon(currentGunImage.Get(), collection.GetGunData(currentIndex));
    ShowIcon(nextGunImage.Get(), collection.GetGunData(currentIndex + 1));
}

void UpgradeYearPanelController::OnYearUpdated(float target, float current, GunDataCollection* collection,
                                               bool isFromDice) {
    if (!isFromDice) {
        // Newer than any dice update still waiting: those would show old progress over it.
        engine::Tweens::KillById(delayedFillId, false, &scene());
        UpdateFill(target, current, collection, false);
        return;
    }
    // Delayed so that the dice can reach the bar first. The shared id lets a prompt update cancel
    // the wait, and the link ties it to this panel's life.
    engine::Tweens::DelayedCall(
        DiceUpdateDelay,
        [this, target, current, collection] { UpdateFill(target, current, collection, true); }, true,
        &scene())
        .SetId(delayedFillId)
        .SetLink(*this);
}

void UpgradeYearPanelController::UpdateFill(float target, float current, GunDataCollection* collection,
                                            bool isFromDice) {
    // A fill still running is finished before the next is built, so two sequences do not write the
    // bar at the same time.
    engine::Tweens::CompleteById(fillSequenceId, engine::CompleteCallbacks::Own, &scene());
    engine::Image* fill = fillImage.Get();
    // Without a fill image the whole update ends here, so the icons are not changed either.
    if (!fill) return;
    // The tween's getter holds a handle rather than a pointer, so it reads 0 if the image has been
    // destroyed meanwhile.
    const engine::Handle<engine::Image> fillHandle = fill;
    auto fillTo = [this, fillHandle](float end, float duration) {
        return engine::Tweens::To<float>([fillHandle] { return fillHandle ? fillHandle->fillAmount : 0.f; },
                                         [this](float amount) { SetFillAmount(amount); }, end, duration,
                                         &scene());
    };
    // A threshold of zero or less has nothing left to collect.
    const float currentPercent = target > 0.f ? std::clamp(current / target, 0.f, 1.f) : 1.f;

    fillSequence = engine::Tweens::NewSequence(&scene());
    fillSequence.SetId(fillSequenceId).SetLink(*this).SetUpdate(true);
    // Progress of zero is drawn as a bar starting over. From dice, the panel pulses, the bar runs
    // to full in 0.1 s and drops to empty; otherwise it is emptied at once. The 0.3 s step below
    // then follows: with target 40 and current 0 it stays at 0, while current 10 skips this block
    // and goes straight to 0.25.
    if (current <= 0.f) {
        if (isFromDice) {
            engine::Tweens::CompleteById(fillTweenID, engine::CompleteCallbacks::Own, &scene());
            TweenUtilities::DoPositiveFeedback(transform(), 1.2f, 0.4f);
            // The drop to empty sits in this step's completion, so the full bar is seen before the
            // next step begins.
            fillSequence.Append(
                fillTo(1.f, 0.1f).SetId(fillTweenID).OnComplete([this] { SetFillAmount(0.f); }));
        } else {
            SetFillAmount(0.f);
        }
    }
    fillSequence.Append(fillTo(currentPercent, 0.3f).OnUpdate([this] { GetFillImageCurrentPosition(); }));
    // The icons change only once the bar has come to rest. The gun index is read at that moment,
    // as the sum of the collection's two level indices, and the final amount is written once more
    // so that the bar ends exactly on currentPercent.
    fillSequence.OnComplete([this, collection, currentPercent] {
        if (collection)
            ShowGunIcons(*collection,
                         collection->UpgradeLevelIndex() + collection->UpgradeLevelIndexInLevel());
        SetFillAmount(currentPercent);
    });
    fillSequence.Play();
}

// Writes to the bar go through here so that the marker keeps up with the fill; setting fillAmount
// directly would leave it behind.
void UpgradeYearPanelController::SetFillAmount(float amount) {
    if (engine::Image* fill = fillImage.Get()) fill->fillAmount = amount;
    GetFillImageCurrentPosition();
}

// Works out the edge twice, in two frames: as an offset from the marker's anchor, and as a point
// in the fill's own rectangle that is then turned into a world position. Without an image or a
// rectangle it answers the nearest transform's position and leaves the marker alone.
engine::Vec3 UpgradeYearPanelController::GetFillImageCurrentPosition() {
    engine::Image* fill = fillImage.Get();
    if (!fill) return transform().Position();
    const auto* rect = fill->GetComponent<engine::RectTransform>();
    if (!rect) return fill->transform().Position();
    const engine::Rect area = rect->GetRect();
    const float amount = fill->ClampedFill();
    const bool horizontal = fill->fillMethod == engine::Image::FillMethod::Horizontal;
    const bool fromStart = fill->fillOrigin == engine::Image::FillOrigin::Start;
    // The fill's edge as a distance from the edge it grows from.
    const float reach = (horizontal ? area.width : area.height) * amount;
    // Signed, because a fill growing from the far end moves backwards. For a horizontal bar 200
    // wide filled to 0.25, reach is 50: from the start the marker sits at 50 and the edge at XMin
    // + 50, from the end at -50 and XMax - 50.
    const float along = fromStart ? reach : -reach;
    if (engine::RectTransform* marker = fillBarPos.Get())
        marker->SetAnchoredPosition(horizontal ? engine::Vec2(along, 0.f) : engine::Vec2(0.f, along));
    const engine::Vec2 center = area.Center();
    const engine::Vec2 edge =
        horizontal ? engine::Vec2(fromStart ? area.XMin() + reach : area.XMax() - reach, center.y)
                   : engine::Vec2(center.x, fromStart ? area.YMin() + reach : area.YMax() - reach);
    return fill->transform().TransformPoint(engine::Vec3(edge, 0.f));
}

engine::Camera* UpgradeYearPanelController::GameCamera() const {
    const GameplayController* gameplay = _gameplayController.Get();
    const CameraController* camera = gameplay ? gameplay->cameraController.Get() : nullptr;
    return camera ? camera->GameCamera() : nullptr;
}

void UpgradeYearPanelController::YearUpgradeFeedbackInLevel(engine::Transform& lineToSpread) {
    // The line may go with its level before the call comes.
    const engine::Handle<engine::Transform> line = &lineToSpread;
    engine::Tweens::DelayedCall(
        FeedbackDelay,
        [this, line] {
            // By now the bar may have moved on, so the aim is taken when the dice leave and not
            // when the event came.
            if (line.Alive()) FlyDiceToBar(*line);
        },
        true, &scene())
        .SetLink(*this);
}

// Carries the dice from the track to the bar, although the two may be seen through different
// cameras. The marker is projected to the screen with the canvas camera, then that screen point is
// placed in front of the game camera.
void UpgradeYearPanelController::FlyDiceToBar(engine::Transform& lineToSpread) {
    engine::Camera* camera = GameCamera();
    if (!camera) {
        engine::LogError("\"", gameObject().Path(), "\": no game camera; spread dice stay where they are");
        return;
    }
    const engine::Vec3 marker = GetFillImageCurrentPosition();
    const engine::Vec2 screen = engine::RectTransformUtility::WorldToScreenPoint(_canvasCamera.Get(), marker);
    engine::Transform& cameraTransform = camera->transform();
    // Kept in the camera's local space, since the dice become its children below; the goal then
    // travels with the camera while they fly.
    const engine::Vec3 target = cameraTransform.InverseTransformPoint(
        camera->ScreenToWorldPoint(engine::Vec3(screen, DiceFlightDepth)));

    // Copied: each die leaves the line as it takes off.
    const std::vector<engine::Transform*> dice(lineToSpread.Children().begin(),
                                               lineToSpread.Children().end());
    // Physics must let go of the bodies before the tweens move them, or gravity and collisions
    // would pull against the flight. The whole line is switched before the first die takes off.
    for (engine::Transform* die : dice) {
        if (engine::Rigidbody* body = die->gameObject().GetComponentInChildren<engine::Rigidbody>())
            body->SetIsKinematic(true);
    }
    for (engine::Transform* die : dice) {
        die->SetRotation(engine::math::Identity);
        // The parent has to be set before LocalJump, whose target is meant in the camera's space.
        die->SetParent(&cameraTransform, true);
        const engine::Handle<engine::GameObject> object = &die->gameObject();
        engine::Sequence flight = engine::Tweens::NewSequence(&scene());
        // The jump lasts 0.5 s; shrinking starts at 0.3 s and takes 0.2 s, so both end together as
        // the die reaches the bar.
        flight.Append(engine::Tweens::LocalJump(*die, target + engine::math::Up * 0.1f, 1.2f, 1, 0.5f))
            .Insert(0.3f, engine::Tweens::Scale(*die, 0.1f, 0.2f))
            .SetLink(die->gameObject())
            .OnComplete([object] {
                // Gone, rather than left hidden under the camera for good.
                if (object.Alive()) object->scene().Destroy(object.Get());
            });
    }
}
