#pragma once
// Object templates: JSON trees of named objects with components, field values, references
// and nested templates with overrides. Levels are templates too.
//
// A node:  { "name": "Gate", "layer": "MathGate", "active": true,
//            "position": [0, 0, 5], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//            "components": [ { "type": "engine.BoxCollider", "size": [3, 2, 0.1] } ],
//            "children": [ ...nodes... ] }
// A nested template in place of a node: { "template": "pieces/Gate", "name": "Gate1", "position": [...],
//            "overrides": { "": { "MathGate": { "value": 3 } }, "Left/Label": { "active": false } } }
// A reference field holds a path from its template's root: "Body/Hand", "" for the root itself.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/JsonFieldPlan.h"
#include "engine/core/Math.h"
#include "engine/core/TemplateRef.h"

namespace engine {

class GameObject;
class Scene;
class Transform;
class JsonReadContext;
struct ClassInfo;

class TemplateLibrary {
public:
    // Templates are files `<root>/<name>.json`.
    explicit TemplateLibrary(std::string root);

    // The library the game uses (content directory); tests may install their own.
    static TemplateLibrary& Default();
    static void SetDefault(std::unique_ptr<TemplateLibrary> library);

    const std::string& Root() const { return root_; }
    // A template given in memory (tests, generated content) under `name`.
    void Add(std::string name, nlohmann::json document);
    // Parsed document, cached; nullptr (reported) when missing or malformed.
    const nlohmann::json* Load(std::string_view name);
    bool Exists(std::string_view name);

    struct Pose {
        Vec3 position{0.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
    };
    // Creates the tree under `parent` (or at the root); every creation hook runs after all fields and
    // references are set. Returns nullptr, with one message per problem naming the file, the object
    // path and the field, when the template is malformed; nothing of a failed tree is left behind.
    GameObject* Instantiate(std::string_view name, Scene& scene, Transform* parent = nullptr,
                            std::optional<Pose> worldPose = std::nullopt);
    GameObject* Instantiate(const TemplateRef& ref, Scene& scene, Transform* parent = nullptr,
                            std::optional<Pose> worldPose = std::nullopt) {
        return Instantiate(ref.name, scene, parent, worldPose);
    }

private:
    // Where a component entry's (or override's) fields are, found when it is first read.
    struct ComponentPlan {
        std::type_index type;
        JsonFieldPlan fields;
    };
    JsonFieldPlan& PlanFor(const nlohmann::json& fields, const ClassInfo& info);
    GameObject* Build(const nlohmann::json& node, bool documentRoot, Scene& scene, Transform* parent,
                      JsonReadContext& ctx, int depth, int childDepth);
    void ApplyOverrides(GameObject& root, const nlohmann::json& overrides, JsonReadContext& ctx);

    std::string root_;
    std::map<std::string, std::optional<nlohmann::json>, std::less<>> cache_;
    std::unordered_map<const nlohmann::json*, ComponentPlan> componentPlans_;
};

}  // namespace engine
