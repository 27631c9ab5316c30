/*
 * Turns JSON documents into trees of objects in a scene. Instantiate takes a document from the
 * cache, opens a creation batch and lets Build walk the nodes; Build calls itself for children and
 * for nested templates, whose result then receives the outer node's placement and overrides.
 * Problems gather in one JsonReadContext, so a single attempt can report many of them, and an
 * error anywhere discards the tree. References are resolved once the whole tree stands. Field
 * plans are keyed by the addresses of JSON nodes inside cached documents, so replacing a document
 * must also drop the plans.
 */
#include "engine/core/TemplateLibrary.h"

#include <algorithm>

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

// A function-local static is built on first use, so the slot can be reached from other static
// initialisers whatever their order.
std::unique_ptr<TemplateLibrary>& DefaultSlot() {
    static std::unique_ptr<TemplateLibrary> library;
    return library;
}

// The members of a node that set the object itself, found in one pass over the node's keys (a level
// reads thousands of nodes).
struct ObjectProperties {
    const nlohmann::json* name = nullptr;
    const nlohmann::json* layer = nullptr;
    const nlohmann::json* position = nullptr;
    const nlohmann::json* rotation = nullptr;
    const nlohmann::json* scale = nullptr;
    const nlohmann::json* active = nullptr;

    // The slot for `key`, or nullptr when it is not an object property.
    const nlohmann::json** Slot(std::string_view key) {
        // The length leaves at most two strings to compare: "scale" has five characters, so it is
        // tested against "layer" and "scale" and nothing else.
        switch (key.size()) {
            case 4:
                return key == "name" ? &name : nullptr;
            case 5:
                return key == "layer" ? &layer : key == "scale" ? &scale : nullptr;
            case 6:
                return key == "active" ? &active : nullptr;
            case 8:
                return key == "position" ? &position : key == "rotation" ? &rotation : nullptr;
            default:
                return nullptr;
        }
    }
};

// The node's object properties.
ObjectProperties FindObjectProperties(const nlohmann::json& node) {
    ObjectProperties found;
    for (auto it = node.begin(); it != node.end(); ++it)
        if (const nlohmann::json** slot = found.Slot(it.key())) *slot = &*it;
    return found;
}

// Every member of a node, found in the same one pass: the object's properties, what makes it a
// nested template or gives it components and children, and whether anything else is there.
struct NodeKeys {
    ObjectProperties properties;
    const nlohmann::json* nestedTemplate = nullptr;
    const nlohmann::json* overrides = nullptr;
    const nlohmann::json* components = nullptr;
    const nlohmann::json* children = nullptr;
    // Lets Build skip the second walk in ReportUnknownKeys for the usual node, which has no stray
    // keys.
    bool others = false;

    // The node must already be known to be an object, since it.key() throws on the elements of an
    // array. The stored pointers refer into the node and last only as long as its document.
    explicit NodeKeys(const nlohmann::json& node) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            if (const nlohmann::json** slot = Slot(key))
                *slot = &*it;
            else
                others = true;
        }
    }

private:
    const nlohmann::json** Slot(std::string_view key) {
        if (const nlohmann::json** slot = properties.Slot(key)) return slot;
        if (key == "template") return &nestedTemplate;
        if (key == "overrides") return &overrides;
        if (key == "components") return &components;
        if (key == "children") return &children;
        return nullptr;
    }
};

// Reports each key of `node` that is neither an object property nor in `allowed`.
void ReportUnknownKeys(const nlohmann::json& node, JsonReadContext& ctx,
                       std::initializer_list<std::string_view> allowed, const char* unknown) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        // The temporary's slot is only tested for null; the pointer would dangle if it were kept.
        if (ObjectProperties().Slot(key)) continue;
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) ctx.Error(key, unknown);
    }
}

// Applies what is present in a fixed order, whatever the order in the file. An absent property, or
// one that cannot be read, leaves the object's present value, which is what lets a nested
// template's node or an override change only what it names.
void ApplyObjectProperties(GameObject& go, const ObjectProperties& found, JsonReadContext& ctx) {
    if (found.name) {
        std::string name;
        if (ReadJsonValue(*found.name, name, ctx, "name")) go.SetName(name);
        ctx.object = &go;
    }
    if (const nlohmann::json* layer = found.layer) {
        // A layer may be given by name or by index; only the name goes through the lookup, where a
        // negative result means unknown.
        if (layer->is_string()) {
            const std::string& layerName = layer->get_ref<const std::string&>();
            const int index = Layers::NameToLayer(layerName);
            if (index < 0)
                ctx.Error("layer", Concat("unknown layer \"", layerName, "\""));
            else
                go.SetLayer(index);
        } else {
            int index = 0;
            if (ReadJsonValue(*layer, index, ctx, "layer")) go.SetLayer(index);
        }
    }
    Transform& t = go.transform();
    if (found.position) {
        Vec3 p;
        if (ReadJsonValue(*found.position, p, ctx, "position")) t.SetLocalPosition(p);
    }
    if (found.rotation) {
        Quat q;
        if (ReadJsonValue(*found.rotation, q, ctx, "rotation")) t.SetLocalRotation(q);
    }
    if (const nlohmann::json* scale = found.scale) {
        Vec3 s;
        // A single number scales evenly: "scale": 2 becomes (2, 2, 2).
        if (scale->is_number()) {
            s = Vec3(scale->get<float>());
            t.SetLocalScale(s);
        } else if (ReadJsonValue(*scale, s, ctx, "scale")) {
            t.SetLocalScale(s);
        }
    }
    if (found.active) {
        bool active = true;
        if (ReadJsonValue(*found.active, active, ctx, "active")) go.SetActive(active);
    }
}

// Keeps the error context's object, component and reference root for the duration of a scope.
struct ContextScope {
    JsonReadContext& ctx;
    const GameObject* savedObject;
    std::string_view savedComponent;
    GameObject* savedRoot;
    ContextScope(JsonReadContext& c)
        : ctx(c), savedObject(c.object), savedComponent(c.component), savedRoot(c.referenceRoot) {}
    // Build and ApplyOverrides return early on several errors, and a destructor covers each way
    // out. The source name is not saved here, so Build puts that back itself.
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
    // Created on first request, and again after SetDefault was given null.
    if (!slot) slot = std::make_unique<TemplateLibrary>(RUNNER_CONTENT_DIR);
    return *slot;
}

void TemplateLibrary::SetDefault(std::unique_ptr<TemplateLibrary> library) {
    // The previous library is destroyed here, and with it every document pointer that its Load
    // returned.
    DefaultSlot() = std::move(library);
}

void TemplateLibrary::Add(std::string name, nlohmann::json document) {
    // The plans point into the documents, one of which this may replace.
    componentPlans_.clear();
    cache_[std::move(name)] = std::move(document);
}

// The key is the address of the JSON node, not its content, so two equal component entries have
// separate plans, while building the same template twice finds the same one. The returned
// reference survives later insertions, as an unordered_map does not move its elements, but not a
// call to Add.
JsonFieldPlan& TemplateLibrary::PlanFor(const nlohmann::json& fields, const ClassInfo& info) {
    const auto [it, added] = componentPlans_.try_emplace(&fields, ComponentPlan{info.type, {}});
    // A class registered again under the name may list other fields.
    if (it->second.type != info.type) it->second = {info.type, {}};
    return it->second.fields;
}

// Documents live in map nodes, which stay put when others are inserted. Build depends on this: it
// is still walking one document when a nested template loads the next.
const nlohmann::json* TemplateLibrary::Load(std::string_view name) {
    if (const auto it = cache_.find(name); it != cache_.end()) return it->second ? &*it->second : nullptr;
    const std::string path = Concat(root_, "/", name, ".json");
    std::optional<nlohmann::json> document =
        JsonFile::Load(path, Concat("Template \"", name, "\""), "nothing is built from it");
    if (document && !document->is_object()) {
        LogError(path, ": a template must be a JSON object");
        document.reset();
    }
    // A failure is stored too, as an empty optional, so a missing file is read and reported once
    // and later calls return nullptr straight away. Add can still fill the entry.
    auto& slot = cache_[std::string(name)];
    slot = std::move(document);
    return slot ? &*slot : nullptr;
}

bool TemplateLibrary::Exists(std::string_view name) {
    return Load(name) != nullptr;
}

// Everything from building to the final pose happens inside one creation batch, and each path
// after BeginCreationBatch must end it exactly once.
GameObject* TemplateLibrary::Instantiate(std::string_view name, Scene& scene, Transform* parent,
                                         std::optional<Pose> worldPose) {
    const nlohmann::json* document = Load(name);
    if (!document) return nullptr;
    JsonReadContext ctx(Concat(root_, "/", name, ".json"));
    scene.BeginCreationBatch();
    GameObject* root = Build(*document, true, scene, parent, ctx, 0, 0);
    // This waits until the whole tree exists because a reference may name an object that comes
    // later in the document.
    if (root) ctx.ResolveReferences();
    // Build returns an object even when a field or a child in it failed, so the context decides
    // success, not the pointer. A null root means Build gave up before creating anything, leaving
    // nothing to destroy.
    if (ctx.HasErrors() && root) {
        // A half-built tree would play wrongly; leave nothing behind.
        scene.EndCreationBatch();
        scene.DestroyImmediate(root);
        return nullptr;
    }
    // Replaces the position and rotation from the document but keeps its scale. It is done before
    // the batch ends so that creation hooks already see the final place.
    if (root && worldPose) root->transform().SetPositionAndRotation(worldPose->position, worldPose->rotation);
    scene.EndCreationBatch();
    return root;
}

// Builds one node and what lies below it. It returns nullptr only when it created nothing for the
// node; later faults are recorded in ctx and the walk goes on to find more. depth counts nested
// templates and childDepth counts parent-child steps, both along the current path rather than over
// the whole tree.
GameObject* TemplateLibrary::Build(const nlohmann::json& node, bool documentRoot, Scene& scene,
                                   Transform* parent, JsonReadContext& ctx, int depth, int childDepth) {
    ContextScope scope(ctx);
    if (!node.is_object()) {
        ctx.Error("", "an object node must be a JSON object");
        return nullptr;
    }
    // Depths 0 to 32 are built and 33 is refused. A template that includes itself directly never
    // raises childDepth, so this is the check that stops it.
    if (depth > MaxNesting) {
        ctx.Error("template", "templates nest too deeply (does one include itself?)");
        return nullptr;
    }
    // childDepth carries on through nested templates, so splitting a deep tree over several files
    // does not get round this limit.
    if (childDepth > MaxChildDepth) {
        ctx.Error("children", Concat("objects nest more than ", MaxChildDepth, " levels deep"));
        return nullptr;
    }

    const NodeKeys keys(node);
    if (const nlohmann::json* nestedTemplate = keys.nestedTemplate) {
        if (!nestedTemplate->is_string()) {
            ctx.Error("template", "expected a template name");
            return nullptr;
        }
        const std::string& nestedName = nestedTemplate->get_ref<const std::string&>();
        const nlohmann::json* nested = Load(nestedName);
        if (!nested) {
            ctx.Error("template", Concat("nested template \"", nestedName, "\" cannot be loaded"));
            return nullptr;
        }
        // Components and children are known keys, but they belong to plain nodes; here they are
        // reported, since additions to a nested template are not supported.
        if (keys.others || keys.components || keys.children)
            ReportUnknownKeys(node, ctx, {"template", "overrides"}, "unknown key on a nested template");
        // Faults inside the nested template are in its own file; its placement and overrides are here.
        const std::shared_ptr<const std::string> outerSource = ctx.SharedSource();
        // outerSource shares ownership of the old name, which keeps it alive while the context
        // holds the longer one.
        ctx.SetSource(Concat(root_, "/", nestedName, ".json (used in ", *outerSource, ")"));
        GameObject* go = Build(*nested, true, scene, parent, ctx, depth + 1, childDepth);
        ctx.SetSource(outerSource);
        if (!go) return nullptr;
        // The inner Build restored the context's object on leaving, so it has to be pointed at the
        // new one for the messages below.
        ctx.object = go;
        // The outer node is applied after the template's own values and so wins: a template at [0,
        // 0, 5] placed with "position": [1, 0, 0] ends at [1, 0, 0]. Overrides come last and can
        // change even that through the path "".
        ApplyObjectProperties(*go, keys.properties, ctx);
        if (keys.overrides) ApplyOverrides(*go, *keys.overrides, ctx);
        return go;
    }

    GameObject* go = scene.CreateGameObject("GameObject", parent);
    // Only the top node of a document sets this. Its plain children inherit it, and a nested
    // template sets its own until its scope ends, so paths are read from the root of the file they
    // are written in.
    if (documentRoot) ctx.referenceRoot = go;
    ctx.object = go;
    // "overrides" has meaning only beside "template", so on a plain node it counts as unknown.
    if (keys.others || keys.overrides)
        ReportUnknownKeys(node, ctx, {"components", "children"}, "unknown key");
    ApplyObjectProperties(*go, keys.properties, ctx);

    if (const nlohmann::json* comps = keys.components) {
        if (!comps->is_array()) {
            ctx.Error("components", "expected an array");
        } else {
            for (const auto& entry : *comps) {
                // find gives end() on a value that is not an object, so it can be called before
                // the is_object test; the iterator is dereferenced only after both tests pass.
                const auto type = entry.find("type");
                if (!entry.is_object() || type == entry.end() || !type->is_string()) {
                    ctx.Error("components", "each component needs a \"type\" string");
                    continue;
                }
                const std::string& typeName = type->get_ref<const std::string&>();
                ctx.component = typeName;
                const ClassInfo* info = ClassRegistry::Instance().Find(typeName);
                // A class can be registered without a factory, and such a class cannot be used as
                // a component here.
                if (!info || !info->createComponent) {
                    ctx.Error("type", Concat("unknown component class \"", typeName, "\""));
                    ctx.component = {};
                    continue;
                }
                Component* c = go->AddComponent(info->createComponent());
                info->readComponentFields(*c, entry, ctx, &PlanFor(entry, *info));
                ctx.component = {};
            }
        }
    }

    if (const nlohmann::json* kids = keys.children) {
        if (!kids->is_array()) {
            ctx.Error("children", "expected an array");
        } else {
            // The result is not needed: a child that fails has left an error in ctx, and that
            // makes Instantiate drop the whole tree.
            for (const auto& child : *kids)
                Build(child, false, scene, &go->transform(), ctx, depth, childDepth + 1);
        }
    }
    return go;
}

// Changes an already built nested template. References in the overrides are read from that
// template's root, not from the root of the file that holds them.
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
        // Both "" and "." mean the root. Other paths are matched against names as they are at this
        // moment, so an override that renames "Left" makes a later "Left/Label" miss.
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
        // The other keys name components.
        ApplyObjectProperties(*target, FindObjectProperties(changes), ctx);
        for (const auto& [key, fields] : changes.items()) {
            if (ObjectProperties().Slot(key)) continue;
            ctx.component = key;
            const ClassInfo* info = ClassRegistry::Instance().Find(key);
            // The dynamic type must equal the registered one, so naming a base class does not find
            // a derived component. The loop does not stop at a match: with two components of the
            // class, the last one is changed.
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
            // Only the fields listed in the override are passed, on top of those the template has
            // already read.
            info->readComponentFields(*c, fields, ctx, &PlanFor(fields, *info));
            ctx.component = {};
        }
    }
}

}  // namespace engine
