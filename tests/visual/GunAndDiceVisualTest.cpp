// The gun of every year and the three dice, drawn from their content templates: each year's gun
// must cover more of the picture than the one before, and every die must show dark markers on a
// light body. With RENDER_SCREENSHOT_DIR set the pictures are kept for looking at.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/render/Camera.h"
#include "game/app/GameMain.h"
#include "game/track/DiceObject.h"
#include "support/OffscreenRenderTest.h"

namespace {

using support::Rgb;

// Draws content templates into an offscreen scene and judges them by counting pixels, with no
// reference image. SetUp adds a template library and a main camera to the base's window and scene.
// A test then aims with LookFrom, puts objects in with Place and calls DrawFrames. Covered and the
// picture checks read only the last frame DrawFrames kept, so they must come after it.
class GunAndDiceVisualTest : public support::OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function; going on would use a
        // null scene_.
        if (HasFatalFailure()) return;
        GameMain::RegisterClasses();
        templates_ = std::make_unique<engine::TemplateLibrary>(RUNNER_CONTENT_DIR);
        camera_ = scene_->CreateGameObject("Camera");
        camera_->AddComponent<engine::Camera>()->isMain = true;
    }
    void LookFrom(const engine::Vec3& position, const engine::Vec3& target) {
        camera_->transform().SetPosition(position);
        camera_->transform().LookAt(target);
    }
    // A template that can't be instantiated is recorded as a failure without ending the test, and
    // null is returned.
    engine::GameObject* Place(const std::string& name, const engine::Vec3& position) {
        engine::GameObject* object = templates_->Instantiate(name, *scene_);
        EXPECT_NE(object, nullptr) << name;
        if (object) object->transform().SetPosition(position);
        return object;
    }
    // Share of the picture that is not the empty sky of the top-left corner.
    float Covered() const {
        // Screen y counts from the bottom, so height - 3 is row 2 from the top.
        const Rgb sky = picture_.At({2.f, float(picture_.height - 3)});
        return picture_.Share({0.f, 0.f}, {float(picture_.width), float(picture_.height)}, [&](Rgb c) {
            // The three channel differences are summed: 10 + 10 + 20 = 40 still counts as sky.
            return std::abs(c.r - sky.r) + std::abs(c.g - sky.g) + std::abs(c.b - sky.b) > 40;
        });
    }

    // Outlives the scene, since TearDown resets scene_ before the fixture's members are destroyed.
    std::unique_ptr<engine::TemplateLibrary> templates_;
    engine::GameObject* camera_ = nullptr;
};

TEST_F(GunAndDiceVisualTest, EachYearsGunIsPlainlyBiggerThanTheLast) {
    LookFrom({2.4f, 0.9f, 0.25f}, {0.f, 0.f, 0.25f});
    float previous = 0.f;
    engine::GameObject* gun = nullptr;
    for (int year = 1; year <= 5; ++year) {
        SCOPED_TRACE(year);
        // The last gun must go first, or it would add to the next one's coverage.
        if (gun) scene_->DestroyImmediate(gun);
        gun = Place("guns/Gun" + std::to_string(year), engine::math::Zero);
        DrawFrames(2, "Gun" + std::to_string(year) + ".png");
        const float covered = Covered();
        // Year 1 only has to cover something; after a share of 0.10 the next must exceed 0.11.
        EXPECT_GT(covered, previous * 1.1f) << "year " << year << " covers " << covered;
        previous = covered;
    }
}

TEST_F(GunAndDiceVisualTest, TheThreeDiceShowDarkMarkersOnLightFaces) {
    LookFrom({0.f, 3.f, -7.f}, {0.f, 0.6f, 0.f});
    struct Case {
        int value;
        float x;
    };
    for (const Case& c : {Case{5, -1.5f}, Case{11, 0.f}, Case{20, 1.5f}}) {
        engine::GameObject* holder = Place("dice/ObstacleDiceObject", {c.x, 0.6f, 0.f});
        auto* dice = holder->GetComponent<DiceObject>();
        dice->Initialize(c.value, true);
        dice->CreateDice(holder->transform());
    }
    DrawFrames(20, "Dice.png");
    const auto dark = [](Rgb c) { return c.r + c.g + c.b < 120; };
    const auto light = [](Rgb c) { return c.r + c.g + c.b > 420; };
    const float w = float(picture_.width), h = float(picture_.height);
    for (const float column : {0.8f, 0.5f, 0.2f}) {
        SCOPED_TRACE(column);
        // At a width of 540, column 0.8 spans x from 378 to 486.
        const engine::Vec2 min(w * (column - 0.1f), h * 0.3f), max(w * (column + 0.1f), h * 0.75f);
        EXPECT_GT(picture_.Share(min, max, dark), 0.002f) << "markers";
        EXPECT_GT(picture_.Share(min, max, light), 0.02f) << "a light body";
    }
}

}  // namespace
