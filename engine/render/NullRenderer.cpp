/*
 * Refuses screenshots in headless runs: logs the path with the reason and returns false.
 */
#include "engine/render/NullRenderer.h"

#include "engine/core/Log.h"

namespace engine {

bool NullRenderer::CaptureScreenshot(const std::string& path) {
    LogError("Screenshot '", path,
             "' not written: nothing is drawn without a window (run without --headless)");
    return false;
}

}  // namespace engine
