#include "engine/core/TemplateLibrary.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/JsonFields.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

constexpr int MaxNesting = 32;  // guards against templates that include themselves
// Far deeper than any real object tree; keeps a hostile file from exhausting the stack.
constexpr int MaxChildDepth = 64;

std::unique_ptr<TemplateLibrary>& DefaultSlot() {
    static std::unique_ptr<TemplateLibrary> library;
    return library;
}

bool IsObjectProperty(std::string_view key) {
    return key == "name" || key == "active" || key == "layer" || key == "position" || key == "rotation" ||
           key == "scale";
}

// Keeps the error context's object, component and reference root for the duration of a scope.
struct ContextScope {
    JsonReadContext& ctx;
    const GameObject* savedObject;
    std::string_view savedComponent;
    GameObject* savedRoot;
    ContextScope(JsonReadContext& c)
        : ctx(c), savedObject(c.object), savedComponent(c.component), savedRoot(c.referenceRoot) {}
    ~ContextScope() {
        ctx.object = savedObject;
        ctx.component = savedComponent;
        ctx.referenceRoot = savedRoot;
    }
};

}  // namespace

TemplateLibrary::TemplateLibrary(std::string root) : root_(std::move(root)) {}

TemplateLibrary& TemplateLibrary::Default() {
    auto& slot = DefaultSlot();
    if (!slot) slot = std::make_unique<TemplateLibrary>(RUNNER_CONTENT_DIR);
    return *slot;
}

void TemplateLibrary::SetDefault(std::unique_ptr<TemplateLibrary> library) {
    DefaultSlot() = std::move(library);
}

void TemplateLibrary::Add(std::string name, nlohmann::json document) {
    cache_[std::move(name)] = std::move(document);
}

const nlohmann::json* TemplateLibrary::Load(std::string_view name) {
    if (const auto it = cache_.find(name); it != cache_.end()) return it->second ? &*it->second : nullptr;
    const std::string path = Concat(root_, "/", name, ".json");
    std::optional<nlohmann::json> document =
        JsonFile::Load(path, Concat("Template \"", name, "\""), "nothing is built from it");
    if (document && !document->is_object()) {
        LogError(path, ": a template must be a JSON object");
        document.reset();
    }
    auto& slot = cache_[std::string(name)];
    slot = std::move(document);
    return slot ? &*slot : nullptr;
}

bool TemplateLibrary::Exists(std::string_view name) {
    return Load(name) != nullptr;
}

GameObject* TemplateLibrary::Instantiate(std::string_view name, Scene& scene, Transform* parent,
                                         std::optional<Pose> worldPose) {
    const nlohmann::json* document = Load(name);
    if (!document) return nullptr;
    JsonReadContext ctx(Concat(root_, "/", name, ".json"));
    scene.BeginCreationBatch();
    GameObject* root = Build(*document, true, scene, parent, ctx, 0, 0);
    if (root) ctx.ResolveReferences();
    if (ctx.HasErrors() && root) {
        // A half-built tree would play wrongly; leave nothing behind.
        scene.EndCreationBatch();
        scene.DestroyImmediate(root);
        return nullptr;
    }
    if (root && worldPose) root->transform().SetPositionAndRotation(worldPose->position, worldPose->rotation);
    scene.EndCreationBatch();
    return root;
}

bool TemplateLibrary::ApplyObjectProperties(GameObject& go, const nlohmann::json& node,
                                            JsonReadContext& ctx) {
    bool ok = true;
    if (const auto it = node.find("name"); it != node.end()) {
        std::string name;
        if (ReadJsonValue(*it, name, ctx, "name")) go.SetName(name);
        ctx.object = &go;
    }
    if (const auto it = node.find("layer"); it != node.end()) {
        if (it->is_string()) {
            const int layer = Layers::NameToLayer(it->get<std::string>());
            if (layer < 0) {
                ctx.Error("layer", Concat("unknown layer \"", it->get<std::string>(), "\""));
                ok = false;
            } else {
                go.SetLayer(layer);
            }
        } else {
            int layer = 0;
            if (ReadJsonValue(*it, layer, ctx, "layer")) go.SetLayer(layer);
        }
    }
    Transform& t = go.transform();
    if (const auto it = node.find("position"); it != node.end()) {
        Vec3 p;
        if (ReadJsonValue(*it, p, ctx, "position")) t.SetLocalPosition(p);
    }
    if (const auto it = node.find("rotation"); it != node.end()) {
        Quat q;
        if (ReadJsonValue(*it, q, ctx, "rotation")) t.SetLocalRotation(q);
    }
    if (const auto it = node.find("scale"); it != node.end()) {
        Vec3 s;
        if (it->is_number()) {
            s = Vec3(it->get<float>());
            t.SetLocalScale(s);
        } else if (ReadJsonValue(*it, s, ctx, "scale")) {
            t.SetLocalScale(s);
        }
    }
    if (const auto it = node.find("active"); it != node.end()) {
        bool active = true;
        if (ReadJsonValue(*it, active, ctx, "active")) go.SetActive(active);
    }
    return ok;
}

GameObject* TemplateLibrary::Build(const nlohmann::json& node, bool documentRoot, Scene& scene,
                                   Transform* parent, JsonReadContext& ctx, int depth, int childDepth) {
    ContextScope scope(ctx);
    if (!node.is_object()) {
        ctx.Error("", "an object node must be a JSON object");
        return nullptr;
    }
    if (depth > MaxNesting) {
        ctx.Error("template", "templates nest too deeply (does one include itself?)");
        return nullptr;
    }
    if (childDepth > MaxChildDepth) {
        ctx.Error("children", Concat("objects nest more than ", MaxChildDepth, " levels deep"));
        return nullptr;
    }

    if (const auto it = node.find("template"); it != node.end()) {
        if (!it->is_string()) {
            ctx.Error("template", "expected a template name");
            return nullptr;
        }
        const std::string nestedName = it->get<std::string>();
        const nlohmann::json* nested = Load(nestedName);
        if (!nested) {
            ctx.Error("template", Concat("nested template \"", nestedName, "\" cannot be loaded"));
            return nullptr;
        }
        for (const auto& [key, value] : node.items())
            if (key != "template" && key != "overrides" && !IsObjectProperty(key))
                ctx.Error(key, "unknown key on a nested template");
        // Faults inside the nested template are in its own file; its placement and overrides are here.
        const std::string outerSource = ctx.Source();
        ctx.SetSource(Concat(root_, "/", nestedName, ".json (used in ", outerSource, ")"));
        GameObject* go = Build(*nested, true, scene, parent, ctx, depth + 1, childDepth);
        ctx.SetSource(outerSource);
        if (!go) return nullptr;
        ctx.object = go;
        ApplyObjectProperties(*go, node, ctx);
        if (const auto ov = node.find("overrides"); ov != node.end()) ApplyOverrides(*go, *ov, ctx);
        return go;
    }

    GameObject* go = scene.CreateGameObject("GameObject", parent);
    if (documentRoot) ctx.referenceRoot = go;
    ctx.object = go;
    for (const auto& [key, value] : node.items())
        if (key != "components" && key != "children" && !IsObjectProperty(key)) ctx.Error(key, "unknown key");
    ApplyObjectProperties(*go, node, ctx);

    if (const auto comps = node.find("components"); comps != node.end()) {
        if (!comps->is_array()) {
            ctx.Error("components", "expected an array");
        } else {
            for (const auto& entry : *comps) {
                const auto type = entry.find("type");
                if (!entry.is_object() || type == entry.end() || !type->is_string()) {
                    ctx.Error("components", "each component needs a \"type\" string");
                    continue;
                }
                const std::string& typeName = type->get_ref<const std::string&>();
                ctx.component = typeName;
                const ClassInfo* info = ClassRegistry::Instance().Find(typeName);
                if (!info || !info->createComponent) {
                    ctx.Error("type", Concat("unknown component class \"", typeName, "\""));
                    ctx.component = {};
                    continue;
                }
                Component* c = go->AddComponent(info->createComponent());
                info->readComponentFields(*c, entry, ctx);
                ctx.component = {};
            }
        }
    }

    if (const auto kids = node.find("children"); kids != node.end()) {
        if (!kids->is_array()) {
            ctx.Error("children", "expected an array");
        } else {
            for (const auto& child : *kids)
                Build(child, false, scene, &go->transform(), ctx, depth, childDepth + 1);
        }
    }
    return go;
}

void TemplateLibrary::ApplyOverrides(GameObject& root, const nlohmann::json& overrides,
                                     JsonReadContext& ctx) {
    ContextScope scope(ctx);
    ctx.referenceRoot = &root;
    if (!overrides.is_object()) {
        ctx.Error("overrides", "expected an object of path -> changes");
        return;
    }
    for (const auto& [path, changes] : overrides.items()) {
        GameObject* target = &root;
        if (!path.empty() && path != ".") {
            Transform* t = root.transform().Find(path);
            if (!t) {
                ctx.Error("overrides", Concat("path \"", path, "\" names no object in the template"));
                continue;
            }
            target = &t->gameObject();
        }
        ctx.object = target;
        if (!changes.is_object()) {
            ctx.Error("overrides", "each override must be an object");
            continue;
        }
        ApplyObjectProperties(*target, changes, ctx);
        for (const auto& [key, fields] : changes.items()) {
            if (IsObjectProperty(key)) continue;
            ctx.component = key;
            const ClassInfo* info = ClassRegistry::Instance().Find(key);
            Component* c = nullptr;
            if (info)
                for (const auto& owned : target->Components()) {
                    Component& candidate = *owned;
                    if (std::type_index(typeid(candidate)) == info->type) c = &candidate;
                }
            if (!c) {
                ctx.Error("overrides", Concat("the object has no component \"", key, "\""));
                ctx.component = {};
                continue;
            }
            info->readComponentFields(*c, fields, ctx);
            ctx.component = {};
        }
    }
}

}  // namespace engine
