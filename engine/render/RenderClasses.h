#pragma once
// Registers the render module's components with the class registry: engine.Camera, engine.MeshRenderer,
// engine.Animator.
namespace engine {

class ClassRegistry;

void RegisterRenderClasses(ClassRegistry& registry);

}  // namespace engine
