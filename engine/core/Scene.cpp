/*
 * Drives components through their life cycle and keeps the lists that each frame walks. A
 * component registers, awakes and is enabled, waits in unstarted_, gets its Start, passes through
 * pendingUpdating_ and is merged into the sorted lists of the phases it wants. Destroy only marks
 * and queues; FlushDestroyed later runs the hooks and frees. Since a hook can create, disable or
 * free other components, the frame walks use indexes with a count fixed up front, a freed
 * component's list entries become nullptr until a compaction, and the destroy code holds its
 * targets by Handle across hook calls.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Drops the holes of a list whose members know their index (slotOf gives it), renumbering the rest.
template <class SlotOf>
void CompactIndexed(std::vector<Component*>& list, SlotOf slotOf, bool (*keep)(const Component&) = nullptr) {
    // Works in place: kept never passes the read position, and order is preserved, so a sorted
    // list stays sorted. [a, nullptr, b] becomes [a, b], with b's index now 1.
    size_t kept = 0;
    for (Component* c : list) {
        if (!c) continue;
        if (keep && !keep(*c)) {
            // A component rejected by keep is still alive, so its index must be reset:
            // EnableComponent lists it again only if unstartedSlot_ is negative.
            slotOf(*c) = -1;
            continue;
        }
        slotOf(*c) = static_cast<int>(kept);
        list[kept++] = c;
    }
    list.resize(kept);
}

}  // namespace

Scene::Scene() {
    // Only a scene made while none is active takes the role; a second one leaves the first in
    // place.
    if (!active_) active_ = this;
}

Scene::~Scene() {
    // Objects go first, so destroy hooks can still reach the scene's systems. The raw pointers go
    // before their owners, so FindSystem called from a system's destructor gives nullptr.
    Clear();
    systemsByKind_.clear();
    systems_.clear();
    if (active_ == this) active_ = nullptr;
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    raw->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(object));
    Transform& t = raw->transform_;
    if (parent && &parent->gameObject().scene() == this) {
        // A new object has no descendants and no world pose to keep: it goes straight under its parent,
        // without a pass over the scene's roots to take it out of them.
        t.parent_ = parent;
        parent->children_.push_back(&t);
        parent->ChildrenChanged();
        t.LocalChanged();
        raw->RefreshActiveInHierarchy();
        return raw;
    }
    roots_.push_back(&t);
    if (parent) t.SetParent(parent, false);  // refused, with its message
    return raw;
}

void Scene::AddSystem(size_t kind, std::unique_ptr<SceneSystem> system) {
    // systemsByKind_ is a sparse index: kind 5 in an empty table grows it to six entries, five of
    // them nullptr. Sorting systems_ moves only the owning pointers, so the raw ones here stay
    // valid.
    if (kind >= systemsByKind_.size()) systemsByKind_.resize(kind + 1, nullptr);
    systemsByKind_[kind] = system.get();
    systems_.push_back(std::move(system));
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->SystemOrder() < b->SystemOrder(); });
}

void Scene::RegisterComponent(Component& c) {
    // The sequence breaks ties between equal order_ values and gives RunStarts its creation order.
    // order_ is a stored copy, so a later change in what ExecutionOrder() returns does not disturb
    // lists already sorted by it.
    c.sequence_ = ++componentSequence_;
    c.order_ = c.ExecutionOrder();
    if (batchDepth_ > 0) {
        c.inBatch_ = true;
        batch_.emplace_back(&c);
        return;
    }
    RunCreationHooks(c);
}

void Scene::RunCreationHooks(Component& c) {
    c.inBatch_ = false;
    // On an inactive object no hook runs yet. If the component is enabled, activation reaches it
    // through OnActiveChanged and EnableComponent, which runs the missed Awake first.
    if (c.destroyed_ || !c.owner_->ActiveInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.destroyed_) EnableComponent(c);
}

void Scene::EnableComponent(Component& c) {
    if (c.inBatch_ || c.enabledCalled_ || c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        // Awake may have destroyed or disabled the component or deactivated its object, so the
        // conditions for OnEnable are tested again.
        if (c.destroyed_ || !c.enabled_ || !c.owner_->ActiveInHierarchy()) return;
    }
    c.enabledCalled_ = true;
    // RunStarts and ForEachUpdating skip a component stamped with the current tick: one enabled
    // during the Update of tick 7 gets its Start and its first updates in tick 8.
    c.enabledTick_ = tickIndex_;
    // Only enabled components wait for their Start, so that switched-off panels cost nothing a frame.
    if (!c.started_ && c.unstartedSlot_ < 0) {
        c.unstartedSlot_ = static_cast<int>(unstarted_.size());
        unstarted_.push_back(&c);
    }
    c.OnEnable();
}

void Scene::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    // Cleared before the hook, so that a nested call made from OnDisable returns at once instead
    // of running the hook again.
    c.enabledCalled_ = false;
    c.OnDisable();
}

void Scene::OnActiveChanged(GameObject& object, bool nowActive) {
    // Components added by a hook lie past this count and are left to their own registration. The
    // second bound in the loop covers a list that a hook has shortened.
    const size_t count = object.components_.size();
    for (size_t i = 0; i < count && i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (nowActive) {
            if (c.enabled_) EnableComponent(c);
        } else {
            DisableComponent(c);
        }
    }
}

void Scene::BeginCreationBatch() {
    ++batchDepth_;
}

void Scene::EndCreationBatch() {
    ENGINE_CHECK(batchDepth_ > 0, return );
    // Batches nest: only the outermost close runs the hooks.
    if (--batchDepth_ > 0) return;
    std::vector<Handle<Component>> handles;
    // Taken out first, since a hook below may open a batch of its own, which must not grow the
    // list being walked. inBatch_ is then cleared on all members before any Awake, because
    // EnableComponent ignores a flagged component and one member's Awake may activate another.
    handles.swap(batch_);
    // A member destroyed inside the batch reads as empty here.
    for (auto& h : handles)
        if (Component* c = h.Get()) c->inBatch_ = false;
    // Every Awake of the batch, then every OnEnable.
    for (auto& h : handles) {
        Component* c = h.Get();
        // An earlier Awake in this loop may already have awoken this member by enabling it, hence
        // the awoken_ test.
        if (!c || c->destroyed_ || c->awoken_ || !c->owner_->ActiveInHierarchy()) continue;
        c->awoken_ = true;
        c->Awake();
    }
    for (auto& h : handles) {
        Component* c = h.Get();
        if (c && c->enabled_ && c->owner_->ActiveInHierarchy()) EnableComponent(*c);
    }
    // The next batch reuses the list's room, unless a hook opened a batch of its own meanwhile.
    handles.clear();
    if (batch_.empty()) batch_.swap(handles);
}

void Scene::MarkDestroyed(GameObject& object) {
    object.destroyed_ = true;
    object.transform_.destroyed_ = true;
    // Flags alone, no hooks: the update passes skip these components from now on, and later
    // Destroy calls on anything in the subtree return early.
    for (auto& c : object.components_) c->destroyed_ = true;
    for (Transform* child : object.transform_.children_) MarkDestroyed(child->gameObject());
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    MarkDestroyed(*object);
    destroyQueue_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyed_ = true;
    componentDestroyQueue_.emplace_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object || !object->Control()->object) return;
    Handle<GameObject> handle(object);
    RunDestroyHooks(*object);
    // A hook may itself have freed the object, in which case nothing below may touch it.
    if (!handle) return;
    auto& siblings = object->transform_.SiblingList();
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object->transform_), siblings.end());
    if (Transform* parent = object->transform_.parent_) parent->ChildrenChanged();
    object->transform_.parent_ = nullptr;
    FreeObject(*object);
}

void Scene::RunDestroyHooks(GameObject& object) {
    // Marked, then disable, then destroy hooks, over the whole subtree (parents first).
    std::vector<Handle<Component>> components;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->destroyed_ = true;
        go->transform_.destroyed_ = true;
        for (auto& c : go->components_) {
            c->destroyed_ = true;
            components.emplace_back(c.get());
        }
        const auto& kids = go->transform_.children_;
        // Children are pushed in reverse so that the first child is popped first, which keeps
        // sibling order in the hook calls.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    for (auto& h : components)
        if (Component* c = h.Get()) DisableComponent(*c);
    for (auto& h : components) {
        Component* c = h.Get();
        if (c && c->awoken_) {
            // Clearing the flag makes OnDestroy run once even if the object comes through here
            // twice, as a child queued before its parent does: once in its own right and once in
            // the parent's subtree. Components that never awoke get no OnDestroy.
            c->awoken_ = false;
            c->OnDestroy();
        }
    }
}

void Scene::DestroyQueuedObjects(std::vector<Handle<GameObject>>& objects) {
    for (auto& h : objects)
        if (GameObject* go = h.Get()) RunDestroyHooks(*go);
    // One pass over each sibling list for the whole queue: removing the objects one at a time would
    // search and shift a long list (the scene's roots) once per object.
    std::vector<Transform*> doomed;
    std::vector<std::vector<Transform*>*> lists;
    for (auto& h : objects) {
        if (GameObject* go = h.Get()) {
            doomed.push_back(&go->transform_);
            lists.push_back(&go->transform_.SiblingList());
            if (Transform* parent = go->transform_.parent_) parent->ChildrenChanged();
        }
    }
    std::sort(doomed.begin(), doomed.end());
    std::sort(lists.begin(), lists.end());
    // Queued siblings share one list, so duplicates are dropped and each list is filtered once.
    // With three roots and one child queued, two lists are passed over instead of four.
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
    for (std::vector<Transform*>* list : lists)
        std::erase_if(*list,
                      [&](Transform* t) { return std::binary_search(doomed.begin(), doomed.end(), t); });
    for (auto& h : objects) {
        if (GameObject* go = h.Get()) {
            go->transform_.parent_ = nullptr;
            FreeObject(*go);
        }
    }
}

void Scene::FreeObject(GameObject& object) {
    // Detached before the recursion, so the walk does not depend on a list held by the object
    // being freed.
    const std::vector<Transform*> children = std::move(object.transform_.children_);
    object.transform_.children_.clear();
    for (Transform* child : children) FreeObject(child->gameObject());
    for (auto& c : object.components_) UnlistComponent(*c);
    const size_t slot = object.sceneSlot_;
    ENGINE_CHECK(slot < objects_.size() && objects_[slot].get() == &object, return );
    std::unique_ptr<GameObject> doomed = std::move(objects_[slot]);
    // The last object fills the gap: freeing slot 2 of 5 moves the object from slot 4 into slot 2
    // and updates its sceneSlot_. Removal is O(1), but objects_ does not stay in creation order.
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->sceneSlot_ = slot;
    }
    objects_.pop_back();
    // The object is destroyed only after objects_ and the moved slot are consistent again.
    doomed.reset();
}

void Scene::UnlistComponent(Component& c) {
    for (size_t phase = 0; phase < Component::PhaseCount; ++phase) {
        std::vector<Component*>& list = updating_[phase];
        const int slot = c.phaseSlots_[phase];
        if (slot >= 0 && static_cast<size_t>(slot) < list.size() && list[slot] == &c) {
            // Set to nullptr, not erased: a pass may be walking this list by index, and a shift
            // would make it skip an entry and leave the other components' stored indexes wrong.
            list[slot] = nullptr;
            updatingHoles_[phase] = true;
        }
        c.phaseSlots_[phase] = -1;
    }
    for (auto [list, index] : {std::pair(&pendingUpdating_, &Component::pendingSlot_),
                               std::pair(&unstarted_, &Component::unstartedSlot_)}) {
        const int slot = c.*index;
        if (slot >= 0 && static_cast<size_t>(slot) < list->size() && (*list)[slot] == &c)
            (*list)[slot] = nullptr;
        c.*index = -1;
    }
    // The batch and the destroy queue hold handles, which read as empty once the component is freed.
}

void Scene::DestroyComponentNow(Component& c) {
    Handle<Component> handle(&c);
    c.destroyed_ = true;
    DisableComponent(c);
    if (handle && c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
    }
    // Either hook may have freed the component through DestroyImmediate; c would then dangle.
    if (!handle) return;
    UnlistComponent(c);
    GameObject& owner = *c.owner_;
    auto& list = owner.components_;
    const auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
    owner.ComponentsChanged();
}

void Scene::DestroyImmediate(Component* component) {
    if (component) DestroyComponentNow(*component);
}

void Scene::FlushDestroyed() {
    // Destroy hooks may destroy more; keep going until both queues are empty.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        std::vector<Handle<Component>> components;
        // Swapped out, so that hooks queue further destroys into an empty list while this one is
        // walked; the outer loop picks those up.
        components.swap(componentDestroyQueue_);
        for (auto& h : components)
            if (Component* c = h.Get()) DestroyComponentNow(*c);
        std::vector<Handle<GameObject>> objects;
        objects.swap(destroyQueue_);
        DestroyQueuedObjects(objects);
    }
    CompactUpdateList();
    ForEachSystem([](SceneSystem& system) { system.OnFrameEnd(); });
}

void Scene::Clear() {
    clearing_ = true;
    while (!roots_.empty()) DestroyImmediate(&roots_.back()->gameObject());
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    for (auto& list : updating_) list.clear();
    pendingUpdating_.clear();
    unstarted_.clear();
    batch_.clear();
    clearing_ = false;
}

void Scene::MergePendingUpdates() {
    if (pendingUpdating_.empty()) return;
    // Holes must go first from both lists, because the comparison below dereferences each entry.
    CompactUpdateList();
    std::erase(pendingUpdating_, nullptr);
    for (Component* c : pendingUpdating_) c->pendingSlot_ = -1;
    const auto before = [](const Component* a, const Component* b) {
        return std::pair(a->order_, a->sequence_) < std::pair(b->order_, b->sequence_);
    };
    std::sort(pendingUpdating_.begin(), pendingUpdating_.end(), before);
    for (size_t phase = 0; phase < Component::PhaseCount; ++phase) {
        std::vector<Component*>& list = updating_[phase];
        const uint8_t bit = Component::PhaseBit(static_cast<Component::Phase>(phase));
        const size_t mid = list.size();
        for (Component* c : pendingUpdating_)
            if (c->wants_ & bit) list.push_back(c);
        if (list.size() == mid) continue;
        // Both halves are already sorted, so one merge suffices. Positions shift throughout, so
        // the stored indexes are rewritten for the whole list.
        std::inplace_merge(list.begin(), list.begin() + static_cast<long>(mid), list.end(), before);
        for (size_t i = 0; i < list.size(); ++i) list[i]->phaseSlots_[phase] = static_cast<int>(i);
    }
    pendingUpdating_.clear();
}

void Scene::CompactUpdateList() {
    for (size_t phase = 0; phase < Component::PhaseCount; ++phase) {
        if (!updatingHoles_[phase]) continue;
        CompactIndexed(updating_[phase], [phase](Component& c) -> int& { return c.phaseSlots_[phase]; });
        updatingHoles_[phase] = false;
    }
}

template <class Fn>
void Scene::ForEachSystem(Fn&& fn) {
    // A hook may make a new system (the first tween from a timer); walk a snapshot of the list.
    SceneSystem* snapshot[16];
    std::vector<SceneSystem*> overflow;
    SceneSystem** list = snapshot;
    // Systems are only removed with the scene, so the copied pointers hold for the walk. One added
    // by a hook is first called on the next walk.
    const size_t count = systems_.size();
    if (count > std::size(snapshot)) {
        overflow.resize(count);
        list = overflow.data();
    }
    for (size_t i = 0; i < count; ++i) list[i] = systems_[i].get();
    for (size_t i = 0; i < count; ++i) fn(*list[i]);
}

template <class Fn>
void Scene::ForEachUpdating(Component::Phase phase, Fn&& fn) {
    std::vector<Component*>& list = updating_[phase];
    const uint8_t bit = Component::PhaseBit(phase);
    // Components added during the pass wait in pendingUpdating_, so the list does not grow here.
    const size_t count = list.size();
    // The components lie all over the heap; ask for the next ones while this one runs.
    constexpr size_t Ahead = 4;
    for (size_t i = 0; i < count; ++i) {
        if (i + Ahead < count && list[i + Ahead]) __builtin_prefetch(list[i + Ahead]);
        Component* c = list[i];
        if (!c) continue;
        if (!(c->wants_ & bit)) {
            // Its hook for this phase is the empty base one (it cleared the bit on its first call):
            // out of this phase for good.
            list[i] = nullptr;
            c->phaseSlots_[phase] = -1;
            updatingHoles_[phase] = true;
            continue;
        }
        // Disabled components keep their place in the list and are passed over here, so enabling
        // one again needs no new merge.
        if (!c->started_ || !c->enabledCalled_ || c->destroyed_ || c->enabledTick_ == tickIndex_) continue;
        fn(*c);
    }
}

void Scene::RunStarts() {
    const auto waiting = [](const Component& c) { return !c.started_ && c.enabledCalled_; };
    const auto unstartedSlot = [](Component& c) -> int& { return c.unstartedSlot_; };
    // Drops those that were disabled while waiting; EnableComponent lists them again when they
    // return.
    CompactIndexed(unstarted_, unstartedSlot, waiting);
    // Starts run in creation order, whatever order the components were enabled in.
    const auto created = [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; };
    if (!std::is_sorted(unstarted_.begin(), unstarted_.end(), created)) {
        std::sort(unstarted_.begin(), unstarted_.end(), created);
        for (size_t i = 0; i < unstarted_.size(); ++i) unstarted_[i]->unstartedSlot_ = static_cast<int>(i);
    }
    const size_t count = unstarted_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = unstarted_[i];
        if (!c || c->started_ || c->destroyed_ || !c->enabledCalled_ || c->enabledTick_ == tickIndex_)
            continue;
        // All bookkeeping comes before Start, which may free the component: UnlistComponent then
        // finds it through pendingSlot_ and blanks the entry, and c is not touched afterwards.
        c->started_ = true;
        // The update passes take only started components, so that dormant ones are never looked at.
        c->pendingSlot_ = static_cast<int>(pendingUpdating_.size());
        pendingUpdating_.push_back(c);
        c->Start();
    }
    CompactIndexed(unstarted_, unstartedSlot, waiting);
    MergePendingUpdates();
}

void Scene::RunFixedSteps() {
    fixedAccumulator_ += Time::DeltaTime();
    const double step = Time::FixedDeltaTime;
    int guard = 0;
    // If the step were 0.02, a frame of 0.05 would run two steps and carry 0.01 over. The small
    // tolerance keeps rounding from delaying a step that is due, and at most 32 steps run per
    // call.
    while (fixedAccumulator_ + 1e-9 >= step && guard++ < 32) {
        fixedAccumulator_ -= step;
        Time::FixedStepScope scope(static_cast<float>(step));
        ForEachUpdating(Component::FixedUpdatePhase, [](Component& c) { c.FixedUpdate(); });
        ForEachSystem([step](SceneSystem& system) { system.OnFixedStep(static_cast<float>(step)); });
    }
    // The tolerance can let a step run slightly early and leave a tiny negative remainder.
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
}

void Scene::RunUpdate() {
    ForEachUpdating(Component::UpdatePhase, [](Component& c) { c.Update(); });
    ForEachSystem([](SceneSystem& system) { system.OnAfterUpdate(); });
}

void Scene::RunLateUpdate() {
    ForEachUpdating(Component::LateUpdatePhase, [](Component& c) { c.LateUpdate(); });
    ForEachSystem([](SceneSystem& system) { system.OnAfterLateUpdate(); });
}

void Scene::Tick() {
    // Advanced first, so components enabled between ticks carry an older stamp and can start in
    // this one.
    ++tickIndex_;
    ForEachSystem([](SceneSystem& system) { system.OnFrameStart(); });
    RunStarts();
    RunFixedSteps();
    RunUpdate();
    RunLateUpdate();
    FlushDestroyed();
}

GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Transform* root : roots_) {
        if (root->gameObject().Name() != rootName) continue;
        if (slash == std::string_view::npos) return &root->gameObject();
        // Root names may repeat: if the rest of the path is not found under one match, the next
        // root of that name is tried.
        if (Transform* t = root->Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

void Scene::NotifyApplicationQuit() {
    // No filter applies: disabled, inactive and not yet awoken components are notified too.
    for (auto& object : objects_)
        for (auto& c : object->components_) c->OnApplicationQuit();
}

void Scene::NotifyApplicationPause(bool paused) {
    for (auto& object : objects_)
        for (auto& c : object->components_) c->OnApplicationPause(paused);
}

}  // namespace engine
