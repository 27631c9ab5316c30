#pragma once
// Shared set-up for UI tests: a fixed-width font, a scene with an overlay canvas on a known screen,
// and helpers that make elements and route taps without the application loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UIEventSystem.h"

namespace testsupport {

// Every character is half an em wide; spaces draw nothing.
class MonospaceMeasurer final : public engine::TextMeasurer {
public:
    static constexpr float Advance = 0.5f;
    Glyph GetGlyph(uint32_t codepoint) const override {
        const bool space = codepoint == ' ' || codepoint == '\t';
        return {Advance, {0.f, -0.2f}, {Advance, 0.8f}, {0.f, 0.f}, {1.f, 1.f}, !space};
    }
    float Ascent() const override { return 0.8f; }
    float Descent() const override { return -0.2f; }

    static std::shared_ptr<const MonospaceMeasurer> Shared() {
        static const auto measurer = std::make_shared<const MonospaceMeasurer>();
        return measurer;
    }
};

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Input::Reset();
        SetScreen(1080, 1920);
        canvasObject = scene.CreateGameObject("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }
    void TearDown() override { engine::Input::Reset(); }

    static void SetScreen(int width, int height) { engine::Input::SetScreen(width, height, 160.f); }

    // An element under `parent` (the canvas by default) with the given anchors, pivot, size and position.
    engine::GameObject* Element(const std::string& name, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                engine::Vec2 size, engine::Vec2 position = engine::Vec2(0.f),
                                engine::GameObject* parent = nullptr,
                                engine::Vec2 pivot = engine::Vec2(0.5f)) {
        engine::GameObject* go = scene.CreateGameObject(name, &(parent ? parent : canvasObject)->transform());
        auto& rt = engine::RectTransform::Of(*go);
        rt.SetValues(anchorMin, anchorMax, pivot, size, position);
        return go;
    }
    // A raycast-target image at a centred rectangle.
    engine::Image* Box(const std::string& name, engine::Vec2 size, engine::Vec2 position = engine::Vec2(0.f),
                       engine::GameObject* parent = nullptr) {
        return Element(name, engine::Vec2(0.5f), engine::Vec2(0.5f), size, position, parent)
            ->AddComponent<engine::Image>();
    }

    engine::UIEventSystem& Events() { return scene.System<engine::UIEventSystem>(); }

    // Lays out every canvas and routes one frame of pointer state.
    void Route(std::vector<engine::Touch> touches, engine::Vec2 primary = engine::Vec2(-1.f)) {
        for (engine::Canvas* c : Events().SortedCanvases()) c->UpdateLayout();
        if (primary.x < 0.f && !touches.empty()) primary = touches.front().position;
        Events().Route(touches, primary);
    }
    static engine::Touch Finger(engine::TouchPhase phase, engine::Vec2 position, int id = 0,
                                engine::Vec2 delta = engine::Vec2(0.f)) {
        engine::Touch t;
        t.fingerId = id;
        t.position = position;
        t.pressPosition = position;
        t.deltaPosition = delta;
        t.phase = phase;
        return t;
    }
    // Down in one frame, up in the next, at the same point.
    void Tap(engine::Vec2 position, int id = 0) {
        Route({Finger(engine::TouchPhase::Began, position, id)});
        Route({Finger(engine::TouchPhase::Ended, position, id)});
    }

    engine::Scene scene;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace testsupport
