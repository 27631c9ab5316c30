// Per-frame cost of the UI: the layout pass and pointer routing of a menu-sized screen, drawing it
// into the overlay list, and laying out an auto-sized rich-text label.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;

GameObject* Element(Scene& scene, Transform& parent, const std::string& name, Vec2 size) {
    GameObject* go = scene.CreateGameObject(name, &parent);
    RectTransform::Of(*go).sizeDelta = size;
    return go;
}

// A panel of `rows` rows, each an upgrade-widget-like row: background, icon, two labels and a button.
struct Screen {
    Scene scene;
    Canvas* canvas = nullptr;
    int elements = 0;

    explicit Screen(int rows) {
        Input::SetScreen(1080, 1920, 400.f);
        GameObject* root = scene.CreateGameObject("Canvas");
        canvas = root->AddComponent<Canvas>();
        GameObject* panel = Element(scene, root->transform(), "Panel", {1000.f, 1800.f});
        panel->AddComponent<CanvasGroup>();
        auto* column = panel->AddComponent<VerticalLayoutGroup>();
        column->spacing = 8.f;
        column->childForceExpandHeight = false;
        for (int r = 0; r < rows; ++r) {
            GameObject* row = Element(scene, panel->transform(), "Row" + std::to_string(r), {1000.f, 120.f});
            row->AddComponent<Image>();
            auto* line = row->AddComponent<HorizontalLayoutGroup>();
            line->spacing = 10.f;
            Element(scene, row->transform(), "Icon", {100.f, 100.f})->AddComponent<Image>();
            for (const char* label : {"Title", "Level"}) {
                auto* text = Element(scene, row->transform(), label, {300.f, 100.f})->AddComponent<Text>();
                text->text = std::string(label) + " " + std::to_string(r) + " <sprite=0>";
                text->autoSize = true;
            }
            GameObject* buy = Element(scene, row->transform(), "Buy", {200.f, 100.f});
            buy->AddComponent<Image>();
            buy->AddComponent<Button>();
            elements += 6;
        }
    }
};

void BM_LayoutAndRoute(benchmark::State& state) {
    Screen screen(int(state.range(0)));
    UIEventSystem& events = screen.scene.System<UIEventSystem>();
    Touch finger;
    finger.position = {540.f, 960.f};
    finger.phase = TouchPhase::Stationary;
    for (auto _ : state) {
        events.ProcessInput();
        events.Route({&finger, 1}, finger.position);
        benchmark::DoNotOptimize(events.IsPointerOverUI());
    }
    state.counters["elements"] = screen.elements;
}
BENCHMARK(BM_LayoutAndRoute)->Arg(10)->Arg(40);

void BM_SubmitOverlay(benchmark::State& state) {
    Screen screen(int(state.range(0)));
    RenderQueue queue;
    screen.canvas->Submit(queue);  // first layout of every label, atlas built
    for (auto _ : state) {
        queue.Clear();
        screen.canvas->Submit(queue);
        benchmark::DoNotOptimize(queue.Overlay().data());
    }
    state.counters["quads"] = double(queue.Overlay().size());
}
BENCHMARK(BM_SubmitOverlay)->Arg(10)->Arg(40);

// A label whose text changes every frame (a counting money display): parse, auto-size search, layout.
void BM_AutoSizedLabelChange(benchmark::State& state) {
    Input::SetScreen(1080, 1920, 400.f);
    Scene scene;
    GameObject* root = scene.CreateGameObject("Canvas");
    root->AddComponent<Canvas>();
    auto* text = Element(scene, root->transform(), "Money", {400.f, 120.f})->AddComponent<Text>();
    text->autoSize = true;
    int value = 0;
    for (auto _ : state) {
        text->text = std::to_string(1000 + (value++ % 9000)) + " <sprite=0>";
        benchmark::DoNotOptimize(text->Layout().items.data());
    }
}
BENCHMARK(BM_AutoSizedLabelChange);

}  // namespace

BENCHMARK_MAIN();
