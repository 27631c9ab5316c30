/*
 * Turns a request for a floating text into a started item: it works out both ends of the path,
 * takes a free item from the pool or copies a template, and hands over the text and callback. An
 * item counts as free when its object is inactive, so hiding it is all it takes to return it.
 * Initialize must run before canvas notifications, as it finds the camera they project through. A
 * notification that is shown, forced or not, restarts the interval clock.
 */
#include "game/support/FadingNotificationCreator.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/support/FadingNotificationItemBase.h"
#include "game/support/UIUtilities.h"

void FadingNotificationCreator::Initialize() {
    _fadingNotificationItemsPool.clear();
    templateSpaces_.clear();
    _camera = engine::Camera::MainOf(scene());
    // Game time 0 minus this gives the interval itself, which the strict less-than test lets
    // through.
    _lastNotificationTime = -static_cast<double>(MinNotificationInterval);
    isInitialized_ = true;
}

// The callback runs at once on each path that shows nothing; otherwise the item keeps it for the
// end of its motion.
void FadingNotificationCreator::ShowNotification(std::string_view notificationText,
                                                 const engine::Vec3& position, const engine::Vec3& direction,
                                                 CreationSpace space, bool forceShow,
                                                 std::function<void()> onComplete) {
    const double now = engine::Time::GameTime();
    if (!forceShow && now - _lastNotificationTime < static_cast<double>(MinNotificationInterval)) {
        if (onComplete) onComplete();
        return;
    }
    engine::Vec3 from = position;
    engine::Vec3 to = position + direction * hoverDistance;
    if (space == CreationSpace::UI) {
        const engine::Camera* camera = _camera.Get();
        const engine::RectTransform* container = canvasItemContainer.Get();
        if (!camera || !container) {
            engine::LogError("\"", gameObject().Path(),
                             "\": no camera or canvas container; a notification is not shown");
            if (onComplete) onComplete();
            return;
        }
        const engine::Camera* canvasCamera = canvas ? canvas->EventCamera() : nullptr;
        const engine::Vec2 screen(camera->WorldToScreenPoint(position));
        // Only x and y of the direction count here. The drift is added before the conversion, so
        // hoverDistanceUI stays in pixels however the container is scaled.
        const engine::Vec2 moved = screen + engine::Vec2(direction) * hoverDistanceUI;
        from = engine::Vec3(
            UIUtilities::CalculateAnchoredPosition(*container, canvasCamera, screen, engine::Vec2(0.f)), 0.f);
        to = engine::Vec3(
            UIUtilities::CalculateAnchoredPosition(*container, canvasCamera, moved, engine::Vec2(0.f)), 0.f);
    }
    FadingNotificationItemBase* item = TakeItem(space);
    if (!item) {
        if (onComplete) onComplete();
        return;
    }
    item->StartNotification(from, to, notificationText, std::move(onComplete));
    _lastNotificationTime = now;
    ++shownCount_;
}

FadingNotificationItemBase* FadingNotificationCreator::TakeItem(CreationSpace space) {
    for (const auto& pooled : _fadingNotificationItemsPool) {
        FadingNotificationItemBase* item = pooled.Get();
        if (item && item->Space() == space && !item->IsAlive()) {
            item->gameObject().SetActive(true);
            return item;
        }
    }
    // A template's space is learnt from its first copy, which joins the pool either way.
    templateSpaces_.resize(fadingNotificationItems.size());
    // With a world template first and a canvas one second, a first canvas request copies both: the
    // world copy is hidden in the pool for later and the canvas copy is returned.
    for (size_t i = 0; i < fadingNotificationItems.size(); ++i) {
        TemplateSpace& known = templateSpaces_[i];
        // A template whose copy failed is skipped from then on, so its error is not logged again
        // on every request; Initialize clears this memory.
        if (known.learnt && (!known.usable || known.space != space)) continue;
        FadingNotificationItemBase* item = CreateItem(fadingNotificationItems[i]);
        known = {true, item != nullptr, item ? item->Space() : space};
        if (!item) continue;
        if (known.space == space) return item;
        item->gameObject().SetActive(false);
    }
    return nullptr;
}

FadingNotificationItemBase* FadingNotificationCreator::CreateItem(const engine::TemplateRef& itemTemplate) {
    engine::GameObject* object =
        engine::TemplateLibrary::Default().Instantiate(itemTemplate, scene(), &transform());
    if (!object) return nullptr;
    auto* item = object->GetComponent<FadingNotificationItemBase>();
    if (!item) {
        engine::LogError("\"", gameObject().Path(), "\": notification template \"", itemTemplate.name,
                         "\" has no notification item; it is not used");
        scene().Destroy(object);
        return nullptr;
    }
    // Anchored positions are worked out against the container, so canvas items must be its
    // children.
    if (item->Space() == CreationSpace::UI) {
        if (engine::RectTransform* container = canvasItemContainer.Get())
            object->transform().SetParent(&container->transform(), false);
    }
    _fadingNotificationItemsPool.emplace_back(item);
    return item;
}

void FadingNotificationCreator::CollectAllAliveFadingNotificationItems() {
    for (const auto& pooled : _fadingNotificationItemsPool)
        if (FadingNotificationItemBase* item = pooled.Get(); item && item->IsAlive())
            item->gameObject().SetActive(false);
}
