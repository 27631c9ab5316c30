#pragma once
// A field naming an object template to instantiate ("pieces/Gate" -> content/pieces/Gate.json).
#include <string>

namespace engine {

struct TemplateRef {
    std::string name;
    bool Empty() const { return name.empty(); }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

}  // namespace engine
