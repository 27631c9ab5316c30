/*
 * Takes raw triangle data, repairs what it can and keeps it with its bounds for renderers to
 * share. Construction and SetData take the same path: the data is moved in, Validate cleans it and
 * works out normals and bounds, and the byte tally is brought up to date. Code that reads a mesh
 * can therefore rely on indices in range and on one normal per vertex.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

void ComputeNormals(MeshData& d) {
    d.normals.assign(d.positions.size(), Vec3(0.f));
    for (const auto& indices : d.submeshes)
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            // The cross product is as long as twice the triangle's area, so large triangles weigh
            // more in the average at a shared vertex.
            const Vec3 n = glm::cross(d.positions[b] - d.positions[a], d.positions[c] - d.positions[a]);
            d.normals[a] += n;
            d.normals[b] += n;
            d.normals[c] += n;
        }
    for (Vec3& n : d.normals) n = math::Normalize(n);
}

size_t Bytes(const MeshData& d) {
    size_t bytes = d.positions.capacity() * sizeof(Vec3) + d.normals.capacity() * sizeof(Vec3) +
                   d.uvs.capacity() * sizeof(Vec2) + d.colors.capacity() * sizeof(Vec4);
    for (const auto& indices : d.submeshes) bytes += indices.capacity() * sizeof(uint32_t);
    return bytes;
}

}  // namespace

MeshHandle Mesh::Create(MeshData data, std::string name) {
    return std::make_shared<Mesh>(std::move(data), std::move(name));
}

Mesh::Mesh(MeshData data, std::string name) : data_(std::move(data)), name_(std::move(name)) {
    Validate();
    Tally().Add(Bytes(data_));
}

Mesh::~Mesh() {
    // Gives back what the constructor and SetData added; the sums match only while SetData alone
    // changes the data.
    Tally().Remove(Bytes(data_));
}

ByteTally& Mesh::Tally() {
    static ByteTally tally;
    return tally;
}

const ByteTally& Mesh::CpuData() {
    return Tally();
}

void Mesh::SetData(MeshData data) {
    // Measured before the move, which replaces the old arrays.
    const size_t before = Bytes(data_);
    data_ = std::move(data);
    Validate();
    Tally().Resize(before, Bytes(data_));
    ++version_;
}

// The order matters: indices are filtered before ComputeNormals, which reads positions through
// them without checking.
void Mesh::Validate() {
    MeshData& d = data_;
    const size_t n = d.positions.size();
    size_t badPositions = 0;
    for (Vec3& p : d.positions)
        if (!math::IsFinite(p)) {
            p = Vec3(0.f);
            ++badPositions;
        }
    if (badPositions) LogError("Mesh '", name_, "': ", badPositions, " non-finite positions set to zero");
    if (!d.uvs.empty() && d.uvs.size() != n) {
        LogError("Mesh '", name_, "': ", d.uvs.size(), " uvs for ", n, " vertices; uvs dropped");
        d.uvs.clear();
    }
    if (!d.colors.empty() && d.colors.size() != n) {
        LogError("Mesh '", name_, "': ", d.colors.size(), " colours for ", n, " vertices; colours dropped");
        d.colors.clear();
    }
    // At least one submesh exists from here on, even for empty data.
    if (d.submeshes.empty()) d.submeshes.emplace_back();
    size_t dropped = 0;
    for (auto& indices : d.submeshes) {
        std::vector<uint32_t> kept;
        kept.reserve(indices.size());
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            if (indices[i] >= n || indices[i + 1] >= n || indices[i + 2] >= n) {
                ++dropped;
                continue;
            }
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
        }
        // A tail of one or two indices counts as one dropped triangle: 7 indices give two
        // triangles and one dropped.
        if (indices.size() % 3 != 0) ++dropped;
        indices = std::move(kept);
    }
    if (dropped) LogError("Mesh '", name_, "': dropped ", dropped, " triangles with bad indices");
    if (d.normals.size() != n) {
        if (!d.normals.empty())
            LogError("Mesh '", name_, "': ", d.normals.size(), " normals for ", n, "; recomputed");
        ComputeNormals(d);
    }
    if (n == 0) {
        bounds_ = Bounds();
        return;
    }
    Vec3 lo = d.positions[0], hi = d.positions[0];
    for (const Vec3& p : d.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

}  // namespace engine
