#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/TemplateRef.h"

namespace engine {
class Transform;
}

// Creating level objects from templates.
class RunnerLevelUtilities {
public:
    // A new instance of the template under `parent`; nullptr (logged) when it cannot be built.
    static engine::GameObject* CreateFromTemplate(const engine::TemplateRef& objectTemplate,
                                                  engine::Transform& parent);
    // The same, answering the instance's T; an instance without one is destroyed again (logged).
    template <class T>
    static T* CreateFromTemplate(const engine::TemplateRef& objectTemplate, engine::Transform& parent) {
        engine::GameObject* instance = CreateFromTemplate(objectTemplate, parent);
        if (!instance) return nullptr;
        if (T* component = instance->GetComponent<T>()) return component;
        ReportMissingComponent(objectTemplate, *instance);
        return nullptr;
    }
    // Every child of `parent` goes at once, from the last to the first.
    static void DestroyAllChildren(engine::Transform& parent);

private:
    static void ReportMissingComponent(const engine::TemplateRef& objectTemplate,
                                       engine::GameObject& instance);
};
