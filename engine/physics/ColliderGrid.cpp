#include "engine/physics/ColliderGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Collider.h"

namespace engine {

namespace {

constexpr int CellLimit = (1 << 20) - 1;
constexpr long long BigCellCount = 64;
constexpr size_t InitialSlots = 256;
// Cells left empty are kept for reuse until there are this many and they are most of the table.
constexpr size_t EmptyCellsBeforeCompaction = 4096;
constexpr float Infinity = std::numeric_limits<float>::infinity();

int CellOf(float v, float inverseCell) {
    const float c = std::floor(v * inverseCell);
    return static_cast<int>(std::clamp(c, static_cast<float>(-CellLimit), static_cast<float>(CellLimit)));
}

uint64_t Key(int x, int y, int z) {
    const auto part = [](int v) { return static_cast<uint64_t>(v + (1 << 20)); };
    return part(x) << 42 | part(y) << 21 | part(z);
}

size_t Hash(uint64_t key, size_t mask) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

// The part [t0, t1] of the segment inside the box; false when it misses.
[[gnu::always_inline]] inline bool ClipToBox(const Vec3& origin, const Vec3& direction, const Vec3& inverse,
                                             const Vec3& min, const Vec3& max, float& t0, float& t1) {
    for (int i = 0; i < 3; ++i) {
        if (direction[i] == 0.f) {
            if (origin[i] < min[i] || origin[i] > max[i]) return false;
            continue;
        }
        float a = (min[i] - origin[i]) * inverse[i];
        float b = (max[i] - origin[i]) * inverse[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

bool BoxesOverlap(const Vec3& aMin, const Vec3& aMax, const Vec3& bMin, const Vec3& bMax) {
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

}  // namespace

ColliderGrid::ColliderGrid(float cellSize) : cellSize_(cellSize), inverseCell_(1.f / cellSize) {
    slots_.resize(InitialSlots);
}

void ColliderGrid::CellRange(const Vec3& min, const Vec3& max, int lo[3], int hi[3]) const {
    for (int i = 0; i < 3; ++i) {
        lo[i] = CellOf(min[i], inverseCell_);
        hi[i] = CellOf(max[i], inverseCell_);
    }
}

int ColliderGrid::Insert(Collider* collider, const Vec3& min, const Vec3& max, uint32_t layerBit,
                         bool trigger) {
    int id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[id];
    e = Entry{};
    e.collider = collider;
    e.min = min;
    e.max = max;
    e.layerBit = layerBit;
    e.trigger = trigger;
    e.stamp = stamp_;
    CellRange(min, max, e.lo, e.hi);
    Link(id);
    return id;
}

void ColliderGrid::Move(int id, const Vec3& min, const Vec3& max) {
    Entry& e = entries_[id];
    e.min = min;
    e.max = max;
    int lo[3], hi[3];
    CellRange(min, max, lo, hi);
    if (std::equal(lo, lo + 3, e.lo) && std::equal(hi, hi + 3, e.hi)) return;
    Unlink(id);
    std::copy(lo, lo + 3, e.lo);
    std::copy(hi, hi + 3, e.hi);
    Link(id);
    CompactIfMostlyEmpty();
}

void ColliderGrid::SetFilter(int id, uint32_t layerBit, bool trigger) {
    entries_[id].layerBit = layerBit;
    entries_[id].trigger = trigger;
}

void ColliderGrid::Remove(int id) {
    Unlink(id);
    entries_[id].collider = nullptr;
    entries_[id].layerBit = 0;
    free_.push_back(id);
    CompactIfMostlyEmpty();
}

void ColliderGrid::Link(int id) {
    Entry& e = entries_[id];
    long long cells = 1;
    for (int i = 0; i < 3; ++i) cells *= static_cast<long long>(e.hi[i]) - e.lo[i] + 1;
    e.big = cells > BigCellCount;
    if (e.big) {
        big_.push_back(id);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (occupiedHi_[i] < occupiedLo_[i]) {
            occupiedLo_[i] = e.lo[i];
            occupiedHi_[i] = e.hi[i];
        } else {
            occupiedLo_[i] = std::min(occupiedLo_[i], e.lo[i]);
            occupiedHi_[i] = std::max(occupiedHi_[i], e.hi[i]);
        }
    }
    for (int x = e.lo[0]; x <= e.hi[0]; ++x)
        for (int y = e.lo[1]; y <= e.hi[1]; ++y)
            for (int z = e.lo[2]; z <= e.hi[2]; ++z) FindOrAdd(x, y, z).push_back(id);
}

void ColliderGrid::Unlink(int id) {
    const Entry& e = entries_[id];
    const auto drop = [id](std::vector<int>& list) {
        const auto it = std::find(list.begin(), list.end(), id);
        if (it == list.end()) return false;
        *it = list.back();
        list.pop_back();
        return list.empty();
    };
    if (e.big) {
        drop(big_);
        return;
    }
    for (int x = e.lo[0]; x <= e.hi[0]; ++x)
        for (int y = e.lo[1]; y <= e.hi[1]; ++y)
            for (int z = e.lo[2]; z <= e.hi[2]; ++z)
                if (std::vector<int>* list = Find(x, y, z); list && drop(*list)) ++emptyLists_;
}

std::vector<int>* ColliderGrid::Find(int x, int y, int z) {
    const uint64_t key = Key(x, y, z);
    const size_t mask = slots_.size() - 1;
    for (size_t i = Hash(key, mask);; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.list < 0) return nullptr;
        if (s.key == key) return &lists_[s.list];
    }
}

std::vector<int>& ColliderGrid::FindOrAdd(int x, int y, int z) {
    if ((usedSlots_ + 1) * 2 > slots_.size()) Grow();
    const uint64_t key = Key(x, y, z);
    const size_t mask = slots_.size() - 1;
    for (size_t i = Hash(key, mask);; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.list < 0) {
            s.key = key;
            s.list = static_cast<int>(lists_.size());
            lists_.emplace_back();
            ++usedSlots_;
            return lists_.back();
        }
        if (s.key == key) {
            std::vector<int>& list = lists_[s.list];
            if (list.empty()) --emptyLists_;  // the caller adds to it
            return list;
        }
    }
}

void ColliderGrid::Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.resize(old.size() * 2);
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.list < 0) continue;
        size_t i = Hash(s.key, mask);
        while (slots_[i].list >= 0) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

// Moving colliders leave a trail of empty cells behind them; over a long session (levels, projectiles
// flying far) the table would only grow. Rebuilt from the live entries, it holds what is occupied now.
void ColliderGrid::CompactIfMostlyEmpty() {
    if (emptyLists_ < EmptyCellsBeforeCompaction || emptyLists_ * 2 < lists_.size()) return;
    const size_t liveCells = lists_.size() - emptyLists_;
    size_t slots = InitialSlots;
    while (slots < liveCells * 4) slots *= 2;
    slots_.assign(slots, Slot{});
    lists_.clear();
    usedSlots_ = 0;
    emptyLists_ = 0;
    for (int i = 0; i < 3; ++i) {
        occupiedLo_[i] = 0;
        occupiedHi_[i] = -1;
    }
    for (int id = 0; id < static_cast<int>(entries_.size()); ++id)
        if (entries_[id].collider && !entries_[id].big) Link(id);
}

void ColliderGrid::NextStamp() {
    if (++stamp_ != 0) return;
    for (Entry& e : entries_) e.stamp = 0;
    stamp_ = 1;
}

bool ColliderGrid::Accept(Entry& e, uint32_t mask, bool triggers) {
    if (e.stamp == stamp_) return false;
    e.stamp = stamp_;
    return (e.layerBit & mask) != 0 && (triggers || !e.trigger);
}

void ColliderGrid::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                           bool triggers, RayVisitor& visitor) {
    if (!(maxDistance > 0.f) || mask == 0) return;
    NextStamp();
    const Vec3 inverse(direction.x != 0.f ? 1.f / direction.x : 0.f,
                       direction.y != 0.f ? 1.f / direction.y : 0.f,
                       direction.z != 0.f ? 1.f / direction.z : 0.f);
    float limit = maxDistance;
    const auto test = [&](int id) {
        Entry& e = entries_[id];
        if (!Accept(e, mask, triggers)) return;
        float t0 = 0.f, t1 = limit;
        if (!ClipToBox(origin, direction, inverse, e.min, e.max, t0, t1)) return;
        float distance = 0.f;
        Vec3 normal;
        if (e.collider->RaycastShape(origin, direction, limit, distance, normal))
            limit = std::min(limit, visitor.OnHit(*e.collider, distance, normal));
    };
    for (int id : big_) test(id);
    if (occupiedHi_[0] < occupiedLo_[0]) return;

    // A short ray (a projectile's step) usually stays in one cell.
    if (std::isfinite(limit)) {
        const Vec3 end = origin + direction * limit;
        int a[3], b[3];
        for (int i = 0; i < 3; ++i) {
            a[i] = CellOf(origin[i], inverseCell_);
            b[i] = CellOf(end[i], inverseCell_);
        }
        if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) {
            if (const std::vector<int>* list = Find(a[0], a[1], a[2]))
                for (int id : *list) test(id);
            return;
        }
    }

    // Walk the cells the segment crosses inside the occupied region, nearest first.
    const Vec3 regionMin = Vec3(occupiedLo_[0], occupiedLo_[1], occupiedLo_[2]) * cellSize_;
    const Vec3 regionMax = Vec3(occupiedHi_[0] + 1, occupiedHi_[1] + 1, occupiedHi_[2] + 1) * cellSize_;
    float enter = 0.f, exit = limit;
    if (!ClipToBox(origin, direction, inverse, regionMin, regionMax, enter, exit)) return;
    const Vec3 start = origin + direction * enter;
    int cell[3], step[3];
    float next[3], delta[3];
    for (int i = 0; i < 3; ++i) {
        cell[i] = std::clamp(CellOf(start[i], inverseCell_), occupiedLo_[i], occupiedHi_[i]);
        if (direction[i] > 0.f) {
            step[i] = 1;
            next[i] = enter + ((cell[i] + 1) * cellSize_ - start[i]) * inverse[i];
            delta[i] = cellSize_ * inverse[i];
        } else if (direction[i] < 0.f) {
            step[i] = -1;
            next[i] = enter + (cell[i] * cellSize_ - start[i]) * inverse[i];
            delta[i] = -cellSize_ * inverse[i];
        } else {
            step[i] = 0;
            next[i] = Infinity;
            delta[i] = Infinity;
        }
    }
    for (;;) {
        if (const std::vector<int>* list = Find(cell[0], cell[1], cell[2]))
            for (int id : *list) test(id);
        const int axis = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
        if (next[axis] > std::min(limit, exit)) return;
        cell[axis] += step[axis];
        if (cell[axis] < occupiedLo_[axis] || cell[axis] > occupiedHi_[axis]) return;
        next[axis] += delta[axis];
    }
}

void ColliderGrid::Overlap(const Vec3& min, const Vec3& max, uint32_t mask, bool triggers,
                           BoxVisitor& visitor) {
    if (mask == 0) return;
    NextStamp();
    const auto test = [&](int id) {
        Entry& e = entries_[id];
        if (e.collider && Accept(e, mask, triggers) && BoxesOverlap(min, max, e.min, e.max))
            visitor.OnCandidate(*e.collider);
    };
    for (int id : big_) test(id);
    if (occupiedHi_[0] < occupiedLo_[0]) return;
    int lo[3], hi[3];
    CellRange(min, max, lo, hi);
    long long cells = 1;
    for (int i = 0; i < 3; ++i) {
        lo[i] = std::max(lo[i], occupiedLo_[i]);
        hi[i] = std::min(hi[i], occupiedHi_[i]);
        if (lo[i] > hi[i]) return;
        cells *= static_cast<long long>(hi[i]) - lo[i] + 1;
    }
    if (cells > static_cast<long long>(entries_.size())) {
        for (int id = 0; id < static_cast<int>(entries_.size()); ++id) test(id);
        return;
    }
    for (int x = lo[0]; x <= hi[0]; ++x)
        for (int y = lo[1]; y <= hi[1]; ++y)
            for (int z = lo[2]; z <= hi[2]; ++z)
                if (const std::vector<int>* list = Find(x, y, z))
                    for (int id : *list) test(id);
}

}  // namespace engine
