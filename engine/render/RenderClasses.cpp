#include "engine/render/RenderClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RendererComponent.h"

namespace engine {

void RegisterRenderClasses(ClassRegistry& registry) {
    registry.RegisterAbstract<RendererComponent>("engine.RendererComponent");
    registry.RegisterComponent<Camera>("engine.Camera");
    registry.RegisterComponent<MeshRenderer, RendererComponent>("engine.MeshRenderer");
    registry.RegisterComponent<Animator>("engine.Animator");
}

}  // namespace engine
