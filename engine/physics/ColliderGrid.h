#pragma once
// Spatial hash of collider boxes that answers the world's queries. Short rays (projectiles) touch one
// or two cells, so a query costs a hash probe and a few box tests. Boxes spanning many cells (roads,
// ground) are listed in coarse cells of the same table instead; only boxes too wide even for those
// sit in a short list that every query tests.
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
    size_t CellCount() const { return usedSlots_; }  // cells held, occupied or awaiting reuse

    // Exact hits along the segment, through each collider's own ray test; the direction is unit length.
    void Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask, bool triggers,
                 RayVisitor& visitor);
    void Overlap(const Vec3& min, const Vec3& max, uint32_t mask, bool triggers, BoxVisitor& visitor);

private:
    // A collider's box as a cell lists it: all that a query tests before the exact shape, so that
    // the tests run along one array.
    struct Item {
        Vec3 min{0.f};
        uint32_t layerBit = 0;
        Vec3 max{0.f};
        uint32_t ref = 0;  // entry id and the flags below
    };
    static constexpr uint32_t TriggerFlag = 1u << 31;
    static constexpr uint32_t SharedFlag = 1u << 30;  // listed in more than one cell
    static constexpr uint32_t IdBits = SharedFlag - 1;

    // Fine cells, coarse cells for wide boxes, and the list of boxes too wide for either.
    enum Level : uint8_t { Fine, Coarse, Wide };
    struct Entry {
        Collider* collider = nullptr;
        Vec3 min{0.f};
        Vec3 max{0.f};
        uint32_t layerBit = 0;
        bool trigger = false;
        Level level = Fine;
        int lo[3]{};  // cells at its level
        int hi[3]{};
    };
    // A cell, held in the table itself so that a probe leads straight to its boxes.
    struct Slot {
        uint64_t key = 0;  // 0 for an empty slot: no cell has that key
        std::vector<Item> items;
    };
    struct Region {
        int lo[3]{0, 0, 0};
        int hi[3]{-1, -1, -1};
        bool Empty() const { return hi[0] < lo[0]; }
    };
    struct RayQuery;

    Item MakeItem(int id) const;
    void Place(Entry& e) const;
    void Link(int id);
    void Unlink(int id);
    void Refresh(int id);
    std::vector<Item>* Find(Level level, int x, int y, int z);
    std::vector<Item>& FindOrAdd(Level level, int x, int y, int z);
    void Grow();
    void CompactIfMostlyEmpty();
    void NextStamp();
    bool FirstVisit(uint32_t ref);
    template <bool Shared>
    void TestItems(const std::vector<Item>& items, RayQuery& query);
    void Walk(Level level, RayQuery& query);

    float cellSize_;
    float inverseCell_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> stamps_;  // by entry id: the last walk or overlap that met it
    std::vector<int> free_;
    std::vector<Item> wide_;
    std::vector<Slot> slots_;
    size_t usedSlots_ = 0;
    size_t emptyCells_ = 0;  // cells whose colliders have all left; dropped in bulk by a compaction
    Region occupied_[2];     // fine and coarse cells that hold boxes
    uint32_t layers_[3]{};   // by level, the layers of its boxes (or of boxes gone since)
    uint32_t stamp_ = 0;
};

}  // namespace engine
