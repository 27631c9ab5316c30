#pragma once
// Spatial hash of collider boxes that answers the world's queries. Short rays (projectiles) touch one
// or two cells, so a query costs a hash probe and a few box tests. Boxes spanning many cells (roads,
// ground) sit in a short list that every query tests first.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;

class ColliderGrid {
public:
    struct RayVisitor {
        virtual ~RayVisitor() = default;
        // A hit of the exact shape; returns the distance beyond which nothing more is wanted.
        virtual float OnHit(Collider& collider, float distance, const Vec3& normal) = 0;
    };
    struct BoxVisitor {
        virtual ~BoxVisitor() = default;
        // A collider whose box overlaps the query box (once per query).
        virtual void OnCandidate(Collider& collider) = 0;
    };

    explicit ColliderGrid(float cellSize = 2.f);

    int Insert(Collider* collider, const Vec3& min, const Vec3& max, uint32_t layerBit, bool trigger);
    void Move(int id, const Vec3& min, const Vec3& max);
    void SetFilter(int id, uint32_t layerBit, bool trigger);
    void Remove(int id);
    size_t Count() const { return entries_.size() - free_.size(); }
    size_t CellCount() const { return lists_.size(); }  // cells held, occupied or awaiting reuse

    // Exact hits along the segment, through each collider's own ray test; the direction is unit length.
    void Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask, bool triggers,
                 RayVisitor& visitor);
    void Overlap(const Vec3& min, const Vec3& max, uint32_t mask, bool triggers, BoxVisitor& visitor);

private:
    struct Entry {
        Vec3 min{0.f};
        uint32_t layerBit = 0;
        Vec3 max{0.f};
        uint32_t stamp = 0;
        Collider* collider = nullptr;
        int lo[3]{};
        int hi[3]{};
        bool trigger = false;
        bool big = false;
    };
    struct Slot {
        uint64_t key = 0;
        int list = -1;  // index into lists_, -1 for an empty slot
    };

    void CellRange(const Vec3& min, const Vec3& max, int lo[3], int hi[3]) const;
    void Link(int id);
    void Unlink(int id);
    std::vector<int>* Find(int x, int y, int z);
    std::vector<int>& FindOrAdd(int x, int y, int z);
    void Grow();
    void CompactIfMostlyEmpty();
    void NextStamp();
    bool Accept(Entry& e, uint32_t mask, bool triggers);

    float cellSize_;
    float inverseCell_;
    std::vector<Entry> entries_;
    std::vector<int> free_;
    std::vector<int> big_;
    std::vector<Slot> slots_;
    std::vector<std::vector<int>> lists_;
    size_t usedSlots_ = 0;
    size_t emptyLists_ = 0;  // cells whose colliders have all left; dropped in bulk by a compaction
    int occupiedLo_[3]{0, 0, 0};
    int occupiedHi_[3]{-1, -1, -1};
    uint32_t stamp_ = 0;
};

}  // namespace engine
