// Template and level loading on any document: it builds, or refuses with logged errors and leaves
// nothing behind. Nested templates may name the game's own content.
#include "fuzz/FuzzedTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    support::GameWorld world;
    if (BuildFuzzedTemplate(world, "fuzz/Input", data, size)) world.Step(2);
    return 0;
}
