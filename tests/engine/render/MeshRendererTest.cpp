/*
 * Checks how scene objects become entries in a RenderQueue. The fixture has a scene with one
 * camera; tests add MeshRenderers, call Collect and look at the resulting instances, their order
 * and their materials. Other tests cover bounds, private material copies, creation from JSON
 * templates and the renderer that draws nothing. The last two use a queue directly, for overlay
 * order and for dynamic triangles. Errors pass through a log sink into a list, so tests can assert
 * both that a problem is reported and that it is reported once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/RenderQueue.h"

namespace engine {
namespace {

// The camera stands at z = -10 and looks along +z, so a mesh at z = 5 is in view.
class MeshRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Log::SetQuiet(true);
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed; otherwise later log lines would write into a dead object.
        sink_ = Log::AddSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors_.emplace_back(m);
        });
        GameObject* cam = scene_.CreateGameObject("Camera");
        cam->transform().SetPosition(Vec3(0.f, 0.f, -10.f));
        camera_ = cam->AddComponent<Camera>();
    }
    void TearDown() override {
        Log::RemoveSink(sink_);
        Log::SetQuiet(false);
    }

    // The shape name doubles as the object's name. The scene owns the renderer, so the pointer
    // ends with its object.
    MeshRenderer* Add(const Vec3& position, const char* mesh = "box") {
        GameObject* go = scene_.CreateGameObject(mesh);
        go->transform().SetPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        return r;
    }

    // Collects afresh for a 540 by 960 view and returns the number of mesh instances. Earlier
    // contents must be replaced, as tests call it several times and compare exact counts. Pointers
    // in the queue's entries refer to meshes and materials that live elsewhere.
    size_t Collected() {
        queue_.Collect(scene_, 540, 960);
        return queue_.Meshes().size();
    }

    Scene scene_;
    Camera* camera_ = nullptr;
    RenderQueue queue_;
    std::vector<std::string> errors_;
    uint64_t sink_ = 0;
};

TEST_F(MeshRendererTest, OnlyEnabledActiveVisibleRenderersSubmit) {
    // Three boxes straddle the visible range: in view, behind the camera at z = -10, and past the
    // far plane. Only the first may be counted.
    auto* front = Add(Vec3(0.f, 0.f, 5.f));
    auto* behind = Add(Vec3(0.f, 0.f, -20.f));
    auto* beyondFar = Add(Vec3(0.f, 0.f, 2000.f));
    (void)behind;
    (void)beyondFar;
    EXPECT_EQ(Collected(), 1u);
    EXPECT_EQ(queue_.Meshes()[0].mesh, Meshes::Box().get());

    // Each way of hiding is undone before the next one is tried, so every zero has a single cause.
    front->SetEnabled(false);
    EXPECT_EQ(Collected(), 0u);
    front->SetEnabled(true);
    front->gameObject().SetActive(false);
    EXPECT_EQ(Collected(), 0u);
    front->gameObject().SetActive(true);
    // The front pointer must not be used after this.
    scene_.DestroyImmediate(&front->gameObject());
    EXPECT_EQ(Collected(), 0u);
}

// Submits one overlay rectangle, like a UI canvas.
class OverlayProbe final : public RendererComponent {
public:
    void Submit(RenderQueue& queue) override {
        queue.AddOverlay(OverlayQuad::FromRect(Rect(0, 0, 10, 10), Color::White()));
    }
};

TEST_F(MeshRendererTest, WithoutACameraTheOverlayIsStillCollected) {
    scene_.CreateGameObject("Canvas")->AddComponent<OverlayProbe>();
    camera_->SetEnabled(false);
    // False means that no camera was found, yet the overlay is still gathered: a UI has to show
    // even when there is no 3D view.
    EXPECT_FALSE(queue_.Collect(scene_, 540, 960));
    EXPECT_EQ(queue_.Overlay().size(), 1u);
    camera_->SetEnabled(true);
    EXPECT_TRUE(queue_.Collect(scene_, 540, 960));
    EXPECT_EQ(queue_.view.width, 540);
}

TEST_F(MeshRendererTest, SizeOffsetAndTransformShapeTheBounds) {
    auto* r = Add(Vec3(1.f, 2.f, 3.f));
    r->size = Vec3(2.f, 4.f, 6.f);
    r->offset = Vec3(0.f, 1.f, 0.f);
    r->gameObject().transform().SetLocalScale(Vec3(2.f));
    const Bounds b = r->WorldBounds();
    // The centre is the position 2 plus the offset 1 times the scale 2, which gives 4. Sizes scale
    // alike: 2 becomes 4 along x and 6 becomes 12 along z.
    EXPECT_NEAR(b.center.y, 2.f + 2.f, 1e-5f) << "offset is in the object's (scaled) space";
    EXPECT_NEAR(b.Size().x, 4.f, 1e-5f);
    EXPECT_NEAR(b.Size().z, 12.f, 1e-5f);
    r->gameObject().transform().SetPosition(Vec3(0.f));
    EXPECT_NEAR(r->WorldBounds().center.x, 0.f, 1e-5f) << "bounds follow the transform";

    auto* rounded = Add(Vec3(0.f), "roundedBox");
    // A rounded box is generated at its final size, so its corners keep their radius. Applying the
    // size as a scale as well would give a width of 9 instead of 3.
    rounded->size = Vec3(3.f, 1.f, 1.f);
    EXPECT_NEAR(rounded->WorldBounds().Size().x, 3.f, 1e-4f) << "rounded boxes build their size in";
    EXPECT_EQ(rounded->GetMesh(), Meshes::RoundedBox(Vec3(3.f, 1.f, 1.f), 0.1f));
}

TEST_F(MeshRendererTest, GetMaterialMakesOneCopyForThisRendererOnly) {
    auto shared = Material::Create(ShaderKind::Lit, Color::FromRgb(0x336699), "shared");
    auto* a = Add(Vec3(0.f, 0.f, 5.f));
    auto* b = Add(Vec3(1.f, 0.f, 5.f));
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call clones the shared material and keeps the clone, and later calls return the
    // same object. Edits therefore stay with this renderer, while b still points at the shared
    // one.
    Material& own = a->GetMaterial();
    own.SetColor(Color::FromRgb(0xFF0000));
    EXPECT_EQ(&own, &a->GetMaterial()) << "the copy is made once";
    EXPECT_EQ(shared->color(), Color::FromRgb(0x336699));
    EXPECT_EQ(b->SharedMaterial(), shared);
    EXPECT_NE(a->SharedMaterial(), shared);

    // Assigning a shared material drops the private copy, so the red set above is gone and the
    // next GetMaterial clones again from the blue one.
    a->SetSharedMaterial(shared);
    EXPECT_EQ(a->GetMaterial().color(), Color::FromRgb(0x336699))
        << "a new shared material gets a fresh copy";

    auto* plain = Add(Vec3(2.f, 0.f, 5.f));
    // No material was assigned here, so the copy must come from the default. Editing the default
    // in place would change other renderers that fall back to it.
    plain->GetMaterial().SetFloat("_DissolveValue", 0.5f);
    EXPECT_FALSE(Material::Default(ShaderKind::Lit)->HasProperty("_DissolveValue"))
        << "defaults are never edited";
}

TEST_F(MeshRendererTest, OneInstancePerSubmeshWithItsMaterial) {
    // The box comes with one submesh; two single triangles over its existing vertices make it
    // three.
    MeshData d = Meshes::BoxData();
    d.submeshes.push_back({0, 1, 2});
    d.submeshes.push_back({0, 2, 3});
    auto* r = Add(Vec3(0.f, 0.f, 5.f));
    r->SetMesh(Meshes::FromData(std::move(d), "three parts"));
    auto m0 = Material::Create(), m1 = Material::Create();
    // Two materials for three submeshes: the third uses m1 again.
    r->SetSharedMaterials({m0, m1});
    r->color = Color::FromRgb(0x00FF00);
    ASSERT_EQ(Collected(), 3u);
    EXPECT_EQ(queue_.Meshes()[0].material, m0.get());
    EXPECT_EQ(queue_.Meshes()[1].material, m1.get());
    EXPECT_EQ(queue_.Meshes()[2].material, m1.get()) << "the last material covers further submeshes";
    EXPECT_EQ(queue_.Meshes()[2].submesh, 2u);
    EXPECT_EQ(queue_.Meshes()[0].tint, Color::FromRgb(0x00FF00));

    r->blobShadow = true;
    // The shadow is appended after the mesh's own three instances, which is why it is read at
    // index 3.
    EXPECT_EQ(Collected(), 4u) << "the blob shadow is one more instance";
    EXPECT_EQ(queue_.Meshes()[3].material->blend, BlendMode::Alpha);
}

TEST_F(MeshRendererTest, TemplatesPickShapeColourAndShader) {
    // A registry of its own shows that registration works from empty. The library is not handed
    // this one, so the shared registry must know the classes as well.
    ClassRegistry registry;
    RegisterRenderClasses(registry);
    ClassRegistry& global = ClassRegistry::Instance();
    // Another test in the same process may have registered them already, so they are added only
    // when absent.
    if (!global.Find("engine.MeshRenderer")) RegisterRenderClasses(global);
    // The folder does not exist; the templates come solely from the Add calls.
    TemplateLibrary library("/nonexistent");
    library.Add("Crate", nlohmann::json::parse(R"({
        "name": "Crate",
        "components": [
            {"type": "engine.MeshRenderer", "mesh": "roundedBox", "color": "#FF8800", "size": [2, 1, 1],
             "shader": "unlit", "blobShadow": true}
        ]})"));
    library.Add("Odd", nlohmann::json::parse(R"({
        "name": "Odd", "components": [{"type": "engine.MeshRenderer", "mesh": "teapot", "shader": "glossy"}]})"));

    GameObject* crate = library.Instantiate("Crate", scene_);
    ASSERT_NE(crate, nullptr);
    auto* r = crate->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->color, Color::FromRgb(0xFF8800));
    EXPECT_EQ(r->GetMesh(), Meshes::RoundedBox(Vec3(2.f, 1.f, 1.f), 0.1f));
    EXPECT_EQ(r->SharedMaterial()->shader, ShaderKind::Unlit);
    EXPECT_TRUE(r->blobShadow);
    EXPECT_TRUE(errors_.empty());

    GameObject* odd = library.Instantiate("Odd", scene_);
    ASSERT_NE(odd, nullptr);
    auto* o = odd->GetComponent<MeshRenderer>();
    EXPECT_EQ(o->GetMesh(), Meshes::Box()) << "an unknown shape draws as a box";
    EXPECT_EQ(o->SharedMaterial()->shader, ShaderKind::Lit);
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_NE(errors_[0].find("teapot"), std::string::npos);
    EXPECT_NE(errors_[1].find("glossy"), std::string::npos);
    // Asking for the mesh again must not log again, or a bad template would fill the log on each
    // frame.
    o->GetMesh();
    EXPECT_EQ(errors_.size(), 2u) << "reported once";

    ASSERT_NE(registry.Find("engine.Camera"), nullptr);
    EXPECT_TRUE(registry.Find("engine.MeshRenderer")->IsA(typeid(RendererComponent)));
}

TEST_F(MeshRendererTest, NullRendererDrawsNothingAndRefusesScreenshots) {
    Add(Vec3(0.f, 0.f, 5.f));
    NullRenderer renderer;
    renderer.BeginFrame();
    renderer.Render(scene_);
    // A renderer without pixels has to say no and name the path in its error, so a caller does not
    // go looking for a picture that was never written.
    EXPECT_FALSE(renderer.CaptureScreenshot("/tmp/never.png"));
    renderer.EndFrame();
    EXPECT_EQ(renderer.DrawCallCount(), 0);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("/tmp/never.png"), std::string::npos);
}

TEST(RenderQueueTest, OverlayKeepsSubmissionOrderWithinAnOrder) {
    RenderQueue q;
    for (int i = 0; i < 6; ++i) {
        OverlayQuad quad = OverlayQuad::FromRect(Rect(float(i), 0.f, 1.f, 1.f), Color::White());
        // Even quads get order 0 and odd ones order 5. Sorted, the x values read 0, 2, 4 and then
        // 1, 3, 5: equal orders keep the sequence in which they were added, so later UI covers
        // earlier UI.
        quad.order = i % 2 ? 5 : 0;
        q.AddOverlay(quad);
    }
    const auto sorted = q.SortedOverlay();
    std::vector<float> xs;
    // The sorted list holds pointers to quads, so the queue must stay alive while it is read.
    for (const OverlayQuad* quad : sorted) xs.push_back(quad->corners[0].x);
    EXPECT_EQ(xs, (std::vector<float>{0.f, 2.f, 4.f, 1.f, 3.f, 5.f}));
    const OverlayQuad& first = *sorted[0];
    EXPECT_EQ(first.corners[2], Vec2(1.f, 1.f))
        << "corners run bottom-left, bottom-right, top-right, top-left";
}

TEST(RenderQueueTest, DynamicGeometryIsTrianglesOnly) {
    Log::SetQuiet(true);
    RenderQueue q;
    std::vector<DynamicVertex> v;
    RenderQueue::AppendQuad(v, {}, {}, {}, {});
    EXPECT_EQ(v.size(), 6u);
    // A seventh vertex starts a triangle that never gets completed; the draw must count 6.
    v.push_back({});
    q.AddDynamic(v, nullptr, BlendMode::Additive);
    ASSERT_EQ(q.DynamicDraws().size(), 1u);
    EXPECT_EQ(q.DynamicDraws()[0].count, 6u) << "a trailing partial triangle is dropped";
    // Two vertices make no triangle at all, so no draw is added and the count stays at 1.
    q.AddDynamic(std::span<const DynamicVertex>(v.data(), 2), nullptr, BlendMode::Alpha);
    EXPECT_EQ(q.DynamicDraws().size(), 1u);
    // Quiet mode is shared by the process, so it is switched back for the tests that follow.
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace engine
