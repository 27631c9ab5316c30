#pragma once
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/app/GameMain.h"

namespace support {

// What a headless game test starts from: a fresh clock and input, an in-memory save, the game's
// classes and layer table, and a scene of its own made active. Steps frames as the application
// does, with input edges. Fixtures whose members the scene's objects still use clear the scene
// in their own destructor, before those members go.
class GameWorld {
public:
    GameWorld() {
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Prefs::Install(engine::PreferencesStore::InMemory());
        GameMain::RegisterClasses();
        // The player template and the layer lookups need the game's own layer table.
        std::string layers = RUNNER_CONTENT_DIR;
        layers += "/physics/layers.json";
        engine::LayerCollisionMatrix::LoadProjectFile(layers);
        engine::Scene::SetActive(&scene);
    }
    ~GameWorld() {
        scene.Clear();
        if (engine::Scene::Active() == &scene) engine::Scene::SetActive(nullptr);
        if (ownsTemplates_) engine::TemplateLibrary::SetDefault(nullptr);
        engine::Input::Reset();
        engine::Time::SetTimeScale(1.f);
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // A default template library of this world's own over the content folder, for templates the
    // test adds; dropped with the world.
    engine::TemplateLibrary& OwnTemplates() {
        engine::TemplateLibrary::SetDefault(std::make_unique<engine::TemplateLibrary>(RUNNER_CONTENT_DIR));
        ownsTemplates_ = true;
        return engine::TemplateLibrary::Default();
    }

    void Step(int frames = 1, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) {
            engine::Time::Advance(dt);
            engine::Input::BeginFrame();
            scene.Tick();
            engine::Input::EndFrame();
        }
    }
    // Steps until `done` holds or the frame budget runs out; true when it held.
    template <class Fn>
    bool StepUntil(Fn&& done, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    engine::Scene scene;

private:
    bool ownsTemplates_ = false;
};

}  // namespace support
