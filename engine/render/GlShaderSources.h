#pragma once
// GLSL 330 core sources of the GL renderer's programs.
#include <string>

#include "engine/render/Material.h"

namespace engine {

class GlShaderSources {
public:
    // Instanced world meshes, one variant per shader kind.
    static std::string WorldVertex();
    static std::string WorldFragment(ShaderKind kind);
    // Full-screen sky gradient.
    static std::string SkyVertex();
    static std::string SkyFragment();
    // Per-frame triangles: world space (dynamic) or pixels (overlay).
    static std::string ColoredVertex();
    static std::string ColoredFragment();
};

}  // namespace engine
