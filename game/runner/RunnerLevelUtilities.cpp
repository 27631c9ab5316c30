/*
 * Builds level objects under a parent and clears them away again. Failures are logged and come
 * back as nullptr, so callers have to check the result.
 */
#include "game/runner/RunnerLevelUtilities.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/core/Transform.h"

engine::GameObject* RunnerLevelUtilities::CreateFromTemplate(const engine::TemplateRef& objectTemplate,
                                                             engine::Transform& parent) {
    if (objectTemplate.Empty()) {
        engine::LogError("\"", parent.gameObject().Path(), "\": no template given to create a child from");
        return nullptr;
    }
    return engine::TemplateLibrary::Default().Instantiate(objectTemplate, parent.gameObject().scene(),
                                                          &parent);
}

void RunnerLevelUtilities::ReportMissingComponent(const engine::TemplateRef& objectTemplate,
                                                  engine::GameObject& instance) {
    engine::LogError("Template \"", objectTemplate.name,
                     "\" has no component of the expected class at its root");
    // The caller gets only nullptr, so an instance left alive here would stay under the parent
    // with nobody holding it.
    instance.scene().DestroyImmediate(&instance);
}

void RunnerLevelUtilities::DestroyAllChildren(engine::Transform& parent) {
    engine::Scene& scene = parent.gameObject().scene();
    // The children are collected before the first one is destroyed, because destroying them during
    // the walk would change the list being walked.
    std::vector<engine::Handle<engine::GameObject>> children;
    for (engine::Transform* child : parent.Children()) children.emplace_back(&child->gameObject());
    for (auto it = children.rbegin(); it != children.rend(); ++it) scene.DestroyImmediate(it->Get());
}
