#pragma once
// Finds UI controls by name, so tests and bots can press buttons the way a player would.
// A query with a slash is a path: from a scene root ("Menu/Panel/Start"), or the end of any object's
// path ("Panel/Start"); a query without one is an object name. Only objects with the wanted
// component count; active ones win over inactive ones, then the first in scene order.
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {

class Button;
class Scene;
class Toggle;

class UIQuery {
public:
    using Filter = bool (*)(const GameObject&);

    static GameObject* FindObject(Scene& scene, std::string_view pathOrName, Filter filter = nullptr);
    template <class T>
    static T* Find(Scene& scene, std::string_view pathOrName) {
        GameObject* found =
            FindObject(scene, pathOrName, [](const GameObject& g) { return g.GetComponent<T>() != nullptr; });
        return found ? found->GetComponent<T>() : nullptr;
    }
};

Button* FindButton(Scene& scene, std::string_view pathOrName);
Toggle* FindToggle(Scene& scene, std::string_view pathOrName);

}  // namespace engine
