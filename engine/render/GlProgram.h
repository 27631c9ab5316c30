#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/PropertyId.h"

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false (logged with the compiler's message) on failure.
    bool Build(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource);
    void Use() const;
    uint32_t Id() const { return id_; }
    // -1 when the program has no such uniform (it was unused and optimised away, or never declared).
    int Location(PropertyId id);
    int Location(const char* name);

private:
    uint32_t id_ = 0;
    std::unordered_map<int, int> byProperty_;
    std::unordered_map<std::string, int> byName_;
};

}  // namespace engine
