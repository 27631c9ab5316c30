// Draws the effect renderers offscreen through the GL renderer: character figures running, holding a
// gun with IK and staggering, gate panels with world-text labels, a confetti burst, floating icons
// and a dotted arc. Checks the picture for content where each should be; with RENDER_SCREENSHOT_DIR
// set, writes it there as effects.png.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlobalShaderValues.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"
#include "engine/render/WorldText.h"
#include "game/player/CharacterFigure.h"
#include "game/support/GameIcons.h"
#include "support/OffscreenRenderTest.h"

namespace engine {
namespace {

using support::Rgb;

class RenderFxVisualTest : public support::OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (HasFatalFailure()) return;
        GameIcons::RegisterAll();

        GameObject* cameraObject = scene_->CreateGameObject("Camera");
        cameraObject->transform().SetPosition(Vec3(0.f, 3.4f, -5.5f));
        cameraObject->transform().LookAt(Vec3(0.f, 1.3f, 3.f));
        camera_ = cameraObject->AddComponent<Camera>();

        Box("Ground", Vec3(0.f, -0.1f, 10.f), Vec3(30.f, 0.2f, 40.f), Color::FromRgb(0x8FD16A));
        Box("Road", Vec3(0.f, -0.09f, 10.f), Vec3(6.f, 0.2f, 40.f), Color::FromRgb(0xB8BCC6));
    }

    MeshRenderer* Box(const char* name, const Vec3& position, const Vec3& size, const Color& color,
                      Transform* parent = nullptr) {
        GameObject* go = scene_->CreateGameObject(name, parent);
        go->transform().SetLocalPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = "roundedBox";
        r->size = size;
        r->cornerRadius = std::min(size.x, std::min(size.y, size.z)) * 0.3f;
        r->color = color;
        return r;
    }

    CharacterFigure* Figure(const Vec3& position, float yaw) {
        GameObject* go = scene_->CreateGameObject("Runner");
        go->transform().SetPosition(position);
        go->transform().SetRotation(math::Euler(0.f, yaw, 0.f));
        return go->AddComponent<CharacterFigure>();
    }

    // A gate panel with its label, facing the camera behind it.
    WorldText* Gate(const Vec3& position, const Color& color, const char* text) {
        GameObject* panel = scene_->CreateGameObject("Gate");
        panel->transform().SetPosition(position);
        auto* sprite = panel->AddComponent<SpriteRenderer>();
        sprite->size = Vec2(1.9f, 1.5f);
        sprite->color = color;
        GameObject* label = scene_->CreateGameObject("Label", &panel->transform());
        label->transform().SetLocalPosition(Vec3(0.f, 0.f, -0.02f));
        auto* t = label->AddComponent<WorldText>();
        t->text = text;
        t->fontSize = 0.8f;
        t->outlineWidth = 0.06f;
        t->outlineColor = Color::FromRgb(0x1B2430);
        return t;
    }

    Rgb At(const Vec3& world) const { return picture_.At(Vec2(camera_->WorldToScreenPoint(world))); }

    // Pixels within `radius` screen pixels of a world point that pass `test`.
    template <class Test>
    int CountAround(const Vec3& world, int radius, Test test) const {
        return picture_.CountAround(Vec2(camera_->WorldToScreenPoint(world)), radius, test);
    }

    Camera* camera_ = nullptr;
};

TEST_F(RenderFxVisualTest, EffectsSceneShowsFiguresLabelsParticlesIconsAndArc) {
    // A runner seen from behind, as in play.
    CharacterFigure* runner = Figure(Vec3(-1.4f, 0.f, 1.2f), 0.f);
    runner->GetAnimator()->SetBool(CharacterFigure::IsMovingParameter, true);

    // One facing the camera with a gun held in both hands by IK.
    CharacterFigure* gunner = Figure(Vec3(1.4f, 0.f, 1.2f), 180.f);
    Transform* spine = gunner->GetBone(CharacterFigure::Bone::Spine);
    MeshRenderer* gun =
        Box("Gun", Vec3(0.f, 0.2f, 0.42f), Vec3(0.14f, 0.18f, 0.55f), Color::FromRgb(0x3A404D), spine);
    GameObject* leftGrip = scene_->CreateGameObject("LeftGrip", &gun->transform());
    leftGrip->transform().SetLocalPosition(Vec3(-0.1f, -0.05f, 0.12f));
    GameObject* rightGrip = scene_->CreateGameObject("RightGrip", &gun->transform());
    rightGrip->transform().SetLocalPosition(Vec3(0.1f, -0.08f, -0.12f));
    gunner->SetIKTarget(CharacterFigure::Hand::Left, &leftGrip->transform());
    gunner->SetIKTarget(CharacterFigure::Hand::Right, &rightGrip->transform());

    // And one staggering from a hit, further back.
    CharacterFigure* hit = Figure(Vec3(0.f, 0.f, 4.5f), 160.f);
    hit->shirtColor = Color::FromRgb(0xFF9F1C);
    hit->capColor = Color::FromRgb(0x2EC4B6);

    WorldText* times = Gate(Vec3(0.f, 1.9f, 8.f), Color::FromRgb(0x2ECC71, 0.75f), "×2");
    Gate(Vec3(-2.1f, 1.9f, 8.f), Color::FromRgb(0xE74C3C, 0.75f), "÷2");
    Gate(Vec3(2.1f, 1.9f, 8.f), Color::FromRgb(0x3498DB, 0.75f), "+5");

    GameObject* burstObject = scene_->CreateGameObject("Confetti");
    burstObject->transform().SetPosition(Vec3(0.f, 1.f, 2.5f));
    auto* confetti = burstObject->AddComponent<ParticleSystem>();
    confetti->seed = 7;
    confetti->looping = false;
    confetti->duration = 1.f;
    confetti->rateOverTime = 0.f;
    confetti->bursts = {ParticleBurst{0.f, FloatRange(60.f), 1, 0.1f}};
    confetti->startLifetime = FloatRange(2.f, 3.f);
    confetti->startSpeed = FloatRange(3.f, 5.f);
    confetti->startSize = FloatRange(0.12f, 0.2f);
    confetti->startColor = Color::FromRgb(0xFF3CAC);
    confetti->startColor2 = Color::FromRgb(0xFFE03C);
    confetti->randomStartColor = true;
    confetti->gravityModifier = 0.6f;
    confetti->drag = 1.f;
    confetti->shape = ParticleShape::Cone;
    confetti->shapeRadius = 0.2f;
    confetti->shapeAngle = 40.f;
    confetti->icon = "disc";
    confetti->simulationSpace = ParticleSpace::World;

    GameObject* glowObject = scene_->CreateGameObject("Glow");
    glowObject->transform().SetPosition(Vec3(1.4f, 0.3f, 1.2f));
    auto* glow = glowObject->AddComponent<ParticleSystem>();
    glow->seed = 3;
    glow->rateOverTime = 40.f;
    glow->startLifetime = FloatRange(0.6f, 1.f);
    glow->startSpeed = FloatRange(0.8f, 1.6f);
    glow->startSize = FloatRange(0.3f, 0.5f);
    glow->startColor = Color::FromRgb(0x66CCFF, 0.8f);
    glow->shape = ParticleShape::Circle;
    glow->shapeRadius = 0.6f;
    glow->blend = BlendMode::Additive;
    glow->sizeOverLifetime = AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
    glow->colorOverLifetime = Gradient::Blend(Color::White(), Color(1.f, 1.f, 1.f, 0.f));

    const char* icons[] = {"coin", "star", "dice5", "lock", "check", "hand"};
    for (int i = 0; i < 6; ++i) {
        GameObject* go = scene_->CreateGameObject(icons[i]);
        go->transform().SetPosition(Vec3(-2.5f + float(i), 3.6f, 4.f));
        auto* s = go->AddComponent<SpriteRenderer>();
        s->icon = icons[i];
        s->size = Vec2(0.8f);
        s->billboard = true;
    }

    GameObject* arcObject = scene_->CreateGameObject("Arc");
    auto* arc = arcObject->AddComponent<LineRenderer>();
    arc->pattern = LinePattern::Dotted;
    arc->startWidth = arc->endWidth = 0.14f;
    arc->dashLength = 0.1f;
    arc->gapLength = 0.22f;
    arc->colorGradient = Gradient::Blend(Color::White(), Color::FromRgb(0xFFE03C));
    const Vec3 from(-2.2f, 0.2f, 0.5f), to(-0.8f, 0.2f, 5.f);
    for (int j = 0; j < 15; ++j) {
        const float t = float(j + 1) / 15.f;
        arc->positions.push_back(from + (to - from) * t +
                                 Vec3(0.f, 2.f * std::sin(glm::pi<float>() * t), 0.f));
    }

    // A floating money notification over the runner.
    GameObject* noteObject = scene_->CreateGameObject("Notification");
    noteObject->transform().SetPosition(Vec3(-1.f, 2.45f, 1.2f));
    auto* note = noteObject->AddComponent<WorldText>();
    note->text = "+15 <sprite=0>";
    note->fontSize = 0.38f;
    note->billboard = true;
    note->color = Color::FromRgb(0xFFE03C);
    note->outlineWidth = 0.08f;
    note->outlineColor = Color::FromRgb(0x5A3A00);

    hit->GetAnimator()->SetTrigger(CharacterFigure::IsHitParameter);
    DrawFrames(24, "effects.png");

    ASSERT_EQ(picture_.width, 540);
    // The runner's shirt, seen from behind.
    const Rgb shirt =
        At(runner->GetBone(CharacterFigure::Bone::Spine)->TransformPoint(Vec3(0.f, 0.2f, -0.1f)));
    EXPECT_GT(shirt.b, shirt.r + 60) << "the runner's blue shirt should show";
    // The gunner's face, towards the camera.
    const Rgb face =
        At(gunner->GetBone(CharacterFigure::Bone::Head)->TransformPoint(Vec3(0.05f, 0.21f, 0.27f)));
    EXPECT_GT(face.r, 150) << "skin colour on the face";
    EXPECT_GT(face.r, face.b + 30);
    // The label: white text with a dark outline inside the green panel.
    const Vec3 label = times->transform().Position();
    EXPECT_GT(CountAround(label, 30, [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }), 40)
        << "white glyphs";
    EXPECT_GT(CountAround(label, 30, [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 70; }), 20)
        << "dark outline";
    // Confetti above the burst point: pink or yellow dots.
    const auto confettiColour = [](Rgb c) { return c.r > 200 && c.b < 190 && (c.g < 120 || c.g > 190); };
    EXPECT_GT(CountAround(Vec3(0.f, 2.2f, 2.5f), 90, confettiColour), 80) << "confetti dots";
    // The coin icon: gold.
    const Rgb coin = At(Vec3(-2.5f, 3.6f, 4.f));
    EXPECT_GT(coin.r, 180);
    EXPECT_GT(coin.r, coin.b + 100);
    // The notification: yellow digits and the gold coin after them.
    EXPECT_GT(CountAround(note->transform().Position(), 25,
                          [](Rgb c) { return c.r > 220 && c.g > 190 && c.b < 120; }),
              30);
    // The dotted arc: a white dot at its first point.
    EXPECT_GT(CountAround(arc->positions[0], 4, [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 200; }),
              4);
}

// Close up: idle facing the camera, running side on, and staggering; the poses must read at a glance.
TEST_F(RenderFxVisualTest, FigurePosesCloseUp) {
    camera_->transform().SetPosition(Vec3(0.f, 1.3f, -5.f));
    camera_->transform().LookAt(Vec3(0.f, 0.9f, 0.f));
    CharacterFigure* idle = Figure(Vec3(-1.1f, 0.f, 0.f), 180.f);
    CharacterFigure* runner = Figure(Vec3(0.f, 0.f, 0.f), 90.f);
    runner->GetAnimator()->SetFloat(CharacterFigure::SpeedParameter, 1.1f);
    runner->GetAnimator()->SetBool(CharacterFigure::IsMovingParameter, true);
    CharacterFigure* hit = Figure(Vec3(1.1f, 0.f, 0.f), 200.f);
    hit->GetAnimator()->SetBool(CharacterFigure::IsHitParameter, true);
    DrawFrames(40, "figures.png");

    // The staggering one leans back, its head behind its hips; the idle one wears its cap on top.
    const Vec3 lean = hit->GetBone(CharacterFigure::Bone::Head)->Position() -
                      hit->GetBone(CharacterFigure::Bone::Hips)->Position();
    EXPECT_LT(glm::dot(lean, hit->transform().Forward()), -0.05f) << "a hit figure leans back";
    const Rgb cap = At(idle->GetBone(CharacterFigure::Bone::Head)->TransformPoint(Vec3(0.f, 0.58f, 0.1f)));
    EXPECT_GT(cap.r, cap.g + 80) << "the red cap on top";
}

}  // namespace
}  // namespace engine
