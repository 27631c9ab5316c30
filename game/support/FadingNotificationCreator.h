#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Singleton.h"

namespace engine {
class Camera;
}
class FadingNotificationItemBase;

// Short texts that drift from a point while fading out, in the world or on the canvas, from a
// pool of reusable items.
class FadingNotificationCreator final : public Singleton<FadingNotificationCreator> {
public:
    enum class CreationSpace { World = 0, UI = 1 };

    engine::Handle<engine::Canvas> canvas;
    // Parent of canvas items.
    engine::Handle<engine::RectTransform> canvasItemContainer;
    // World items travel this far along the direction, in world units.
    float hoverDistance = 50.f;
    // Canvas items travel this far along the direction, in screen pixels.
    float hoverDistanceUI = 5.f;
    // Item templates; the first one of a space is copied for that space.
    std::vector<engine::TemplateRef> fadingNotificationItems;
    float MinNotificationInterval = 0.1f;

    template <class V>
    void Reflect(V& v) {
        v("canvas", canvas);
        v("canvasItemContainer", canvasItemContainer);
        v("hoverDistance", hoverDistance);
        v("hoverDistanceUI", hoverDistanceUI);
        v("fadingNotificationItems", fadingNotificationItems);
        v("MinNotificationInterval", MinNotificationInterval);
    }

    bool IsInitialized() const { return isInitialized_; }
    // Notifications shown since start-up, dropped ones left out.
    int ShownCount() const { return shownCount_; }
    // Every item ever made, shown or waiting in the pool.
    const std::vector<engine::Handle<FadingNotificationItemBase>>& Pool() const {
        return _fadingNotificationItemsPool;
    }

    // Takes the main camera; the first notification always passes the interval test.
    void Initialize();
    // Unless forced, a notification sooner than the interval after the last is dropped and its
    // callback runs at once. World: `position` and `direction` in the world; UI: `position` in the
    // world, shown where the camera sees it, drifting along the screen.
    void ShowNotification(std::string_view notificationText, const engine::Vec3& position,
                          const engine::Vec3& direction, CreationSpace space, bool forceShow,
                          std::function<void()> onComplete = {});
    // Hides every shown item at once, without its callback.
    void CollectAllAliveFadingNotificationItems();

private:
    // A pooled item of the space that is not shown, or a new copy of the space's template.
    FadingNotificationItemBase* TakeItem(CreationSpace space);
    FadingNotificationItemBase* CreateItem(const engine::TemplateRef& itemTemplate);

    struct TemplateSpace {
        bool learnt = false;
        bool usable = false;
        CreationSpace space = CreationSpace::World;
    };

    std::vector<engine::Handle<FadingNotificationItemBase>> _fadingNotificationItemsPool;
    // Per template, in order: the space of its items, once a copy showed it.
    std::vector<TemplateSpace> templateSpaces_;
    engine::Handle<engine::Camera> _camera;
    double _lastNotificationTime = 0.0;
    int shownCount_ = 0;
    bool isInitialized_ = false;
};
