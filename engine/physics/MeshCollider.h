#pragma once
// A collider from mesh data: a convex hull of the vertices (fragments, pieces that move), or the exact
// triangles for static geometry such as the road. Triangle meshes stay static or kinematic even
// under a body; a dynamic body needs the convex form.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MeshData.h"
#include "engine/physics/Collider.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace engine {

class MeshCollider final : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    bool Convex() const { return convex_; }
    void SetConvex(bool convex);
    const std::shared_ptr<const MeshData>& Mesh() const { return mesh_; }
    // The collider stays out of the world until it has a mesh; a damaged mesh is reported and refused.
    void SetMesh(std::shared_ptr<const MeshData> mesh);

    template <class V>
    void Reflect(V& v) {
        v("convex", convex_);
        v("isTrigger", isTrigger_);
    }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    bool IsConcave() const override { return !convex_; }

private:
    bool MeshUsable() const;
    // The mesh's points with repeats left out, first occurrences in order.
    std::vector<Vec3> DistinctPositions() const;
    std::unique_ptr<btCollisionShape> BuildTriangles(const Vec3& scale) const;

    bool convex_ = false;
    std::shared_ptr<const MeshData> mesh_;
    // The triangle tree is built once per mesh and shared by the scaled shapes made from it.
    mutable std::vector<float> vertices_;
    mutable std::vector<int> indices_;
    mutable std::unique_ptr<btTriangleIndexVertexArray> triangles_;
    mutable std::unique_ptr<btBvhTriangleMeshShape> tree_;
    mutable const MeshData* treeMesh_ = nullptr;
};

}  // namespace engine
