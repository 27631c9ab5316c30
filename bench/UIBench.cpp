// Per-frame cost of the UI: the layout pass and pointer routing of a menu-sized screen, the layout
// pass of a large tree that hardly changes, drawing into the overlay list, and laying out an
// auto-sized rich-text label.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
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

// Only the size is set here; the position is left to the caller or to a layout group on the
// parent.
GameObject* Element(Scene& scene, Transform& parent, const std::string& name, Vec2 size) {
    GameObject* go = scene.CreateGameObject(name, &parent);
    RectTransform::Of(*go).SetSizeDelta(size);
    return go;
}

// A panel of `rows` rows, each an upgrade-widget-like row: background, icon, two labels and a button.
struct Screen {
    Scene scene;
    Canvas* canvas = nullptr;
    int elements = 0;

    // Builds the whole tree up front, so a benchmark's loop times none of it. A row's children
    // need 100 + 300 + 300 + 200 plus three gaps of 10, 930 of its 1000 width. Ten rows need 10 *
    // 120 + 9 * 8 = 1272 of the panel's 1800 height; forty need 5112, more than it has.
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
                // The sprite tag makes each label go through rich-text parsing, and the row number
                // keeps the strings of different rows apart.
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
    // One finger resting at the centre of the 1080 x 1920 screen. Its phase stays Stationary, so
    // no iteration begins or ends a press and each repeats the same work.
    Touch finger;
    finger.position = {540.f, 960.f};
    finger.phase = TouchPhase::Stationary;
    for (auto _ : state) {
        events.ProcessInput();
        // The braces pass a view of the single local touch, so `finger` has to outlive the loop.
        events.Route({&finger, 1}, finger.position);
        benchmark::DoNotOptimize(events.IsPointerOverUI());
    }
    state.counters["elements"] = screen.elements;
}
BENCHMARK(BM_LayoutAndRoute)->Arg(10)->Arg(40);

// The game's shape: many panels, all but one faded out, nothing moving but one bar's fill. Goal:
// the layout pass costs little per element when little changes (under 10 ns an element).
void BM_LayoutMostlyStatic(benchmark::State& state) {
    constexpr int Panels = 8;
    Input::SetScreen(1080, 1920, 400.f);
    Scene scene;
    GameObject* root = scene.CreateGameObject("Canvas");
    Canvas* canvas = root->AddComponent<Canvas>();
    int elements = 0;
    RectTransform* fill = nullptr;
    for (int p = 0; p < Panels; ++p) {
        GameObject* panel = Element(scene, root->transform(), "Panel" + std::to_string(p), {1000.f, 1800.f});
        auto* group = panel->AddComponent<CanvasGroup>();
        // Only panel 0 is opaque and takes input; the others stay in the tree, so the pass still
        // has them to deal with.
        group->alpha = p == 0 ? 1.f : 0.f;
        group->blocksRaycasts = group->interactable = p == 0;
        // The argument is the total number of rows, shared out by integer division: 400 gives 50
        // rows in each of the 8 panels, and 400 * 5 = 2000 elements.
        for (int r = 0; r < int(state.range(0)) / Panels; ++r) {
            GameObject* row = Element(scene, panel->transform(), "Row" + std::to_string(r), {1000.f, 120.f});
            // No layout group places these rows, so each gets its own offset: row 0 at 800, row 1
            // at 670, and so on down.
            RectTransform::Of(*row).SetAnchoredPosition({0.f, 800.f - 130.f * float(r)});
            row->AddComponent<Image>();
            Element(scene, row->transform(), "Icon", {100.f, 100.f})->AddComponent<Image>();
            GameObject* bar = Element(scene, row->transform(), "Bar", {600.f, 40.f});
            bar->AddComponent<Image>();
            GameObject* barFill = Element(scene, bar->transform(), "Fill", {0.f, 0.f});
            barFill->AddComponent<Image>();
            // Keeps the first fill made, which is in panel 0, so the one thing that moves belongs
            // to the visible panel.
            if (!fill) fill = &RectTransform::Of(*barFill);
            GameObject* buy = Element(scene, row->transform(), "Buy", {200.f, 100.f});
            buy->AddComponent<Image>();
            buy->AddComponent<Button>();
            elements += 5;
        }
    }
    UIEventSystem& events = scene.System<UIEventSystem>();
    // Runs one pass before the clock starts, so the first layout of the new tree is not charged to
    // the loop.
    events.ProcessInput();
    float progress = 0.f;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Changes on every iteration, so there is always one altered rectangle. Rounding can carry
        // the sum slightly past 1 before it returns to 0.
        progress = progress >= 1.f ? 0.f : progress + 0.01f;
        fill->SetAnchors(fill->anchorMin(), {progress, fill->anchorMax().y});
        events.ProcessInput();
        benchmark::DoNotOptimize(canvas->Elements().data());
    }
    // Spreads the time over the whole tree, unchanged elements included, so it is not the cost of
    // the one that moved. At 2000 elements the goal of 10 ns allows 20 us a pass.
    const double nsPerElement =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        (double(state.iterations()) * elements);
    state.counters["elements"] = elements;
    char label[64];
    std::snprintf(label, sizeof label, "%.1f ns per element, goal < 10 ns: %s", nsPerElement,
                  nsPerElement < 10.0 ? "met" : "MISSED");
    state.SetLabel(label);
}
BENCHMARK(BM_LayoutMostlyStatic)->Arg(400)->Arg(1600);

void BM_SubmitOverlay(benchmark::State& state) {
    Screen screen(int(state.range(0)));
    RenderQueue queue;
    screen.canvas->Submit(queue);  // first layout of every label, atlas built
    for (auto _ : state) {
        // Without this the quads of every iteration would pile up, slowing later ones and
        // inflating the counter below, which reads what the last Submit left.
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
        // Runs from 1000 to 9999 and round again, so the text differs from the previous one each
        // time but always has four digits, and iterations stay comparable.
        text->text = std::to_string(1000 + (value++ % 9000)) + " <sprite=0>";
        benchmark::DoNotOptimize(text->Layout().items.data());
    }
}
BENCHMARK(BM_AutoSizedLabelChange);

}  // namespace

BENCHMARK_MAIN();
