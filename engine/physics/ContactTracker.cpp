/*
 * Collects the touching pairs reported during a step, compares them with the previous step's set
 * and calls the matching hooks on components. BeginStep, the Add calls and EndStep must run in
 * that order; EndStep merges and diffs the pairs, queues events and dispatches them. Remove can
 * come between steps or from inside a hook, and feeds the same event queue. Events refer to
 * colliders by handle and to contact points by offset into points_, because hooks may destroy
 * objects while the queue is being read.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Leaves pairs_ alone, since EndStep needs the previous step's set to diff against.
void ContactTracker::BeginStep() {
    raw_.clear();
    rawPoints_.clear();
}

void ContactTracker::Add(Collider& a, Collider& b, bool trigger, std::span<const ContactPoint> points,
                         const Vec3& relativeVelocity) {
    if (&a == &b || a.IsDestroyed() || b.IsDestroyed()) return;
    Pair p;
    p.trigger = trigger;
    p.first = static_cast<uint32_t>(rawPoints_.size());
    p.count = static_cast<uint32_t>(points.size());
    // Ordering by id gives both report orders one key: (7, 3) and (3, 7) both become (3, 7).
    // EndStep merges by that key, so the normals, collider roles and velocity must be flipped
    // along with the swap.
    const bool swap = b.InstanceId() < a.InstanceId();
    p.a = swap ? &b : &a;
    p.b = swap ? &a : &b;
    p.ida = p.a->InstanceId();
    p.idb = p.b->InstanceId();
    p.relativeVelocity = swap ? -relativeVelocity : relativeVelocity;
    for (ContactPoint c : points) {
        if (swap) {
            c.normal = -c.normal;
            std::swap(c.thisCollider, c.otherCollider);
        }
        rawPoints_.push_back(c);
    }
    raw_.push_back(p);
}

void ContactTracker::EndStep() {
    // Merge the manifolds of each pair and lay out its points as seen from a, then from b.
    std::sort(raw_.begin(), raw_.end(), KeyLess);
    current_.clear();
    points_.clear();
    // Records with equal keys now form a run. If a pair was added with 2 points and again with 1,
    // and points_ is empty, it gets first 0 and count 3: slots 0 to 2 hold a's view, 3 to 5 b's.
    // One trigger record makes the whole pair a trigger, and the velocity is that of the run's
    // first record.
    for (size_t i = 0; i < raw_.size();) {
        size_t end = i + 1;
        while (end < raw_.size() && SameKey(raw_[end], raw_[i])) ++end;
        Pair merged = raw_[i];
        merged.first = static_cast<uint32_t>(points_.size());
        for (size_t k = i; k < end; ++k) {
            merged.trigger = merged.trigger || raw_[k].trigger;
            for (uint32_t n = 0; n < raw_[k].count; ++n) points_.push_back(rawPoints_[raw_[k].first + n]);
        }
        merged.count = static_cast<uint32_t>(points_.size()) - merged.first;
        for (uint32_t n = 0; n < merged.count; ++n) {
            ContactPoint c = points_[merged.first + n];
            c.normal = -c.normal;
            std::swap(c.thisCollider, c.otherCollider);
            points_.push_back(c);
        }
        current_.push_back(merged);
        i = end;
    }

    // Exits first (an object moving from one volume into the next leaves before it enters), then
    // enters, then stays.
    events_.clear();
    // Both lists are sorted by key, so one parallel walk finds the pairs that ended. With old keys
    // (1,3), (2,5) and new keys (2,5), (4,6), it queues an exit for (1,3), matches (2,5) and
    // leaves (4,6) to the enter pass.
    size_t p = 0, c = 0;
    while (p < pairs_.size() || c < current_.size()) {
        if (c == current_.size() || (p < pairs_.size() && KeyLess(pairs_[p], current_[c]))) {
            Queue(Kind::Exit, pairs_[p++]);
        } else if (p == pairs_.size() || KeyLess(current_[c], pairs_[p])) {
            ++c;
        } else {
            // A pair that changed between solid and trigger exits as its old type here, then
            // enters as its new one below.
            if (pairs_[p].trigger != current_[c].trigger) Queue(Kind::Exit, pairs_[p]);
            ++p;
            ++c;
        }
    }
    for (size_t e = 0, q = 0; e < current_.size(); ++e) {
        while (q < pairs_.size() && KeyLess(pairs_[q], current_[e])) ++q;
        const bool continued =
            q < pairs_.size() && SameKey(pairs_[q], current_[e]) && pairs_[q].trigger == current_[e].trigger;
        if (!continued) Queue(Kind::Enter, current_[e]);
    }
    for (size_t e = 0, q = 0; e < current_.size(); ++e) {
        while (q < pairs_.size() && KeyLess(pairs_[q], current_[e])) ++q;
        const bool continued =
            q < pairs_.size() && SameKey(pairs_[q], current_[e]) && pairs_[q].trigger == current_[e].trigger;
        if (continued) Queue(Kind::Stay, current_[e]);
    }
    // Swapped before dispatch so that Touching and Remove, when called from a hook, work on this
    // step's pairs.
    pairs_.swap(current_);
    Dispatch();
}

void ContactTracker::Queue(Kind kind, const Pair& pair) {
    // An ended pair's offsets may refer to a previous layout of points_, so exits carry no points
    // or velocity.
    const bool keepPoints = kind != Kind::Exit;
    events_.push_back(Event{kind, pair.trigger, Handle<Collider>(pair.a), Handle<Collider>(pair.b),
                            keepPoints ? pair.first : 0u, keepPoints ? pair.count : 0u,
                            keepPoints ? pair.relativeVelocity : Vec3(0.f)});
}

void ContactTracker::Remove(Collider& collider) {
    const size_t queuedFrom = events_.size();
    const auto involved = [&collider](const Pair& p) { return p.a == &collider || p.b == &collider; };
    for (const Pair& p : pairs_)
        if (involved(p)) Queue(Kind::Exit, p);
    // Erased before any hook runs, so a nested Remove of the same collider finds no pairs and
    // queues no second exit.
    std::erase_if(pairs_, involved);
    if (!dispatching_) {
        if (events_.size() != queuedFrom) Dispatch();
        return;
    }
    // Inside a handler: the exits follow the step's other events, unless the collider's memory goes
    // before they would be reached (an immediate destroy).
    if (collider.IsDestroyed()) DeliverBeforeFree(collider);
}

void ContactTracker::DeliverBeforeFree(Collider& collider) {
    const auto involves = [&collider](const Event& e) {
        return e.a.Get() == &collider || e.b.Get() == &collider;
    };
    // What the other sides are still owed, in order: the rest of the event in hand, the step's later
    // events, then the exits.
    const Event current = events_[dispatchIndex_];
    // The flag is cleared before the call so that Dispatch, once control returns to it, does not
    // deliver b's side again.
    if (sideBPending_ && involves(current)) {
        sideBPending_ = false;
        if (Collider* b = current.b.Get(); b && current.a.Get())
            DeliverTo(*b, *current.a.Get(), current, false);
    }
    // Copied out first because hooks may append to events_. Resetting the handles keeps the
    // indices stable and makes Dispatch pass over these entries.
    std::vector<Event> owed;
    for (size_t i = dispatchIndex_ + 1; i < events_.size(); ++i) {
        if (!involves(events_[i])) continue;
        owed.push_back(events_[i]);
        events_[i].a.Reset();
        events_[i].b.Reset();
    }
    for (const Event& e : owed) Deliver(e);
}

bool ContactTracker::Touching(const Collider& a, const Collider& b) const {
    return std::any_of(pairs_.begin(), pairs_.end(),
                       [&](const Pair& p) { return (p.a == &a && p.b == &b) || (p.a == &b && p.b == &a); });
}

void ContactTracker::Dispatch() {
    dispatching_ = true;
    // The size is read again each round, so exits queued by a hook's Remove are delivered in this
    // same pass.
    for (size_t i = 0; i < events_.size(); ++i) {
        dispatchIndex_ = i;
        const Event e = events_[i];  // handlers may queue more and move the list
        if (Collider* a = e.a.Get(); a && e.b.Get()) {
            // Set before a's hooks run, so that DeliverBeforeFree can take over b's turn if one of
            // them destroys a collider.
            sideBPending_ = true;
            DeliverTo(*a, *e.b.Get(), e, true);
        }
        if (sideBPending_) {
            sideBPending_ = false;
            if (Collider* b = e.b.Get(); b && e.a.Get()) DeliverTo(*b, *e.a.Get(), e, false);
        }
    }
    events_.clear();
    dispatching_ = false;
}

void ContactTracker::Deliver(const Event& event) {
    if (Collider* a = event.a.Get(); a && event.b.Get()) DeliverTo(*a, *event.b.Get(), event, true);
    if (Collider* b = event.b.Get(); b && event.a.Get()) DeliverTo(*b, *event.a.Get(), event, false);
}

void ContactTracker::DeliverTo(Collider& self, Collider& other, const Event& event, bool fromA) {
    // b's view starts count slots after a's: with first 0 and count 3, b reads slots 3 to 5.
    const std::span<const ContactPoint> points(points_.data() + event.first + (fromA ? 0 : event.count),
                                               event.count);
    const Vec3 velocity = fromA ? event.relativeVelocity : -event.relativeVelocity;
    // The object's own hooks may destroy this collider, so it is checked before its body is read.
    Handle<Collider> selfHandle(&self);
    CallHooks(self.gameObject(), other, event, points, velocity);
    if (!selfHandle) return;
    const Rigidbody* body = self.AttachedRigidbody();
    if (body && &body->gameObject() != &self.gameObject())
        CallHooks(body->gameObject(), other, event, points, velocity);
}

void ContactTracker::CallHooks(GameObject& object, Collider& other, const Event& event,
                               std::span<const ContactPoint> points, const Vec3& relativeVelocity) {
    if (!object.ActiveInHierarchy()) return;
    // Each nesting depth has its own list, so an event raised inside a hook does not overwrite the
    // one being walked. The snapshot also lets hooks add or remove components during the loop.
    const size_t level = static_cast<size_t>(depth_);
    if (level == receivers_.size()) receivers_.emplace_back();
    receivers_[level].clear();
    for (const auto& c : object.Components()) receivers_[level].emplace_back(c.get());
    ++depth_;
    Handle<Collider> otherHandle(&other);
    Collision collision;
    if (!event.trigger) {
        collision.collider = &other;
        collision.rigidbody = other.AttachedRigidbody();
        collision.gameObject = &other.gameObject();
        collision.transform = &other.transform();
        collision.relativeVelocity = relativeVelocity;
        collision.contacts = points;
    }
    // Deeper handlers may grow receivers_, so the list is read by index each time.
    for (size_t i = 0; i < receivers_[level].size() && otherHandle; ++i) {
        Component* c = receivers_[level][i].Get();
        // An earlier hook in this loop may have destroyed the component.
        if (!c) continue;
        switch (event.kind) {
            case Kind::Enter:
                event.trigger ? c->OnTriggerEnter(other) : c->OnCollisionEnter(collision);
                break;
            case Kind::Stay:
                event.trigger ? c->OnTriggerStay(other) : c->OnCollisionStay(collision);
                break;
            case Kind::Exit:
                event.trigger ? c->OnTriggerExit(other) : c->OnCollisionExit(collision);
                break;
        }
    }
    --depth_;
}

}  // namespace engine
