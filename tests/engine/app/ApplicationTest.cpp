#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferencesStore.h"

using namespace engine;

namespace {

std::string FreshDataDir(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / ("runner-app-test-" + std::string(name));
    std::filesystem::remove_all(dir);
    return dir.string();
}

class CountingComponent : public Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

TEST(ApplicationTest, HeadlessRunStopsAfterFramesAndKeepsItsSave) {
    AppOptions options;
    options.headless = true;
    options.frames = 5;
    options.seed = 7;
    options.dataDir = FreshDataDir("frames");
    {
        Application app(options);
        ASSERT_TRUE(app.Initialize()) << app.Error();
        auto* counter = app.scene().CreateGameObject("counter")->AddComponent<CountingComponent>();
        int updatesSeen = 0;
        app.OnQuit.Subscribe([&] { updatesSeen = counter->updates; });
        int beforeInput = 0;
        app.OnBeforeInput.Subscribe([&] { ++beforeInput; });
        Prefs::SetInt("runs", 1);
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(app.FramesRun(), 5u);
        EXPECT_EQ(beforeInput, 5);
        EXPECT_EQ(updatesSeen, 5);
    }
    Prefs::Install(PreferencesStore::Open(options.dataDir + "/prefs.db"));
    EXPECT_EQ(Prefs::GetInt("runs"), 1) << "the save must survive the application";
    Prefs::Install(nullptr);
}

TEST(ApplicationTest, QuitRequestEndsTheLoopWithItsCode) {
    AppOptions options;
    options.headless = true;
    options.dataDir = FreshDataDir("quit");
    Application app(options);
    ASSERT_TRUE(app.Initialize()) << app.Error();
    app.OnBeforeInput.Subscribe([&] {
        if (app.FramesRun() == 3) app.RequestQuit(4);
    });
    EXPECT_EQ(app.Run(), 4);
    EXPECT_EQ(app.FramesRun(), 4u);
}

}  // namespace
