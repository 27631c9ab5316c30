#include "engine/physics/ColliderGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Collider.h"

namespace engine {

namespace {

constexpr int CellLimit = (1 << 20) - 1;
// Boxes over this many cells of a level go up to the next one.
constexpr long long WideCellCount = 64;
// A coarse cell is 8 fine cells along each axis.
constexpr int CoarseShift = 3;
// Rays whose ends are at most this many cells apart test the box of cells between them.
constexpr long long ShortRayCells = 8;
constexpr size_t InitialSlots = 256;
// Cells left empty are kept for reuse until there are this many and they are most of the table.
constexpr size_t EmptyCellsBeforeCompaction = 4096;
constexpr float Infinity = std::numeric_limits<float>::infinity();

int CellOf(float v, float inverseCell) {
    const float c = std::floor(v * inverseCell);
    return static_cast<int>(std::clamp(c, static_cast<float>(-CellLimit), static_cast<float>(CellLimit)));
}

// The cells of a segment's two ends given in cell units, as CellOf finds them; false for ends beyond
// the cells' range, which CellOf clamps.
[[gnu::always_inline]] inline bool CellsOfEnds(const Vec3& a, const Vec3& b, int from[3], int to[3]) {
    constexpr float Range = static_cast<float>(CellLimit);
    // Tested together, without a branch each; a NaN fails as well.
    unsigned inRange = 1;
    for (int i = 0; i < 3; ++i)
        inRange &=
            static_cast<unsigned>(std::fabs(a[i]) < Range) & static_cast<unsigned>(std::fabs(b[i]) < Range);
    if (!inRange) return false;
    for (int i = 0; i < 3; ++i) {
        // Truncation, one down for negative fractions: floor without the library call.
        const int ta = static_cast<int>(a[i]), tb = static_cast<int>(b[i]);
        from[i] = ta - (a[i] < static_cast<float>(ta));
        to[i] = tb - (b[i] < static_cast<float>(tb));
    }
    return true;
}

long long CellsIn(const int lo[3], const int hi[3]) {
    long long cells = 1;
    for (int i = 0; i < 3; ++i) cells *= static_cast<long long>(hi[i]) - lo[i] + 1;
    return cells;
}

template <class Fn>
void ForEachCell(const int lo[3], const int hi[3], Fn&& fn) {
    for (int x = lo[0]; x <= hi[0]; ++x)
        for (int y = lo[1]; y <= hi[1]; ++y)
            for (int z = lo[2]; z <= hi[2]; ++z) fn(x, y, z);
}

// Fine and coarse cells share the table; the top bit tells them apart.
uint64_t Key(int level, int x, int y, int z) {
    const auto part = [](int v) { return static_cast<uint64_t>(v + (1 << 20)); };
    return static_cast<uint64_t>(level) << 63 | part(x) << 42 | part(y) << 21 | part(z);
}

size_t Hash(uint64_t key, size_t mask) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

// The part [t0, t1] of the segment inside the box; false when it misses. `inverse` is 1 / direction,
// infinite along an axis the ray does not move on: there the products are infinite, with the sign
// that says which side of the slab the origin is on, or not a number for an origin on the slab's face,
// which the comparisons below skip (the origin counts as inside, as on any other face).
[[gnu::always_inline]] inline bool ClipToBox(const Vec3& origin, const Vec3& inverse, const Vec3& min,
                                             const Vec3& max, float& t0, float& t1) {
    for (int i = 0; i < 3; ++i) {
        const bool backwards = inverse[i] < 0.f;
        const float near = ((backwards ? max[i] : min[i]) - origin[i]) * inverse[i];
        const float far = ((backwards ? min[i] : max[i]) - origin[i]) * inverse[i];
        t0 = t0 < near ? near : t0;
        t1 = far < t1 ? far : t1;
    }
    return t0 <= t1;
}

bool BoxesOverlap(const Vec3& aMin, const Vec3& aMax, const Vec3& bMin, const Vec3& bMax) {
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

}  // namespace

struct ColliderGrid::RayQuery {
    RayQuery(const Vec3& from, const Vec3& unit, float maxDistance, uint32_t layers, bool triggers,
             RayVisitor& hits)
        : origin(from),
          direction(unit),
          limit(maxDistance),
          mask(layers),
          refused(triggers ? 0u : TriggerFlag),
          visitor(hits) {}

    // 1 / direction, made when a box first needs it.
    const Vec3& Inverse() {
        if (!inverseMade) {
            inverse = Vec3(1.f / direction.x, 1.f / direction.y, 1.f / direction.z);
            inverseMade = true;
        }
        return inverse;
    }

    const Vec3& origin;
    const Vec3& direction;
    Vec3 inverse{0.f};
    bool inverseMade = false;
    float limit;
    uint32_t mask;
    uint32_t refused;  // TriggerFlag when triggers are left out
    RayVisitor& visitor;
};

ColliderGrid::ColliderGrid(float cellSize) : cellSize_(cellSize), inverseCell_(1.f / cellSize) {
    slots_.resize(InitialSlots);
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
        stamps_.push_back(0);
    }
    Entry& e = entries_[id];
    e = Entry{};
    e.collider = collider;
    e.min = min;
    e.max = max;
    e.layerBit = layerBit;
    e.trigger = trigger;
    Place(e);
    Link(id);
    return id;
}

void ColliderGrid::Move(int id, const Vec3& min, const Vec3& max) {
    Entry& e = entries_[id];
    Entry moved = e;
    moved.min = min;
    moved.max = max;
    Place(moved);
    if (moved.level == e.level && std::equal(e.lo, e.lo + 3, moved.lo) &&
        std::equal(e.hi, e.hi + 3, moved.hi)) {
        e = moved;
        Refresh(id);
        return;
    }
    Unlink(id);
    e = moved;
    Link(id);
    CompactIfMostlyEmpty();
}

void ColliderGrid::SetFilter(int id, uint32_t layerBit, bool trigger) {
    entries_[id].layerBit = layerBit;
    entries_[id].trigger = trigger;
    Refresh(id);
}

void ColliderGrid::Remove(int id) {
    Unlink(id);
    entries_[id].collider = nullptr;
    entries_[id].layerBit = 0;
    free_.push_back(id);
    CompactIfMostlyEmpty();
}

ColliderGrid::Item ColliderGrid::MakeItem(int id) const {
    const Entry& e = entries_[id];
    uint32_t ref = static_cast<uint32_t>(id);
    if (e.trigger) ref |= TriggerFlag;
    if (e.level != Wide && CellsIn(e.lo, e.hi) > 1) ref |= SharedFlag;
    return Item{e.min, e.layerBit, e.max, ref};
}

// The level whose cells list the entry, and its cells there.
void ColliderGrid::Place(Entry& e) const {
    for (int i = 0; i < 3; ++i) {
        e.lo[i] = CellOf(e.min[i], inverseCell_);
        e.hi[i] = CellOf(e.max[i], inverseCell_);
    }
    e.level = Fine;
    if (CellsIn(e.lo, e.hi) <= WideCellCount) return;
    for (int i = 0; i < 3; ++i) {
        e.lo[i] >>= CoarseShift;
        e.hi[i] >>= CoarseShift;
    }
    e.level = CellsIn(e.lo, e.hi) <= WideCellCount ? Coarse : Wide;
}

void ColliderGrid::Link(int id) {
    const Entry& e = entries_[id];
    const Item item = MakeItem(id);
    layers_[e.level] |= e.layerBit;
    if (e.level == Wide) {
        wide_.push_back(item);
        return;
    }
    Region& region = occupied_[e.level];
    for (int i = 0; i < 3; ++i) {
        if (region.Empty()) {
            region.lo[i] = e.lo[i];
            region.hi[i] = e.hi[i];
        } else {
            region.lo[i] = std::min(region.lo[i], e.lo[i]);
            region.hi[i] = std::max(region.hi[i], e.hi[i]);
        }
    }
    ForEachCell(e.lo, e.hi, [&](int x, int y, int z) { FindOrAdd(e.level, x, y, z).push_back(item); });
}

void ColliderGrid::Unlink(int id) {
    const Entry& e = entries_[id];
    const auto drop = [id](std::vector<Item>& list) {
        const auto it = std::find_if(list.begin(), list.end(), [id](const Item& item) {
            return static_cast<int>(item.ref & IdBits) == id;
        });
        if (it == list.end()) return false;
        *it = list.back();
        list.pop_back();
        return list.empty();
    };
    if (e.level == Wide) {
        drop(wide_);
        return;
    }
    ForEachCell(e.lo, e.hi, [&](int x, int y, int z) {
        if (std::vector<Item>* list = Find(e.level, x, y, z); list && drop(*list)) ++emptyCells_;
    });
}

// The entry's copies in its cells take its box and filter.
void ColliderGrid::Refresh(int id) {
    const Entry& e = entries_[id];
    const Item item = MakeItem(id);
    layers_[e.level] |= e.layerBit;
    const auto update = [&](std::vector<Item>& list) {
        for (Item& listed : list)
            if ((listed.ref & IdBits) == (item.ref & IdBits)) listed = item;
    };
    if (e.level == Wide) {
        update(wide_);
        return;
    }
    ForEachCell(e.lo, e.hi, [&](int x, int y, int z) {
        if (std::vector<Item>* list = Find(e.level, x, y, z)) update(*list);
    });
}

// Inline: a short ray's whole query is little more than this probe.
[[gnu::always_inline]] inline std::vector<ColliderGrid::Item>* ColliderGrid::Find(Level level, int x, int y,
                                                                                  int z) {
    const uint64_t key = Key(level, x, y, z);
    const size_t mask = slots_.size() - 1;
    for (size_t i = Hash(key, mask);; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.key == key) return &s.items;
        if (s.key == 0) return nullptr;
    }
}

std::vector<ColliderGrid::Item>& ColliderGrid::FindOrAdd(Level level, int x, int y, int z) {
    if ((usedSlots_ + 1) * 2 > slots_.size()) Grow();
    const uint64_t key = Key(level, x, y, z);
    const size_t mask = slots_.size() - 1;
    for (size_t i = Hash(key, mask);; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.key == 0) {
            s.key = key;
            ++usedSlots_;
            return s.items;
        }
        if (s.key == key) {
            if (s.items.empty()) --emptyCells_;  // the caller adds to it
            return s.items;
        }
    }
}

void ColliderGrid::Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (Slot& s : old) {
        if (s.key == 0) continue;
        size_t i = Hash(s.key, mask);
        while (slots_[i].key != 0) i = (i + 1) & mask;
        slots_[i] = std::move(s);
    }
}

// Moving colliders leave a trail of empty cells behind them; over a long session (levels, projectiles
// flying far) the table would only grow. Rebuilt from the live entries, it holds what is occupied now.
void ColliderGrid::CompactIfMostlyEmpty() {
    if (emptyCells_ < EmptyCellsBeforeCompaction || emptyCells_ * 2 < usedSlots_) return;
    const size_t liveCells = usedSlots_ - emptyCells_;
    size_t slots = InitialSlots;
    while (slots < liveCells * 4) slots *= 2;
    slots_.clear();
    slots_.resize(slots);
    usedSlots_ = 0;
    emptyCells_ = 0;
    for (Region& region : occupied_) region = Region{};
    layers_[Fine] = layers_[Coarse] = 0;
    for (int id = 0; id < static_cast<int>(entries_.size()); ++id)
        if (entries_[id].collider && entries_[id].level != Wide) Link(id);
}

void ColliderGrid::NextStamp() {
    if (++stamp_ != 0) return;
    std::fill(stamps_.begin(), stamps_.end(), 0u);
    stamp_ = 1;
}

bool ColliderGrid::FirstVisit(uint32_t ref) {
    uint32_t& stamp = stamps_[ref & IdBits];
    if (stamp == stamp_) return false;
    stamp = stamp_;
    return true;
}

// Shared: the list is one of several cells of a walk, where a box listed in more than one of them
// is tested once.
template <bool Shared>
[[gnu::always_inline]] inline void ColliderGrid::TestItems(const std::vector<Item>& items, RayQuery& query) {
    for (const Item& item : items) {
        if (!(item.layerBit & query.mask) || (item.ref & query.refused)) continue;
        if constexpr (Shared) {
            if ((item.ref & SharedFlag) && !FirstVisit(item.ref)) continue;
        }
        float t0 = 0.f, t1 = query.limit;
        if (!ClipToBox(query.origin, query.Inverse(), item.min, item.max, t0, t1)) continue;
        Collider& collider = *entries_[item.ref & IdBits].collider;
        float distance = 0.f;
        Vec3 normal;
        if (collider.RaycastShape(query.origin, query.direction, query.limit, distance, normal))
            query.limit = std::min(query.limit, query.visitor.OnHit(collider, distance, normal));
    }
}

// Tests the cells of one level that the segment crosses inside their occupied region, nearest first.
void ColliderGrid::Walk(Level level, RayQuery& query) {
    const Region& region = occupied_[level];
    if (region.Empty()) return;
    const int shift = level == Coarse ? CoarseShift : 0;
    const float size = cellSize_ * static_cast<float>(1 << shift);
    const Vec3 regionMin = Vec3(region.lo[0], region.lo[1], region.lo[2]) * size;
    const Vec3 regionMax = Vec3(region.hi[0] + 1, region.hi[1] + 1, region.hi[2] + 1) * size;
    const Vec3& direction = query.direction;
    const Vec3& inverse = query.Inverse();
    float enter = 0.f, exit = query.limit;
    if (!ClipToBox(query.origin, inverse, regionMin, regionMax, enter, exit)) return;
    const Vec3 start = query.origin + direction * enter;
    int cell[3], step[3];
    float next[3], delta[3];
    for (int i = 0; i < 3; ++i) {
        cell[i] = std::clamp(CellOf(start[i], inverseCell_) >> shift, region.lo[i], region.hi[i]);
        if (direction[i] > 0.f) {
            step[i] = 1;
            next[i] = enter + ((cell[i] + 1) * size - start[i]) * inverse[i];
            delta[i] = size * inverse[i];
        } else if (direction[i] < 0.f) {
            step[i] = -1;
            next[i] = enter + (cell[i] * size - start[i]) * inverse[i];
            delta[i] = -size * inverse[i];
        } else {
            step[i] = 0;
            next[i] = Infinity;
            delta[i] = Infinity;
        }
    }
    for (;;) {
        if (const std::vector<Item>* list = Find(level, cell[0], cell[1], cell[2]))
            TestItems<true>(*list, query);
        const int axis = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
        if (next[axis] > std::min(query.limit, exit)) return;
        cell[axis] += step[axis];
        if (cell[axis] < region.lo[axis] || cell[axis] > region.hi[axis]) return;
        next[axis] += delta[axis];
    }
}

void ColliderGrid::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                           bool triggers, RayVisitor& visitor) {
    if (!(maxDistance > 0.f) || mask == 0) return;
    RayQuery query(origin, direction, maxDistance, mask, triggers, visitor);
    if (layers_[Wide] & mask) TestItems<false>(wide_, query);
    if (occupied_[Fine].Empty() && occupied_[Coarse].Empty()) return;

    // A short ray (a projectile's step) stays in one fine cell, and so in one coarse cell, where no box
    // can come up twice; or it crosses into a neighbour, and the few cells between its ends are
    // tested as they stand, without a walk.
    int from[3], to[3];
    if (std::isfinite(maxDistance) &&
        CellsOfEnds(origin * inverseCell_, (origin + direction * maxDistance) * inverseCell_, from, to)) {
        if (from[0] == to[0] && from[1] == to[1] && from[2] == to[2]) {
            if (layers_[Coarse] & mask) {
                if (const std::vector<Item>* list =
                        Find(Coarse, from[0] >> CoarseShift, from[1] >> CoarseShift, from[2] >> CoarseShift))
                    TestItems<false>(*list, query);
            }
            if (layers_[Fine] & mask) {
                if (const std::vector<Item>* list = Find(Fine, from[0], from[1], from[2]))
                    TestItems<false>(*list, query);
            }
            return;
        }
        const int lo[3]{std::min(from[0], to[0]), std::min(from[1], to[1]), std::min(from[2], to[2])};
        const int hi[3]{std::max(from[0], to[0]), std::max(from[1], to[1]), std::max(from[2], to[2])};
        if (CellsIn(lo, hi) <= ShortRayCells) {
            NextStamp();
            for (const Level level : {Coarse, Fine}) {
                if (!(layers_[level] & mask)) continue;
                const int shift = level == Coarse ? CoarseShift : 0;
                const int levelLo[3]{lo[0] >> shift, lo[1] >> shift, lo[2] >> shift};
                const int levelHi[3]{hi[0] >> shift, hi[1] >> shift, hi[2] >> shift};
                ForEachCell(levelLo, levelHi, [&](int x, int y, int z) {
                    if (const std::vector<Item>* list = Find(level, x, y, z)) TestItems<true>(*list, query);
                });
            }
            return;
        }
    }
    NextStamp();
    for (const Level level : {Coarse, Fine})
        if (layers_[level] & mask) Walk(level, query);
}

void ColliderGrid::Overlap(const Vec3& min, const Vec3& max, uint32_t mask, bool triggers,
                           BoxVisitor& visitor) {
    if (mask == 0) return;
    const uint32_t refused = triggers ? 0u : TriggerFlag;
    int lo[2][3], hi[2][3];
    long long cells = 0;
    for (const Level level : {Fine, Coarse}) {
        const Region& region = occupied_[level];
        const int shift = level == Coarse ? CoarseShift : 0;
        long long levelCells = region.Empty() ? 0 : 1;
        for (int i = 0; i < 3; ++i) {
            lo[level][i] = std::max(CellOf(min[i], inverseCell_) >> shift, region.lo[i]);
            hi[level][i] = std::min(CellOf(max[i], inverseCell_) >> shift, region.hi[i]);
            levelCells *= std::max(0LL, static_cast<long long>(hi[level][i]) - lo[level][i] + 1);
        }
        cells += levelCells;
    }
    // A box over most of the level: every entry once is cheaper than every cell.
    if (cells > static_cast<long long>(entries_.size())) {
        for (const Entry& e : entries_)
            if (e.collider && (e.layerBit & mask) && (triggers || !e.trigger) &&
                BoxesOverlap(min, max, e.min, e.max))
                visitor.OnCandidate(*e.collider);
        return;
    }
    NextStamp();
    const auto test = [&](const Item& item) {
        if (!(item.layerBit & mask) || (item.ref & refused) || !BoxesOverlap(min, max, item.min, item.max))
            return;
        if ((item.ref & SharedFlag) && !FirstVisit(item.ref)) return;
        visitor.OnCandidate(*entries_[item.ref & IdBits].collider);
    };
    for (const Item& item : wide_) test(item);
    for (const Level level : {Coarse, Fine})
        ForEachCell(lo[level], hi[level], [&](int x, int y, int z) {
            if (const std::vector<Item>* list = Find(level, x, y, z))
                for (const Item& item : *list) test(item);
        });
}

}  // namespace engine
