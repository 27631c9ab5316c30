#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

namespace engine {

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() = default;

void MeshCollider::SetConvex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    ShapeChanged();
}

void MeshCollider::SetMesh(std::shared_ptr<const MeshData> mesh) {
    // A surface generated again without a change keeps its triangle tree, the costly part of a
    // level's build, which would come out the same; the collider still rejoins the world as it would.
    const bool sameTriangles = mesh_ && mesh && treeMesh_ == mesh_.get() &&
                               mesh_->positions == mesh->positions && mesh_->submeshes == mesh->submeshes;
    if (sameTriangles) treeMesh_ = mesh.get();
    mesh_ = std::move(mesh);
    ShapeChanged();
}

bool MeshCollider::MeshUsable() const {
    for (const Vec3& p : mesh_->positions)
        if (!math::IsFinite(p)) {
            LogError("MeshCollider on ", gameObject().Path(), ": the mesh has a non-finite vertex");
            return false;
        }
    size_t triangles = 0;
    for (const auto& submesh : mesh_->submeshes) {
        if (submesh.size() % 3 != 0) {
            LogError("MeshCollider on ", gameObject().Path(),
                     ": a submesh's index count is not a multiple of 3");
            return false;
        }
        for (uint32_t i : submesh)
            if (i >= mesh_->positions.size()) {
                LogError("MeshCollider on ", gameObject().Path(), ": index ", i, " is past the ",
                         mesh_->positions.size(), " vertices");
                return false;
            }
        triangles += submesh.size() / 3;
    }
    if (!convex_ && triangles == 0) {
        LogError("MeshCollider on ", gameObject().Path(), ": the mesh has no triangles");
        return false;
    }
    return true;
}

std::vector<Vec3> MeshCollider::DistinctPositions() const {
    const std::vector<Vec3>& positions = mesh_->positions;
    const auto less = [&](uint32_t a, uint32_t b) {
        const Vec3& p = positions[a];
        const Vec3& q = positions[b];
        if (p.x != q.x) return p.x < q.x;
        if (p.y != q.y) return p.y < q.y;
        if (p.z != q.z) return p.z < q.z;
        return a < b;
    };
    std::vector<uint32_t> order(positions.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), less);
    // The first of each run of equal points is kept, in the mesh's own order.
    std::vector<bool> keep(positions.size(), false);
    for (size_t i = 0; i < order.size(); ++i)
        keep[order[i]] = i == 0 || positions[order[i]] != positions[order[i - 1]];
    std::vector<Vec3> distinct;
    for (size_t i = 0; i < positions.size(); ++i)
        if (keep[i]) distinct.push_back(positions[i]);
    return distinct;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale) const {
    // No mesh yet is the normal state of a collider whose mesh is generated after it is made.
    if (!mesh_ || mesh_->Empty() || !MeshUsable()) return nullptr;
    if (!convex_) return BuildTriangles(scale);
    auto hull = std::make_unique<btConvexHullShape>();
    // Render meshes repeat a corner for every face that shares it; the hull needs it once, and
    // every support query of the narrow phase walks all its points.
    for (const Vec3& p : DistinctPositions()) hull->addPoint(ToBt(p * scale), false);
    hull->recalcLocalAabb();
    hull->setMargin(0.005f);
    return hull;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildTriangles(const Vec3& scale) const {
    if (!tree_ || treeMesh_ != mesh_.get()) {
        tree_.reset();
        triangles_.reset();
        vertices_.clear();
        indices_.clear();
        for (const Vec3& p : mesh_->positions) vertices_.insert(vertices_.end(), {p.x, p.y, p.z});
        for (const auto& submesh : mesh_->submeshes)
            for (uint32_t i : submesh) indices_.push_back(static_cast<int>(i));
        triangles_ = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices_.size() / 3), indices_.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(mesh_->positions.size()), vertices_.data(), static_cast<int>(3 * sizeof(float)));
        tree_ = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
        treeMesh_ = mesh_.get();
    }
    return std::make_unique<btScaledBvhTriangleMeshShape>(tree_.get(), ToBt(scale));
}

}  // namespace engine
