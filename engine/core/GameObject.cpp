/*
 * Keeps a node's active state, layer and component list in step with its subtree and its scene.
 * Active changes run from the top down: SetActive stores the node's own flag, then
 * RefreshActiveInHierarchy combines it with the parent's cached result and moves on to the
 * children.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

std::string GameObject::Path() const {
    std::string path = name_;
    for (const Transform* t = transform_.Parent(); t; t = t->Parent())
        path = t->gameObject().Name() + "/" + path;
    return path;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    transform_.HierarchyChanged();
    RefreshActiveInHierarchy();
}

void GameObject::ComponentsChanged() {
    // The counter is shared by all objects, so two changes never yield the same version, even on
    // different objects.
    componentsVersion_ = ++versionCounter_;
    transform_.HierarchyChanged();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        LogError("GameObject ", Path(), ": layer ", layer, " is outside 0..31");
        return;
    }
    layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : transform_.Children()) child->gameObject().SetLayerRecursively(layer);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    ComponentsChanged();
    // Registered last, so scene code run from here finds the owner set and the component in the
    // list.
    scene_->RegisterComponent(*raw);
    return raw;
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.Parent();
    const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // A child's result depends only on its own flag and this one, so an unchanged value ends the
    // walk for the whole subtree.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (!destroyed_) scene_->OnActiveChanged(*this, now);
    // Children may be reparented by the hooks above; walk a copy.
    const std::vector<Transform*> children = transform_.Children();
    for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy();
}

}  // namespace engine
