/*
 * Compares the screen's shape with the reference's and sets the canvas scaler to match one side
 * fully.
 */
#include "game/ui/ScreenCanvasFitter.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

void ScreenCanvasFitter::Fit() {
    auto* canvas = GetComponent<engine::Canvas>();
    const int width = engine::Input::ScreenWidth();
    const int height = engine::Input::ScreenHeight();
    if (!canvas || width <= 0 || height <= 0) return;
    const engine::Vec2 reference = canvas->scaler.referenceResolution;
    if (!(reference.x > 0.f) || !(reference.y > 0.f)) return;
    // Cross-multiplying compares the ratios without dividing. A 1080x2400 screen with a 1080x1920
    // reference gives 2073600 against 2592000, so it is not wider and the width is matched.
    const bool wider = static_cast<float>(width) * reference.y > static_cast<float>(height) * reference.x;
    canvas->scaler.matchWidthOrHeight = wider ? 1.f : 0.f;
}
