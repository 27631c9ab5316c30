/*
 * Walks the scene tree depth first, parents before children, and keeps the first active and the
 * first inactive match in two slots that the recursion shares. The walk ends at the first active
 * match; an inactive one is returned only when the whole tree held no active one.
 */
#include "engine/ui/UIQuery.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

bool Matches(const GameObject& object, std::string_view query) {
    if (query.find('/') == std::string_view::npos) return object.Name() == query;
    const std::string path = object.Path();
    if (path == query) return true;
    // The character before the suffix must be a slash: "Panel/Start" fits "Menu/Panel/Start" but
    // not "Menu/BigPanel/Start", where that character is 'g'.
    return path.size() > query.size() && path.compare(path.size() - query.size(), query.size(), query) == 0 &&
           path[path.size() - query.size() - 1] == '/';
}

void Search(const Transform& node, std::string_view query, UIQuery::Filter filter, GameObject*& active,
            GameObject*& inactive) {
    GameObject& object = node.gameObject();
    // A destroyed object is passed over, but its children are still visited.
    if (!object.IsDestroyed() && Matches(object, query) && (!filter || filter(object))) {
        GameObject*& slot = object.ActiveInHierarchy() ? active : inactive;
        if (!slot) slot = &object;
    }
    for (const Transform* child : node.Children()) {
        if (active) return;
        Search(*child, query, filter, active, inactive);
    }
}

}  // namespace

GameObject* UIQuery::FindObject(Scene& scene, std::string_view pathOrName, Filter filter) {
    while (!pathOrName.empty() && pathOrName.front() == '/') pathOrName.remove_prefix(1);
    // Leading slashes are gone by now, so "/" alone finds nothing.
    if (pathOrName.empty()) return nullptr;
    GameObject* active = nullptr;
    GameObject* inactive = nullptr;
    for (const Transform* root : scene.Roots()) {
        if (active) break;
        Search(*root, pathOrName, filter, active, inactive);
    }
    return active ? active : inactive;
}

Button* FindButton(Scene& scene, std::string_view pathOrName) {
    return UIQuery::Find<Button>(scene, pathOrName);
}

Toggle* FindToggle(Scene& scene, std::string_view pathOrName) {
    return UIQuery::Find<Toggle>(scene, pathOrName);
}

}  // namespace engine
