// Frame cost of a scene of 2,000 mesh renderers: headless through the null renderer, the CPU side of
// the GL renderer (collecting the queue), and a whole GL frame offscreen with its draw-call count.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Window.h"

namespace {

using namespace engine;

constexpr int RendererCount = 2000;

// A road-like field of pieces in front of a chase camera: four shapes in eight colours, half with
// blob shadows, like a level's gates, blocks and scenery.
std::unique_ptr<Scene> MakeScene() {
    auto scene = std::make_unique<Scene>();
    GameObject* cam = scene->CreateGameObject("Camera");
    cam->transform().SetPosition(Vec3(0.f, 8.f, -12.f));
    cam->transform().LookAt(Vec3(0.f, 0.f, 20.f));
    cam->AddComponent<Camera>()->farClipPlane = 300.f;
    const char* shapes[] = {"box", "roundedBox", "sphere", "cylinder"};
    const uint32_t colors[] = {0xFF5030, 0xFFC020, 0x40C060, 0x3080FF,
                               0xA050E0, 0xFF80B0, 0x20D0D0, 0xF0F0F0};
    for (int i = 0; i < RendererCount; ++i) {
        GameObject* go = scene->CreateGameObject("Piece");
        go->transform().SetPosition(Vec3(float(i % 20) - 9.5f, 0.5f, float(i / 20) * 1.5f));
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = shapes[i % 4];
        r->size = Vec3(0.8f);
        r->color = Color::FromRgb(colors[(i / 4) % 8]);
        r->blobShadow = i % 2 == 0;
    }
    return scene;
}

void Frame(Scene& scene, Renderer& renderer) {
    Input::BeginFrame();
    Time::Advance(1.f / 60.f);
    scene.Tick();
    renderer.BeginFrame();
    renderer.Render(scene);
    renderer.EndFrame();
    Input::EndFrame();
}

void BM_HeadlessFrame_NullRenderer(benchmark::State& state) {
    Time::Reset();
    auto scene = MakeScene();
    NullRenderer renderer;
    Frame(*scene, renderer);  // starts
    for (auto _ : state) Frame(*scene, renderer);
}
BENCHMARK(BM_HeadlessFrame_NullRenderer)->Unit(benchmark::kMillisecond);

void BM_CollectRenderQueue(benchmark::State& state) {
    auto scene = MakeScene();
    RenderQueue queue;
    for (auto _ : state) {
        queue.Collect(*scene, 540, 960);
        benchmark::DoNotOptimize(queue.Meshes().data());
    }
    state.counters["instances"] = double(queue.Meshes().size());
}
BENCHMARK(BM_CollectRenderQueue)->Unit(benchmark::kMillisecond);

void BM_GlFrame_Offscreen(benchmark::State& state) {
    WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    std::string error;
    auto window = Window::Create(settings, &error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto renderer = GlRenderer::Create(*window);
    if (!renderer) {
        state.SkipWithError("no GL renderer");
        return;
    }
    Time::Reset();
    auto scene = MakeScene();
    for (auto _ : state) {
        Frame(*scene, *renderer);
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        renderer->ReadPixels(pixels, w, h);  // waits for the frame to finish drawing
        window->Swap();
    }
    state.counters["draw_calls"] = renderer->DrawCallCount();
    renderer.reset();
}
BENCHMARK(BM_GlFrame_Offscreen)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    Log::SetMinimumLevel(LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
