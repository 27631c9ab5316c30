#pragma once
#include <cstdint>

#include "engine/core/TemplateRef.h"

// One entry of the level list: the level's identifier (reported to analytics as text) and the
// template of its root object.
struct LevelData {
    int32_t ID = 0;
    engine::TemplateRef LevelTemplate;

    template <class V>
    void Reflect(V& v) {
        v("ID", ID);
        v("LevelTemplate", LevelTemplate);
    }
};
