#pragma once
// The physics module's component classes, for templates.
namespace engine {

class ClassRegistry;

void RegisterPhysicsClasses(ClassRegistry& registry);

}  // namespace engine
