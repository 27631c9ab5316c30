/*
 * Plays a scene's tweens and sequences from a pool of reusable records. Each frame OnAfterUpdate
 * walks the active slots, Step uses up any delay, and RunTop moves the record through Goto, which
 * either writes a value or goes through PlaySequence and Range to call Goto again on nested
 * records. Callbacks fire during that walk and may kill, complete or restart the very record being
 * played. So a kill only marks the record, completing or restarting a busy one waits in pending
 * until Settle, and a false return unwinds the walk once the top record is dead. Killed slots
 * become free again only in Collect, after the step, and a fresh id on every allocation makes
 * older handles stale.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

using State = TweenNode::State;
using Pending = TweenNode::Pending;
// As an entry's child, this marks a callback rather than a nested record: InsertCallback stores it
// and Range tests for it.
constexpr uint32_t NoSlot = TweenNode::NoSlot;
// Destination used to complete a tween: Goto clamps it to the full duration, so the caller need
// not work out where the end lies.
constexpr double Forever = std::numeric_limits<double>::infinity();

// Runners by slot, so that a handle outliving its scene finds nothing instead of a dangling
// pointer. Slot 0 stays empty: it is what a default handle names.
std::vector<TweenRunner*>& Registry() {
    static std::vector<TweenRunner*> runners{nullptr};
    return runners;
}

}  // namespace

TweenRunner::TweenRunner(Scene& scene) : SceneSystem(scene) {
    auto& runners = Registry();
    // The search skips slot 0. With {null, A, null, C} it finds slot 2; with {null, A} it finds
    // the end, which is also index 2, where push_back then puts the runner. The index is taken
    // before push_back because growing the vector invalidates the iterator.
    const auto freeSlot = std::find(runners.begin() + 1, runners.end(), nullptr);
    registrySlot_ = static_cast<uint32_t>(freeSlot - runners.begin());
    if (freeSlot == runners.end())
        runners.push_back(this);
    else
        *freeSlot = this;
    SetCapacity(DefaultTweenCapacity, DefaultSequenceCapacity);
}

TweenRunner::~TweenRunner() {
    // The slot is emptied, not erased, since erasing would renumber the runners behind it. A later
    // runner may take the slot; old handles still find nothing there because nextId_ is shared by
    // all runners and ids are not reused.
    Registry()[registrySlot_] = nullptr;
}

TweenRunner* TweenRunner::FromSlot(uint32_t slot) {
    auto& runners = Registry();
    return slot < runners.size() ? runners[slot] : nullptr;
}

TweenNode* TweenRunner::Lookup(uint32_t slot, uint64_t id) {
    if (slot >= nodes_.size()) return nullptr;
    TweenNode& node = nodes_[slot];
    // The id alone is not enough: a killed record keeps its id until Collect, and must already be
    // out of reach for handles and parent sequences.
    return node.id == id && node.state == State::Active ? &node : nullptr;
}

TweenNode* TweenRunner::Resolve(uint32_t runner, uint32_t slot, uint64_t id, TweenRunner** owner) {
    TweenRunner* found = FromSlot(runner);
    if (!found || id == 0) return nullptr;
    // The owner is filled in even when the record itself turns out to be stale, so callers have to
    // test the returned pointer as well.
    if (owner) *owner = found;
    return found->Lookup(slot, id);
}

void TweenRunner::SetCapacity(int tweens, int sequences) {
    tweenCapacity_ = std::max(0, tweens);
    sequenceCapacity_ = std::max(0, sequences);
    const size_t wanted = static_cast<size_t>(tweenCapacity_) + static_cast<size_t>(sequenceCapacity_);
    // The pool only grows. The defaults of 200 and 50 give 250 records; asking for 100 and 50
    // afterwards adds and frees nothing, and only moves the counts at which CountIn warns.
    while (nodes_.size() < wanted) {
        // Room for the usual identifiers ("<instance id>DoPositiveFeedbackWithSize"), so that
        // naming a tween allocates nothing once the pool is warm.
        nodes_.emplace_back().stringId.reserve(40);
        free_.push_back(static_cast<uint32_t>(nodes_.size() - 1));
    }
}

void TweenRunner::CountIn(bool sequence) {
    int& count = sequence ? sequenceCount_ : tweenCount_;
    int& capacity = sequence ? sequenceCapacity_ : tweenCapacity_;
    if (++count <= capacity) return;
    if (!warnedCapacity_) {
        warnedCapacity_ = true;
        LogWarning("TweenRunner: more than ", capacity, sequence ? " sequences" : " tweens",
                   " at once; the pool grows (raise the capacity with SetCapacity)");
    }
    // Capacity here is only a threshold, since Allocate has already made the record. The 201st
    // tween at capacity 200 raises it to 400; from capacity 0 doubling would stay at 0, so the
    // count itself, 1, is used. The warning flag is shared by tweens and sequences.
    capacity = std::max(capacity * 2, count);
}

TweenNode& TweenRunner::Allocate(bool sequence) {
    uint32_t slot;
    if (free_.empty()) {
        nodes_.emplace_back();
        slot = static_cast<uint32_t>(nodes_.size() - 1);
    } else {
        slot = free_.back();
        free_.pop_back();
    }
    TweenNode& node = nodes_[slot];
    // Keep the buffers of the record's id text and entry list for reuse.
    std::string idText = std::move(node.stringId);
    std::vector<TweenNode::Entry> entries = std::move(node.entries);
    // Resetting the whole record keeps settings of its previous user from leaking into the new
    // tween. The reference stays valid after return even if more records are added, because a
    // deque does not move its elements when it grows at the end.
    node = TweenNode{};
    idText.clear();
    entries.clear();
    node.stringId = std::move(idText);
    node.entries = std::move(entries);
    node.id = nextId_++;
    node.slot = slot;
    node.state = State::Active;
    node.isSequence = sequence;
    // PlaySequence bends the whole timeline by this ease, so anything but linear would distort the
    // timing of the pieces unless it was asked for.
    if (sequence) node.ease = Ease::Linear;
    active_.push_back(slot);
    CountIn(sequence);
    return node;
}

Tween TweenRunner::Create(TweenValue value, float duration, Object* target) {
    if (!std::isfinite(duration) || duration < 0.f) {
        LogError("Tween: duration ", duration, " is not a finite, non-negative number; using 0");
        duration = 0.f;
    }
    if (!value.IsFinite()) {
        LogError("Tween: an end value is not finite; the tween runs its time without changing anything");
        value = TweenValue{};
    }
    TweenNode& node = Allocate(false);
    node.duration = duration;
    node.value = std::move(value);
    if (target) SetTarget(node, target);
    return Tween(registrySlot_, node.slot, node.id);
}

Sequence TweenRunner::NewSequence() {
    TweenNode& node = Allocate(true);
    return Sequence(registrySlot_, node.slot, node.id);
}

// A delayed call is a tween with an empty value whose OnComplete is the callback, so it can be
// killed, completed early or put in a sequence like any other. Bad seconds become 0 in Create, and
// the callback then runs at the next step that reaches it.
Tween TweenRunner::DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
    Tween call = Create(TweenValue{}, seconds, nullptr);
    TweenNode& node = nodes_[call.slot_];
    node.onComplete = std::move(callback);
    node.realTime = realTime;
    node.ease = Ease::Linear;
    return call;
}

// --- Killing and recycling

void TweenRunner::Kill(TweenNode& node) {
    // This test lets a record be killed twice without harm: its slot enters killed_ once and the
    // count drops once. Callbacks and values are left in place until Collect, because one of them
    // may be running right now. Children are looked up by id, so those already killed are passed
    // over.
    if (node.state != State::Active) return;
    node.state = State::Killed;
    killed_.push_back(node.slot);
    --(node.isSequence ? sequenceCount_ : tweenCount_);
    for (const TweenNode::Entry& entry : node.entries)
        if (TweenNode* child = Lookup(entry.child, entry.childId)) Kill(*child);
}

void TweenRunner::KillOrComplete(TweenNode& node, bool complete) {
    // A busy record is in the middle of its own walk and cannot be completed from inside it, so
    // Settle does both steps later. A plain kill need not wait, as Aborted notices it after the
    // callback. When CompleteNode refuses, as for an endless tween, the record is still killed.
    if (complete && node.busy) {
        node.pending = Pending::CompleteAndKill;
        node.pendingCallbacks = CompleteCallbacks::Own;
        return;
    }
    if (complete) CompleteNode(node, CompleteCallbacks::Own);
    Kill(node);
}

void TweenRunner::Collect() {
    // Records placed in a sequence leave the list here too, since from then on their parent moves
    // them. Doing this only after the step keeps the indexes used by the loops over active_ valid.
    std::erase_if(active_, [this](uint32_t slot) {
        const TweenNode& node = nodes_[slot];
        return node.state != State::Active || !node.IsTopLevel();
    });
    // Releasing a callback may run destructors that kill more; those wait for the next step.
    const size_t count = killed_.size();
    // Indexes rather than iterators, because a destructor run in this loop may append to killed_
    // and move its storage. The slot joins free_ last, so a tween created by such a destructor
    // cannot be given a half-cleared record.
    for (size_t i = 0; i < count; ++i) {
        const uint32_t slot = killed_[i];
        TweenNode& node = nodes_[slot];
        // Freeing a record that is not killed would hand a live tween out again.
        ENGINE_CHECK(node.state == State::Killed, continue);
        // Let go of whatever the callbacks and accessors hold now rather than at reuse.
        node.state = State::Free;
        node.id = 0;
        node.onComplete = nullptr;
        node.onUpdate = nullptr;
        node.customEase = nullptr;
        node.value = TweenValue{};
        if (node.hasTarget) ForgetTarget(node);
        node.target.Reset();
        node.linkObject.Reset();
        node.linkComponent.Reset();
        for (TweenNode::Entry& entry : node.entries) entry.callback = nullptr;
        free_.push_back(slot);
    }
    killed_.erase(killed_.begin(), killed_.begin() + static_cast<std::ptrdiff_t>(count));
}

template <class Match>
int TweenRunner::ForEachTopLevel(Match&& match, const std::function<bool(TweenNode&)>& action) {
    // Callbacks may add tweens while this runs; those are not visited.
    int acted = 0;
    // The list can grow during the loop but not shrink, as only Collect removes from it. Only
    // matches for which the action answers true are counted: KillById counts every match, while
    // CompleteById leaves out endless or already completed tweens.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenNode& node = nodes_[active_[i]];
        if (node.state == State::Active && node.IsTopLevel() && match(node) && action(node)) ++acted;
    }
    return acted;
}

// The id is compared again for each record, so the text behind the view must stay valid through
// any OnComplete that runs in between.
int TweenRunner::KillById(std::string_view id, bool complete) {
    return ForEachTopLevel([id](const TweenNode& n) { return n.hasStringId && n.stringId == id; },
                           [this, complete](TweenNode& n) { return KillOrComplete(n, complete), true; });
}

int TweenRunner::KillById(int64_t id, bool complete) {
    return ForEachTopLevel([id](const TweenNode& n) { return n.hasIntId && n.intId == id; },
                           [this, complete](TweenNode& n) { return KillOrComplete(n, complete), true; });
}

int TweenRunner::CompleteById(std::string_view id, CompleteCallbacks callbacks) {
    return ForEachTopLevel([id](const TweenNode& n) { return n.hasStringId && n.stringId == id; },
                           [this, callbacks](TweenNode& n) { return CompleteNode(n, callbacks); });
}

int TweenRunner::CompleteById(int64_t id, CompleteCallbacks callbacks) {
    return ForEachTopLevel([id](const TweenNode& n) { return n.hasIntId && n.intId == id; },
                           [this, callbacks](TweenNode& n) { return CompleteNode(n, callbacks); });
}

void TweenRunner::SetTarget(TweenNode& node, Object* target) {
    // The old count is given back first, so targeted_ always matches the records that name an
    // object. The raw address in targetKey serves only as a map key and is never dereferenced,
    // which lets ForgetTarget work after the object is gone.
    if (node.hasTarget) ForgetTarget(node);
    node.target = Handle<Object>(target);
    node.hasTarget = target != nullptr;
    node.targetKey = target;
    if (target) ++targeted_[target];
}

void TweenRunner::ForgetTarget(TweenNode& node) {
    const auto it = targeted_.find(node.targetKey);
    if (it != targeted_.end() && --it->second == 0) targeted_.erase(it);
    node.hasTarget = false;
    node.targetKey = nullptr;
}

int TweenRunner::KillTarget(const Object& target, bool complete) {
    // Objects are destroyed by the thousand when a level goes, most with no tween.
    if (!targeted_.contains(&target)) return 0;
    return ForEachTopLevel([&target](const TweenNode& n) { return n.hasTarget && n.target.Get() == &target; },
                           [this, complete](TweenNode& n) { return KillOrComplete(n, complete), true; });
}

int TweenRunner::KillAll(bool complete) {
    return ForEachTopLevel([](const TweenNode&) { return true; },
                           [this, complete](TweenNode& n) { return KillOrComplete(n, complete), true; });
}

// --- Life bound to objects

bool TweenRunner::Alive(const TweenNode& node) const {
    // The two flags tell a tween that was never bound from one whose object is gone; only the
    // second counts as dead.
    if (node.hasTarget && !node.target.Alive()) return false;
    if (node.hasLink && !(node.linkObject ? node.linkObject.Alive() : node.linkComponent.Alive()))
        return false;
    return true;
}

bool TweenRunner::LinkEnabled(const TweenNode& node) const {
    if (node.linkObject) return node.linkObject->ActiveInHierarchy();
    return node.linkComponent && node.linkComponent->IsActiveAndEnabled();
}

bool TweenRunner::CheckLife(TweenNode& node) {
    if (!Alive(node)) {
        Kill(node);
        return false;
    }
    // Comes after the Alive test because LinkEnabled dereferences the link. The kill follows even
    // when CompleteNode refuses, so an endless tween also ends when its object is disabled.
    if (node.hasLink && node.linkBehaviour == LinkBehaviour::CompleteAndKillOnDisable && !LinkEnabled(node)) {
        CompleteNode(node, CompleteCallbacks::Own);
        Kill(node);
        return false;
    }
    return true;
}

bool TweenRunner::Aborted(const Pass& pass) {
    TweenNode& top = *pass.top;
    // Asked after every callback, since it may have killed the top record or destroyed its target.
    // True means the caller must return false at once, before any further value is written or
    // callback run.
    if (top.state != State::Active || top.id != pass.topId) return true;
    if (Alive(top)) return false;
    Kill(top);
    return true;
}

// --- Control

bool TweenRunner::CompleteNode(TweenNode& node, CompleteCallbacks callbacks) {
    if (node.state != State::Active || !node.IsTopLevel()) return false;
    if (node.busy) {
        // Only one request is kept, so a later one made during the same walk replaces it. The
        // answer is true although the completion happens only in Settle.
        node.pending = Pending::Complete;
        node.pendingCallbacks = callbacks;
        return true;
    }
    if (!Alive(node)) {
        Kill(node);
        return false;
    }
    // An endless tween of positive length has no end to jump to.
    if (node.complete || (node.loops < 0 && node.duration > 0.f)) return false;
    node.elapsedDelay = node.delay;
    // Own gives inner false and ownComplete true, All gives both true, None gives both false.
    // Values reach their end state in each case.
    RunTop(node, Forever,
           Pass{&node, node.id, callbacks == CompleteCallbacks::All, callbacks != CompleteCallbacks::None});
    return true;
}

void TweenRunner::RestartNode(TweenNode& node) {
    if (node.state != State::Active || !node.IsTopLevel()) return;
    if (node.busy) {
        node.pending = Pending::Restart;
        return;
    }
    // A tween that never started has no captured start value to return to. The started flag stays
    // set afterwards, so replays use the first captured start instead of reading a new one.
    if (node.started && Alive(node)) {
        // Rewind in silence so that the start values are back before the tween plays again.
        node.busy = true;
        Goto(node, 0.0, Pass{&node, node.id, false, false}, 0.f, false);
        node.busy = false;
    }
    node.elapsed = 0.0;
    node.elapsedDelay = 0.f;
    // Goto marks a zero-length record complete even at time 0, so the flag is cleared after the
    // rewind. Setting atStart lets callbacks placed at time 0 run again.
    node.complete = false;
    node.atStart = true;
    node.playing = true;
}

// --- Sequences

bool TweenRunner::Editable(const TweenNode& sequence) const {
    // A parent copies the end time of a sequence when it is inserted, and Range walks the entries
    // while playing, so later additions would upset both.
    if (sequence.started || !sequence.IsTopLevel()) {
        LogError("Sequence: pieces are added before it starts and while it is not inside another sequence");
        return false;
    }
    return true;
}

void TweenRunner::Insert(TweenNode& sequence, float at, const Tween& tween) {
    if (!Editable(sequence)) return;
    TweenRunner* owner = nullptr;
    TweenNode* child = Resolve(tween.runner_, tween.slot_, tween.id_, &owner);
    // An entry stores a slot and an id but no runner, so a tween of another runner could not be
    // found again through it.
    if (!child || owner != this) {
        LogError("Sequence: refused a tween that is killed or belongs to another scene");
        return;
    }
    if (child == &sequence || !child->IsTopLevel()) {
        LogError("Sequence: refused a tween that is this sequence or already inside one");
        return;
    }
    if (!std::isfinite(at) || at < 0.f) {
        LogError("Sequence: insert time ", at, " is not a finite, non-negative number; using 0");
        at = 0.f;
    }
    if (child->loops < 0) {
        LogWarning("Sequence: an endless tween inside a sequence plays one loop");
        child->loops = 1;
    }
    // The speed must become seconds before the end time is computed below.
    if (child->speedBased) ResolveSpeed(*child);
    // The delay becomes part of the start time, as nested records never pass through Step.
    // Inserted at 2 with a delay of 0.5 and one loop of 1 second, a tween runs from 2.5 to 3.5,
    // and a 3 second sequence grows to 3.5.
    at += child->delay;
    child->delay = child->elapsedDelay = 0.f;
    child->parent = sequence.slot;
    child->elapsed = 0.0;
    child->complete = false;
    const auto end = static_cast<float>(at + child->FullDuration());
    TweenNode::Entry entry{at, end, child->slot, child->id, nullptr};
    // Entries stay sorted by start, and upper_bound puts a new one behind those with the same
    // start, so equal times play in the order they were added.
    const auto place = std::upper_bound(sequence.entries.begin(), sequence.entries.end(), at,
                                        [](float t, const TweenNode::Entry& e) { return t < e.start; });
    sequence.entries.insert(place, std::move(entry));
    sequence.lastInsertTime = at;
    sequence.duration = std::max(sequence.duration, end);
}

void TweenRunner::InsertCallback(TweenNode& sequence, float at, std::function<void()> callback) {
    if (!Editable(sequence)) return;
    if (!std::isfinite(at) || at < 0.f) {
        LogError("Sequence: callback time ", at, " is not a finite, non-negative number; using 0");
        at = 0.f;
    }
    const auto place = std::upper_bound(sequence.entries.begin(), sequence.entries.end(), at,
                                        [](float t, const TweenNode::Entry& e) { return t < e.start; });
    sequence.entries.insert(place, TweenNode::Entry{at, at, NoSlot, 0, std::move(callback)});
    sequence.lastInsertTime = at;
    // A callback past the end stretches the sequence so that it is reached: one at 5 in a 3 second
    // sequence makes it 5 long.
    sequence.duration = std::max(sequence.duration, at);
}

void TweenRunner::AppendInterval(TweenNode& sequence, float seconds) {
    if (!Editable(sequence)) return;
    if (!std::isfinite(seconds) || seconds < 0.f) {
        LogError("Sequence: interval ", seconds, " is not a finite, non-negative number; using 0");
        seconds = 0.f;
    }
    // The gap needs no entry, only a longer duration: an interval of 2 on a sequence of 3 sets
    // lastInsertTime to 3 and the duration to 5.
    sequence.lastInsertTime = sequence.duration;
    sequence.duration += seconds;
}

void TweenRunner::ResolveSpeed(TweenNode& node) {
    const float speed = node.duration;
    // Until now duration held a speed: a travel of 10 at speed 4 becomes 2.5 seconds. The flag is
    // cleared first, on every path, so that the result is not taken for a speed again. A dead
    // target counts as no travel, which avoids asking the value about it.
    node.speedBased = false;
    const std::optional<float> travel = Alive(node) ? node.value.Travel() : std::optional<float>(0.f);
    if (!travel) {
        LogError("Tween: speed-based timing needs a value that travels; reading ", speed, " as seconds");
        return;
    }
    if (!std::isfinite(speed) || speed <= 0.f) {
        LogError("Tween: speed ", speed, " is not a positive number; the tween ends at once");
        node.duration = 0.f;
        return;
    }
    node.duration = *travel / speed;
}

// --- Stepping

void TweenRunner::OnAfterUpdate() {
    const float gameDt = Time::DeltaTime();
    const float realDt = Time::UnscaledDeltaTime();
    // Tweens made by callbacks during the step go to the end of the list and wait for the next frame.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenNode& node = nodes_[active_[i]];
        // Life is checked before the playing flag, so a paused tween is also ended when its object
        // goes.
        if (node.state != State::Active || !node.IsTopLevel() || !CheckLife(node)) continue;
        if (node.playing) Step(node, node.realTime ? realDt : gameDt);
    }
    Collect();
}

void TweenRunner::Step(TweenNode& node, float dt) {
    if (node.complete) return;
    if (node.elapsedDelay < node.delay) {
        node.elapsedDelay += dt;
        if (node.elapsedDelay < node.delay) return;
        // Time left over after the delay goes into the tween: with a delay of 1, 0.9 already
        // waited and a step of 0.25, it starts 0.15 in. Until then Goto is not called, so the
        // start value is not read during the delay.
        dt = node.elapsedDelay - node.delay;
    }
    RunTop(node, node.elapsed + dt, Pass{&node, node.id, true, true});
}

void TweenRunner::RunTop(TweenNode& node, double to, const Pass& pass) {
    // Only the first move after creation or a restart includes its starting point; later moves
    // begin where the last one ended and would repeat callbacks there. Busy must be off before
    // Settle, or its requests would only be queued again.
    const bool inclusive = node.atStart;
    node.atStart = false;
    node.busy = true;
    Goto(node, to, pass, 0.f, inclusive);
    node.busy = false;
    Settle(node);
}

void TweenRunner::Settle(TweenNode& node) {
    if (node.state != State::Active) return;
    const Pending pending = node.pending;
    // Cleared before acting, because completing runs Settle again from inside and a request left
    // here would be repeated.
    node.pending = Pending::None;
    switch (pending) {
        case Pending::None:
            break;
        case Pending::Complete:
            CompleteNode(node, node.pendingCallbacks);
            break;
        case Pending::CompleteAndKill:
            CompleteNode(node, node.pendingCallbacks);
            Kill(node);
            break;
        case Pending::Restart:
            RestartNode(node);
            break;
    }
    // Tested last, so a restart requested from OnComplete has already cleared the complete flag
    // and the tween survives.
    if (node.state == State::Active && node.complete && node.autoKill) Kill(node);
}

bool TweenRunner::Invoke(std::function<void()>& callback, TweenNode& owner, const Pass& pass) {
    // Moved out while it runs, so that a callback replacing itself does not destroy the running code.
    const uint64_t ownerId = owner.id;
    std::function<void()> running = std::move(callback);
    callback = nullptr;
    running();
    // The callback is put back only if the record is still the same one and no replacement was set
    // meanwhile.
    if (owner.id == ownerId && !callback) callback = std::move(running);
    return !Aborted(pass);
}

bool TweenRunner::Goto(TweenNode& node, double to, const Pass& pass, float inheritedLoops,
                       bool inclusiveStart) {
    const bool isTop = &node == pass.top;
    const bool fresh = !node.started;
    if (fresh) {
        node.started = true;
        if (!node.isSequence && Alive(node)) {
            // Speed is turned into seconds first, since both Capture and the full duration below
            // depend on it.
            if (node.speedBased) ResolveSpeed(node);
            node.value.Capture(node.duration);
        }
    }
    const double full = node.FullDuration();
    to = std::clamp(to, 0.0, full);
    const double from = node.elapsed;
    const bool wasComplete = node.complete;
    // Time and completion are stored before children and callbacks run, so code called from there
    // sees the new state.
    node.elapsed = to;
    node.complete = to >= full;
    if (node.isSequence) {
        if (!PlaySequence(node, from, wasComplete, pass, inheritedLoops, inclusiveStart)) return false;
    } else if (!node.value.IsEmpty() && Alive(node)) {
        ApplyTweener(node, inheritedLoops);
    }
    // The fresh test gives a zero-length tween its one update although its time does not move.
    if (pass.inner && node.onUpdate && (to != from || fresh) && !Invoke(node.onUpdate, node, pass))
        return false;
    // Only the change to complete fires OnComplete, so a finished child visited again stays quiet;
    // moving back clears the flag and lets it fire anew.
    if (node.complete && !wasComplete) {
        if (isTop) node.playing = false;
        const bool run = isTop ? pass.ownComplete : pass.inner;
        if (run && node.onComplete && !Invoke(node.onComplete, node, pass)) return false;
    }
    return true;
}

float TweenRunner::Eased(const TweenNode& node, float t) const {
    return node.customEase ? node.customEase(t) : EvaluateEase(node.ease, t, node.overshoot);
}

namespace {

// Which loop a time falls in and how far into it; the end of the last loop counts as its end,
// not as the start of one more.
struct LoopPoint {
    int64_t loop;
    float time;
};
LoopPoint LoopAt(const TweenNode& node, double elapsed, bool complete) {
    // For three loops of 2 seconds, time 5 is loop 2 at 1, and the end at 6 is loop 2 at 2 rather
    // than loop 3 at 0. Callers deal with zero durations beforehand, as the division below needs a
    // positive one.
    if (complete) return {std::max(node.loops, 1) - 1, node.duration};
    const double duration = node.duration;
    const double loop = std::floor(elapsed / duration);
    return {static_cast<int64_t>(loop), static_cast<float>(elapsed - loop * duration)};
}

bool Backwards(const TweenNode& node, int64_t loop) {
    return node.loopType == LoopType::Yoyo && loop % 2 != 0;
}

float LoopOffset(const TweenNode& node, int64_t loop, float inherited) {
    // Nested offsets add up, so an incremental tween in an incremental sequence moves on with
    // both.
    return inherited + (node.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.f);
}

}  // namespace

void TweenRunner::ApplyTweener(TweenNode& node, float inheritedLoops) {
    if (!(node.duration > 0.f)) {
        node.value.Apply(Eased(node, 1.f), inheritedLoops);
        return;
    }
    const LoopPoint at = LoopAt(node, node.elapsed, node.complete);
    float t = std::clamp(at.time / node.duration, 0.f, 1.f);
    // Flipped before easing, so the way back retraces the same curve: 0.25 into a backward loop
    // reads the curve at 0.75.
    if (Backwards(node, at.loop)) t = 1.f - t;
    node.value.Apply(Eased(node, t), LoopOffset(node, at.loop, inheritedLoops));
}

bool TweenRunner::PlaySequence(TweenNode& node, double from, bool wasComplete, const Pass& pass,
                               float inheritedLoops, bool inclusiveStart) {
    const float length = node.duration;
    if (!(length > 0.f)) return Range(node, 0.f, 0.f, inclusiveStart, pass, inheritedLoops);

    // Timeline time of a loop point: yoyo loops run backwards, then the sequence's own ease.
    const auto timeline = [&](int64_t loop, float time) {
        const float t = Backwards(node, loop) ? length - time : time;
        return length * Eased(node, t / length);
    };
    const Pass silent{pass.top, pass.topId, false, false};
    const bool yoyo = node.loopType == LoopType::Yoyo;
    const LoopPoint a = LoopAt(node, from, wasComplete);
    const LoopPoint b = LoopAt(node, node.elapsed, node.complete);
    const float offsetA = LoopOffset(node, a.loop, inheritedLoops);
    const float offsetB = LoopOffset(node, b.loop, inheritedLoops);

    if (a.loop == b.loop)
        return Range(node, timeline(a.loop, a.time), timeline(b.loop, b.time), inclusiveStart, pass, offsetB);
    // Loops skipped in between (a long frame over short loops) are not played through one by one.
    if (b.loop > a.loop) {
        // With length 2, going from 1.5 to 4.5 plays 1.5 to 2, rewinds silently from 2 to 0, then
        // plays 0 to 0.5; loop 1 is skipped. The last part includes its start so that callbacks at
        // 0 run in the new loop. A yoyo needs no rewind, and leaves the start out because the
        // turning point was already played.
        return Range(node, timeline(a.loop, a.time), timeline(a.loop, length), inclusiveStart, pass,
                     offsetA) &&
               (yoyo ||
                Range(node, timeline(a.loop, length), timeline(b.loop, 0.f), false, silent, offsetB)) &&
               Range(node, timeline(b.loop, 0.f), timeline(b.loop, b.time), !yoyo, pass, offsetB);
    }
    // The mirror case, for time running backwards across loops, as when an outer yoyo plays this
    // sequence in reverse. The silent part jumps to the end of the earlier loop.
    return Range(node, timeline(a.loop, a.time), timeline(a.loop, 0.f), inclusiveStart, pass, offsetA) &&
           (yoyo || Range(node, timeline(a.loop, 0.f), timeline(b.loop, length), false, silent, offsetB)) &&
           Range(node, timeline(b.loop, length), timeline(b.loop, b.time), false, pass, offsetB);
}

bool TweenRunner::Range(TweenNode& sequence, float from, float to, bool inclusiveStart, const Pass& pass,
                        float inheritedLoops) {
    // Entries stay put while the sequence plays (nothing can be added once it has started).
    std::vector<TweenNode::Entry>& entries = sequence.entries;
    const size_t count = entries.size();
    if (from <= to) {
        for (size_t i = 0; i < count; ++i) {
            TweenNode::Entry& e = entries[i];
            if (e.child == NoSlot) {
                // The start is left out and the end included, so a callback at 1.0 runs once when
                // steps go 0.9, 1.0, 1.1.
                const bool crossed = (e.start > from || (inclusiveStart && e.start == from)) && e.start <= to;
                if (crossed && pass.inner && e.callback) {
                    e.callback();
                    if (Aborted(pass)) return false;
                }
                continue;
            }
            if (e.start > to || e.end < from) continue;
            TweenNode* child = Lookup(e.child, e.childId);
            if (!child) continue;
            const bool enters = from < e.start || (inclusiveStart && from == e.start);
            // Child time counts from the entry's start: a child at 2 is sent to 0.5 when the
            // sequence reaches 2.5. Past its end Goto clamps, so a long frame still finishes it.
            if (!Goto(*child, to - e.start, pass, inheritedLoops, enters)) return false;
        }
        return true;
    }
    // Backwards the last entry goes first, so where tweens share a value the earliest one writes
    // last and its state remains.
    for (size_t i = count; i-- > 0;) {
        TweenNode::Entry& e = entries[i];
        if (e.child == NoSlot) {
            const bool crossed = (e.start < from || (inclusiveStart && e.start == from)) && e.start >= to;
            if (crossed && pass.inner && e.callback) {
                e.callback();
                if (Aborted(pass)) return false;
            }
            continue;
        }
        if (e.start > from || e.end < to) continue;
        TweenNode* child = Lookup(e.child, e.childId);
        // A child that never started has no captured start to go back to, and moving it would
        // start it.
        if (!child || !child->started) continue;
        const bool enters = from > e.end || (inclusiveStart && from == e.end);
        if (!Goto(*child, to - e.start, pass, inheritedLoops, enters)) return false;
    }
    return true;
}

}  // namespace engine
