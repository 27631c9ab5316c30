/*
 * Cuts a slab into triangular prisms, each a mesh around its own centre. Slab lays out a jittered
 * grid of points and splits each cell into two triangles, Prism gives a triangle its depth, and
 * AddFace writes the prism's faces one at a time. Random numbers are drawn in the order of the
 * grid loops, so changing that order changes the pieces a seed gives.
 */
#include "engine/render/ShardMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Random.h"

namespace engine {
namespace {

// One flat face: its own vertices, so each face keeps a hard edge.
void AddFace(MeshData& mesh, const std::vector<Vec3>& corners, const Vec3& inside) {
    Vec3 normal = math::Normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
    // The normal has to point away from `inside`; when it does not, it is negated and the
    // triangles below are wound the other way to match.
    const bool flipped = glm::dot(normal, corners[0] - inside) < 0.f;
    if (flipped) normal = -normal;
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    for (const Vec3& corner : corners) {
        mesh.positions.push_back(corner);
        mesh.normals.push_back(normal);
        mesh.uvs.emplace_back(corner.x, corner.y);
    }
    auto& triangles = mesh.submeshes[0];
    // A fan from the first corner: four corners give triangles 0-1-2 and 0-2-3.
    for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
        if (flipped)
            triangles.insert(triangles.end(), {base, base + i + 1, base + i});
        else
            triangles.insert(triangles.end(), {base, base + i, base + i + 1});
    }
}

ShardMeshes::Shard Prism(const std::array<Vec2, 3>& triangle, float depth) {
    // Corners are stored relative to this centroid, and the shard's centre keeps the offset that
    // puts it back in the slab.
    const Vec2 middle = (triangle[0] + triangle[1] + triangle[2]) / 3.f;
    const float half = depth * 0.5f;
    std::array<Vec3, 3> front, back;
    for (size_t i = 0; i < 3; ++i) {
        const Vec2 p = triangle[i] - middle;
        front[i] = Vec3(p.x, p.y, -half);
        back[i] = Vec3(p.x, p.y, half);
    }
    ShardMeshes::Shard shard{MeshData{}, Vec3(middle.x, middle.y, 0.f)};
    const Vec3 inside(0.f);
    AddFace(shard.mesh, {front[0], front[1], front[2]}, inside);
    AddFace(shard.mesh, {back[0], back[1], back[2]}, inside);
    for (size_t i = 0; i < 3; ++i) {
        const size_t j = (i + 1) % 3;
        AddFace(shard.mesh, {front[i], front[j], back[j], back[i]}, inside);
    }
    return shard;
}

}  // namespace

std::vector<ShardMeshes::Shard> ShardMeshes::Slab(const Vec3& size, int columns, int rows, uint64_t seed) {
    const Vec3 extent = glm::abs(size);
    // Written as negated comparisons so that NaN is rejected too.
    if (!(extent.x > 0.f) || !(extent.y > 0.f) || !std::isfinite(extent.x + extent.y + extent.z)) return {};
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    const Vec2 cell(extent.x / static_cast<float>(columns), extent.y / static_cast<float>(rows));
    Random random(seed);
    // Inner grid points move by up to a third of a cell; the border stays straight so the shards
    // tile the slab's outline exactly.
    std::vector<Vec2> points;
    points.reserve(static_cast<size_t>((columns + 1) * (rows + 1)));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            Vec2 p(static_cast<float>(i) * cell.x - extent.x * 0.5f,
                   static_cast<float>(j) * cell.y - extent.y * 0.5f);
            // Two neighbours moved towards each other still keep a third of a cell between them
            // along this axis: with cells 0.6 wide, at least 0.2.
            if (i > 0 && i < columns) p.x += random.Range(-1.f, 1.f) * cell.x / 3.f;
            if (j > 0 && j < rows) p.y += random.Range(-1.f, 1.f) * cell.y / 3.f;
            points.push_back(p);
        }
    // Each row holds columns + 1 points: with 3 columns, point (1, 2) is at 2 * 4 + 1 = 9.
    const auto at = [&](int i, int j) { return points[static_cast<size_t>(j * (columns + 1) + i)]; };
    std::vector<Shard> shards;
    shards.reserve(static_cast<size_t>(2 * columns * rows));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const Vec2 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            // Even cells are cut along a-c and odd ones along b-d, like the colours of a
            // chessboard.
            if ((i + j) % 2 == 0) {
                shards.push_back(Prism({a, b, c}, extent.z));
                shards.push_back(Prism({a, c, d}, extent.z));
            } else {
                shards.push_back(Prism({a, b, d}, extent.z));
                shards.push_back(Prism({b, c, d}, extent.z));
            }
        }
    return shards;
}

}  // namespace engine
