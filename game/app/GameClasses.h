#pragma once

namespace engine {
class ClassRegistry;
}

// Registers every game component class, in one fixed order, under its class name.
void RegisterGameClasses(engine::ClassRegistry& registry);
