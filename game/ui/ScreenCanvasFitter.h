#pragma once
#include "engine/core/Component.h"

// Keeps the whole reference screen on any screen shape: the canvas on the same object matches the
// screen's width when the screen is taller than the reference, and its height when it is wider, so
// nothing laid out for the reference overlaps or leaves the screen.
class ScreenCanvasFitter final : public engine::Component {
protected:
    void Awake() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();
};
