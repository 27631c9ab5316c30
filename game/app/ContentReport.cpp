/*
 * Turns findings into one text line per hazard, kept in the order added, and builds the object
 * paths those lines carry.
 */
#include "game/app/ContentReport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void ContentReport::Add(std::string_view file, std::string_view objectPath, std::string_view field,
                        std::string_view problem) {
    std::string line(file);
    for (const std::string_view part : {objectPath, field})
        if (!part.empty()) line.append(": ").append(part);
    line.append(": ").append(problem);
    hazards_.push_back(std::move(line));
}

void ContentReport::AddLogged(std::string_view file, std::string_view line) {
    if (line.substr(0, file.size()) == file) {
        hazards_.emplace_back(line);
    } else {
        hazards_.push_back(std::string(file).append(": ").append(line));
    }
}

std::string ContentReport::PathFrom(const engine::GameObject& root, const engine::GameObject& object) {
    std::string path;
    // Climbs from the object to the root, putting each name in front: B under A under the root
    // gives "A/B". If root is not an ancestor, the climb ends at the topmost object.
    for (const engine::GameObject* o = &object; o && o != &root;) {
        path = path.empty() ? o->Name() : o->Name() + "/" + path;
        const engine::Transform* parent = o->transform().Parent();
        o = parent ? &parent->gameObject() : nullptr;
    }
    return path;
}
