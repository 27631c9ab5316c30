#pragma once
// Owns the scene's objects and services and runs one frame's phases in a fixed order:
// systems' frame start (UI routing), starts, fixed steps (with physics), Update, tweens and timers,
// LateUpdate, deferred destroys.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the application runs (the last one made, unless set).
    static Scene* Active() { return active_; }
    static void SetActive(Scene* scene) { active_ = scene; }

    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Deferred to the end of the frame; harmless on nullptr or twice.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // Destroys every object at once (shutdown, test teardown).
    void Clear();

    const std::vector<Transform*>& Roots() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }
    // Finds by a path of names from a root ("Level/Roads/Road1").
    GameObject* Find(std::string_view path) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Transform* root : roots_)
            if (T* found = root->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Transform* root : roots_) {
            auto part = root->gameObject().GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    // The scene's service of type T, made on first use (T is constructed with the scene).
    template <class T>
    T& System() {
        if (T* existing = FindSystem<T>()) return *existing;
        auto made = std::make_unique<T>(*this);
        T* raw = made.get();
        AddSystem(SystemKind<T>(), std::move(made));
        return *raw;
    }
    // Game code asks for systems many times a frame: an index by kind, not a search by type.
    template <class T>
    T* FindSystem() const {
        const size_t kind = SystemKind<T>();
        return kind < systemsByKind_.size() ? static_cast<T*>(systemsByKind_[kind]) : nullptr;
    }

    // One frame of game logic; the caller advanced Time before and draws after.
    void Tick();
    // The phases of Tick, for tests that need to stop between them.
    void RunStarts();
    void RunFixedSteps();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();

    // Creation hooks of components added while a batch is open wait until it closes, so that
    // a template's fields and references are all set before any Awake runs.
    void BeginCreationBatch();
    void EndCreationBatch();

    uint64_t TickIndex() const { return tickIndex_; }
    void NotifyApplicationQuit();
    void NotifyApplicationPause(bool paused);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // A small number for each system type, handed out on first use.
    template <class T>
    static size_t SystemKind() {
        static const size_t kind = nextSystemKind_++;
        return kind;
    }
    void AddSystem(size_t kind, std::unique_ptr<SceneSystem> system);
    void RegisterComponent(Component& c);
    void RunCreationHooks(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void OnActiveChanged(GameObject& root, bool nowActive);
    void MarkDestroyed(GameObject& object);
    void RunDestroyHooks(GameObject& object);
    void DestroyQueuedObjects(std::vector<Handle<GameObject>>& objects);
    void FreeObject(GameObject& object);
    void DestroyComponentNow(Component& c);
    void UnlistComponent(Component& c);
    void MergePendingUpdates();
    void CompactUpdateList();
    template <class Fn>
    void ForEachUpdating(Component::Phase phase, Fn&& fn);
    template <class Fn>
    void ForEachSystem(Fn&& fn);

    static inline Scene* active_ = nullptr;
    static inline size_t nextSystemKind_ = 0;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;  // in SystemOrder
    std::vector<SceneSystem*> systemsByKind_;            // nullptr for kinds this scene has not made
    // Each component knows its index in these lists, so leaving one is O(1); holes are nullptr.
    // One list per phase, sorted by (order, sequence): a component that overrides only Update costs
    // nothing in the other phases.
    std::array<std::vector<Component*>, Component::PhaseCount> updating_;
    std::vector<Component*> pendingUpdating_;  // started since the last merge
    std::vector<Component*> unstarted_;        // enabled, waiting for their Start
    // Handles, so that an object freed at once after it was queued reads as gone here.
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    std::vector<Handle<Component>> batch_;
    int batchDepth_ = 0;
    std::array<bool, Component::PhaseCount> updatingHoles_{};
    double fixedAccumulator_ = 0.0;
    uint64_t tickIndex_ = 0;
    uint64_t componentSequence_ = 0;
    bool clearing_ = false;
};

}  // namespace engine
