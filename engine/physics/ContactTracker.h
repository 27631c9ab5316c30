#pragma once
// Turns each step's touching pairs into enter, stay and exit events. The pairs of a step are all
// collected and diffed first and only then delivered, so a handler that deactivates or destroys an
// object cannot hide the other side's event of the same contact. A collider that leaves the world
// while touching raises exits for its pairs at once.
//
// Receivers: every component of the collider's object, enabled or not, and, when the collider moves
// with a body on another object (a child collider), every component of the body's object too.
// Objects that are inactive receive nothing. Trigger events need a body or a character controller on
// one side; collision events need a dynamic body on one side.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class Component;
class GameObject;

class ContactTracker {
public:
    void BeginStep();
    // A touching pair of this step; the points are seen from `a` and the velocity is a's minus b's.
    // Pairs with a destroyed collider are left out, so they end with an exit.
    void Add(Collider& a, Collider& b, bool trigger, std::span<const ContactPoint> points,
             const Vec3& relativeVelocity);
    void EndStep();
    // The collider leaves the world: exits for every pair it is in.
    void Remove(Collider& collider);
    size_t PairCount() const { return pairs_.size(); }
    bool Touching(const Collider& a, const Collider& b) const;

private:
    struct Pair {
        Collider* a = nullptr;  // the lower instance id
        Collider* b = nullptr;
        uint64_t ida = 0, idb = 0;
        uint32_t first = 0, count = 0;  // points seen from a, then the same points seen from b
        Vec3 relativeVelocity{0.f};
        bool trigger = false;
    };
    enum class Kind : uint8_t { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        bool trigger;
        Handle<Collider> a, b;
        uint32_t first, count;
        Vec3 relativeVelocity;
    };

    static bool KeyLess(const Pair& x, const Pair& y) {
        return x.ida != y.ida ? x.ida < y.ida : x.idb < y.idb;
    }
    static bool SameKey(const Pair& x, const Pair& y) { return x.ida == y.ida && x.idb == y.idb; }
    void Queue(Kind kind, const Pair& pair);
    void Dispatch();
    void Deliver(const Event& event);
    void DeliverBeforeFree(Collider& collider);
    void DeliverTo(Collider& self, Collider& other, const Event& event, bool fromA);
    void CallHooks(GameObject& object, Collider& other, const Event& event,
                   std::span<const ContactPoint> points, const Vec3& relativeVelocity);

    std::vector<Pair> raw_;
    std::vector<ContactPoint> rawPoints_;
    std::vector<Pair> current_;
    std::vector<Pair> pairs_;  // the touching pairs as of the last step, sorted by key
    std::vector<ContactPoint> points_;
    std::vector<Event> events_;
    std::vector<std::vector<Handle<Component>>> receivers_;  // one list per nesting depth
    int depth_ = 0;
    bool dispatching_ = false;
    size_t dispatchIndex_ = 0;
    bool sideBPending_ = false;  // the event at dispatchIndex_ has yet to reach its b side
};

}  // namespace engine
