#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

// What the content check found: one line per hazard, naming the file, the object path in it and
// the field, so a designer can go straight to the spot.
class ContentReport {
public:
    // "<file>: <objectPath>: <field>: <problem>"; an empty path or field is left out.
    void Add(std::string_view file, std::string_view objectPath, std::string_view field,
             std::string_view problem);
    // A problem the loading code logged itself; its line already names the object and the field, and
    // is prefixed with `file` unless it starts with it.
    void AddLogged(std::string_view file, std::string_view line);

    // The path of `object` from `root` (the template's own root object), "" for the root itself.
    static std::string PathFrom(const engine::GameObject& root, const engine::GameObject& object);

    const std::vector<std::string>& Hazards() const { return hazards_; }
    bool Empty() const { return hazards_.empty(); }

private:
    std::vector<std::string> hazards_;
};
