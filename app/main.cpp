// The game executable: parses the command line, starts the application and runs the main scene.
#include <cstdio>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "game/app/BalanceSimulator.h"
#include "game/app/ContentCheck.h"
#include "game/app/GameMain.h"

// Parses first, then picks one mode: help wins over the content check, which wins over simulation,
// and the normal game comes last. Bad arguments or a failed initialization exit with 2; otherwise
// the chosen mode's own result becomes the exit code.
int main(int argc, char** argv) {
    engine::AppOptions options;
    std::string error;
    if (!engine::AppOptions::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "game: %s\n%s", error.c_str(), engine::AppOptions::Usage());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(engine::AppOptions::Usage(), stdout);
        return 0;
    }
    if (options.checkContent) return RunContentCheck();
    // Set before the options are passed on, so simulator and application both receive it.
    options.appName = "Runner";
    if (options.simulate > 0) return BalanceSimulator(options).Run();
    engine::Application app(options);
    if (!app.Initialize()) {
        engine::LogError(app.Error());
        return 2;
    }
    return RunGame(app);
}
