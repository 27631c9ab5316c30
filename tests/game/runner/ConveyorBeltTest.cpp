// The belt that carries collected items into a mini-game.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameConfigs.h"
#include "game/runner/ConveyorBelt.h"
#include "game/runner/ItemConsumeStation.h"
#include "game/runner/MiniGameItemBase.h"
#include "support/GameWorld.h"
#include "support/LogLines.h"

namespace conveyorbelt_test {

// The smallest concrete item: the empty overrides satisfy the base class, leaving the ride itself
// as the only behaviour under test.
class BeltItem final : public MiniGameItemBase {
protected:
    void OnInitialize() override {}
    void OnProgressChanged(float) override {}
};

// Wires a station at z 60 with the belt as its child and the mesh below the belt. The speed is
// written after configs.Initialize(), so that call cannot overwrite it, and before the belt
// exists.
struct BeltWorld : support::GameWorld {
    explicit BeltWorld(float slideSpeed = 20.f) {
        configs.Initialize();
        configs.ConveyorBeltSlideSpeed = slideSpeed;
        engine::GameObject* stationObject = scene.CreateGameObject("Station");
        stationObject->transform().SetPosition({5.f, 0.f, 60.f});
        station = stationObject->AddComponent<ItemConsumeStation>();
        engine::GameObject* beltObject = scene.CreateGameObject("Belt", &stationObject->transform());
        belt = beltObject->AddComponent<ConveyorBelt>();
        engine::GameObject* meshObject = scene.CreateGameObject("Mesh", &beltObject->transform());
        belt->beltMesh = meshObject->AddComponent<engine::MeshRenderer>();
        station->conveyorBelt = belt;
        station->Initialize();
        consumed = station->OnMiniGameItemConsumed.Subscribe([this](MiniGameItemBase&) { ++arrivals; });
    }
    // The scene belongs to the base class and would otherwise be torn down after the members, so
    // it is emptied here while the configuration and the counter still exist. The pointer is
    // cleared only if it names this world's configuration.
    ~BeltWorld() {
        scene.Clear();
        if (GameConfigs::Instance == &configs) GameConfigs::Instance = nullptr;
    }
    BeltItem& AddItem(const engine::Vec3& position) {
        engine::GameObject* object = scene.CreateGameObject("Item");
        object->transform().SetPosition(position);
        auto* item = object->AddComponent<BeltItem>();
        item->Initialize(100.f);
        return *item;
    }
    // As a member it is already listening when the constructor body builds the belt, so an error
    // about the speed logged during set-up is caught.
    support::LogLines log;
    GameConfigs configs;
    ItemConsumeStation* station = nullptr;
    ConveyorBelt* belt = nullptr;
    engine::Subscription consumed;
    int arrivals = 0;
};

// Only z counts: the station is also 5 to the side, yet (60 - 20) / 20 is exactly 2. From z 70 the
// difference is negative and is held at 0.
TEST(ConveyorBelt, RideTimeIsTheDistanceAlongTheBeltOverItsSpeed) {
    BeltWorld world;
    EXPECT_FLOAT_EQ(world.belt->RideDuration({0.f, 0.f, 20.f}), 2.f) << "40 units at 20 take 2 s";
    EXPECT_FLOAT_EQ(world.belt->RideDuration({0.f, 0.f, 70.f}), 0.f)
        << "an item past the station rides no time";
}

TEST(ConveyorBelt, ItemArrivesAtTheStationWhenItsRideIsOver) {
    BeltWorld world;
    BeltItem& item = world.AddItem({0.f, 0.f, 20.f});
    world.station->PushMiniGameItemToConveyorBelt(item);
    // These steps stop short of the 2 s ride; the 30 after them cover its rest and the vanish.
    world.Step(110);
    EXPECT_EQ(world.arrivals, 0) << "still riding before 2 s";
    world.Step(30);
    EXPECT_EQ(world.arrivals, 1) << "handed over once, after the ride and the vanish";
    EXPECT_NEAR(item.transform().Position().z, 60.f, 1e-3f);
    EXPECT_NEAR(item.transform().Position().x, 5.f, 1e-3f);
}

// A remote zero would leave the items on the belt for ever, and the mini-game waiting for them.
TEST(ConveyorBelt, SpeedOfZeroOrBelowFallsBackToTwenty) {
    for (const float speed : {0.f, -5.f}) {
        BeltWorld world(speed);
        EXPECT_FLOAT_EQ(world.belt->SlideSpeed(), 20.f) << speed;
        EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "ConveyorBeltSlideSpeed")) << speed;
    }
}

TEST(ConveyorBelt, SpansItsLengthBackwardsAndScrollsTowardTheStation) {
    BeltWorld world;
    // A mesh one unit long and centred on its origin, scaled to 40 and moved to -20, covers -40 to
    // 0, ending at the station.
    world.belt->SetLength(40.f);
    const engine::Transform& mesh = world.belt->beltMesh->transform();
    EXPECT_FLOAT_EQ(mesh.LocalScale().z, 40.f);
    EXPECT_FLOAT_EQ(mesh.LocalPosition().z, -20.f) << "reaches back over the affected range";
    world.Step(30);
    // Wrapping keeps the offset between -1 and 0 instead of letting it grow with running time.
    const float offset = world.belt->StripeOffset().y;
    EXPECT_LT(offset, 0.f);
    EXPECT_GT(offset, -1.f) << "wrapped, keeping its sign";
}

}  // namespace conveyorbelt_test
