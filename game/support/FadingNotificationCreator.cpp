#include "game/support/FadingNotificationCreator.h"

#include "engine/render/Camera.h"

void FadingNotificationCreator::Initialize() {
    _camera = engine::Camera::MainOf(scene());
    _lastNotificationTime = -MinNotificationInterval;
    isInitialized_ = true;
}
