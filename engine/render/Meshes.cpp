/*
 * Generates the built-in shapes as triangle data and hands them out as shared meshes. Most shapes
 * are laid out by AddGrid, which calls a function for each vertex and doesn't care about winding;
 * OrientTriangles then turns the triangles to agree with the normals, and Finish also bakes
 * shading into the vertex colours. ByName leads from a shape name to a cached mesh, built on first
 * request. Rounded boxes have a cache of their own, keyed by their dimensions, because size is
 * part of their geometry.
 */
#include "engine/render/Meshes.h"

#include <array>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Polyhedron.h"

namespace engine {
namespace {

constexpr float Pi = 3.14159265358979f;

// Appends a (cols + 1) x (rows + 1) vertex grid; vertex(i, j, position, normal, uv) fills each one.
template <class Fn>
void AddGrid(MeshData& d, int cols, int rows, Fn&& vertex) {
    // Indices start after the vertices already there, which lets several grids share one submesh.
    const auto base = static_cast<uint32_t>(d.positions.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            Vec3 p, n;
            Vec2 uv;
            vertex(i, j, p, n, uv);
            d.positions.push_back(p);
            d.normals.push_back(n);
            d.uvs.push_back(uv);
        }
    auto& tris = d.submeshes[0];
    const auto stride = static_cast<uint32_t>(cols + 1);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const uint32_t a = base + uint32_t(j) * stride + uint32_t(i);
            // Two triangles per cell, split along the diagonal from a. In a 1 x 1 grid the stride
            // is 2, giving 0, 1, 3 and 0, 3, 2.
            tris.insert(tris.end(), {a, a + 1, a + stride + 1, a, a + stride + 1, a + stride});
        }
}

// Turns every triangle so that cross(b - a, c - a) points along its vertices' normals, the winding
// the renderer treats as the front.
void OrientTriangles(MeshData& d) {
    for (auto& tris : d.submeshes)
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const Vec3& a = d.positions[tris[t]];
            const Vec3 g = glm::cross(d.positions[tris[t + 1]] - a, d.positions[tris[t + 2]] - a);
            const Vec3 n = d.normals[tris[t]] + d.normals[tris[t + 1]] + d.normals[tris[t + 2]];
            // Triangles without area, as at a sphere's poles, give a zero dot product and stay as
            // they are.
            if (glm::dot(g, n) < 0.f) std::swap(tris[t + 1], tris[t + 2]);
        }
}

// Cheap ambient occlusion baked into vertex colours: lower parts and downward faces are darker.
void BakeOcclusion(MeshData& d) {
    if (d.positions.empty()) return;
    float lo = d.positions[0].y, hi = lo;
    for (const Vec3& p : d.positions) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    // A flat mesh has no height to divide by; with a span of 1 its h is simply 0.
    const float span = hi - lo > 1e-6f ? hi - lo : 1.f;
    d.colors.resize(d.positions.size());
    for (size_t i = 0; i < d.positions.size(); ++i) {
        const float h = (d.positions[i].y - lo) / span;
        const float facing = 0.5f + 0.5f * d.normals[i].y;
        // Runs from 0.72 at the lowest point facing down to 0.72 + 0.2 + 0.08 = 1 at the highest
        // point facing up.
        const float ao = 0.72f + 0.2f * h + 0.08f * facing;
        d.colors[i] = Vec4(ao, ao, ao, 1.f);
    }
}

// Needs one normal per vertex, as both steps read them.
MeshData Finish(MeshData d) {
    OrientTriangles(d);
    BakeOcclusion(d);
    return d;
}

// Coordinates along one axis of a rounded box: dense in the rounded bands so the arcs are smooth.
std::vector<float> RoundedAxis(float half, float radius, int segments) {
    // The tangents make equal steps of angle once RoundedBoxData projects the points onto the arc;
    // even spacing would bunch them up. For half 0.5, radius 0.1 and 2 segments the result is
    // -0.5, -0.441, -0.4, 0.4, 0.441, 0.5.
    const float inner = half - radius;
    std::vector<float> out;
    for (int k = segments; k >= 1; --k)
        out.push_back(-inner - radius * std::tan(k * Pi / 4.f / float(segments)));
    out.push_back(-inner);
    // When the radius takes up the whole half side both inner edges fall on 0, and a second point
    // there would add a strip without width.
    if (inner > 1e-6f) out.push_back(inner);
    for (int k = 1; k <= segments; ++k)
        out.push_back(inner + radius * std::tan(k * Pi / 4.f / float(segments)));
    return out;
}

// Dark marks drawn just above one face of a die, in the face's own 2D frame (x right and y up as
// seen from outside).
class FaceMarks {
public:
    // The marks float 0.004 above the face so that the two surfaces don't coincide. `up` and
    // `normal` should be unit length and at right angles, since right_ is their cross product and
    // isn't normalised.
    FaceMarks(MeshData& d, const Vec3& centre, const Vec3& up, const Vec3& normal)
        : d_(d),
          centre_(centre + normal * 0.004f),
          up_(up),
          right_(glm::cross(normal, up)),
          normal_(normal) {}

    void Rect(Vec2 c, Vec2 half) {
        AddGrid(d_, 1, 1, [&](int i, int j, Vec3& p, Vec3& n, Vec2& uv) {
            p = At(c + Vec2(i == 0 ? -half.x : half.x, j == 0 ? -half.y : half.y));
            n = normal_;
            uv = Vec2(float(i), float(j));
        });
    }

    void Disc(Vec2 c, float radius) {
        constexpr int Sides = 10;
        // The first row collapses into the centre and the second forms the rim, so the grid
        // becomes a fan. The last column repeats the first to close the circle.
        AddGrid(d_, Sides, 1, [&](int i, int j, Vec3& p, Vec3& n, Vec2& uv) {
            const float a = float(i) / float(Sides) * 2.f * Pi;
            p = At(c + (j == 0 ? Vec2(0.f) : Vec2(std::cos(a), std::sin(a)) * radius));
            n = normal_;
            uv = Vec2(0.5f);
        });
    }

    // The cube's pips for 1 to 6 on a face of side 1.
    void Pips(int value) {
        constexpr float S = 0.25f, R = 0.075f;
        // Odd values have the centre pip: 3 is the centre and one diagonal, 5 the centre and all
        // four corners. 6 has the four corners and, further down, the middle pair.
        const bool centre = value % 2 == 1, corners = value >= 2, fourCorners = value >= 4;
        if (centre) Disc(Vec2(0.f), R);
        if (corners) {
            Disc(Vec2(S, S), R);
            Disc(Vec2(-S, -S), R);
        }
        if (fourCorners) {
            Disc(Vec2(-S, S), R);
            Disc(Vec2(S, -S), R);
        }
        if (value == 6) {
            Disc(Vec2(-S, 0.f), R);
            Disc(Vec2(S, 0.f), R);
        }
    }

    // Seven-segment digits `height` high centred on `c`; 6 and 9 are underlined so they read the
    // right way up.
    void Number(int value, Vec2 c, float height) {
        static constexpr uint8_t Segments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
        // `value` must not be negative: a minus sign would index outside the table.
        const std::string digits = std::to_string(value);
        const float w = 0.55f * height, t = 0.13f * height, gap = 0.4f * height;
        // Digits plus the gaps between them, used to centre the number. With height 0.16, "12" has
        // w = 0.088 and gap = 0.064, so total = 0.24 and the digits are centred at -0.076 and
        // 0.076 from c.x.
        const float total = float(digits.size()) * w + float(digits.size() - 1) * gap;
        for (size_t k = 0; k < digits.size(); ++k) {
            const uint8_t bits = Segments[digits[k] - '0'];
            const float x = c.x - total * 0.5f + w * 0.5f + float(k) * (w + gap);
            const float h = height * 0.5f;
            // Bits 0 to 5 go clockwise round the digit from the top bar; bit 6 is the middle bar.
            const auto on = [bits](int bit) { return (bits >> bit) & 1; };
            if (on(0)) Rect(Vec2(x, c.y + h), Vec2(w * 0.5f, t * 0.5f));
            if (on(1)) Rect(Vec2(x + w * 0.5f, c.y + h * 0.5f), Vec2(t * 0.5f, h * 0.5f));
            if (on(2)) Rect(Vec2(x + w * 0.5f, c.y - h * 0.5f), Vec2(t * 0.5f, h * 0.5f));
            if (on(3)) Rect(Vec2(x, c.y - h), Vec2(w * 0.5f, t * 0.5f));
            if (on(4)) Rect(Vec2(x - w * 0.5f, c.y - h * 0.5f), Vec2(t * 0.5f, h * 0.5f));
            if (on(5)) Rect(Vec2(x - w * 0.5f, c.y + h * 0.5f), Vec2(t * 0.5f, h * 0.5f));
            if (on(6)) Rect(Vec2(x, c.y), Vec2(w * 0.5f, t * 0.5f));
        }
        // The digits end about half a height below the centre, so 0.8 leaves a gap above the
        // underline.
        if (value == 6 || value == 9) Rect(Vec2(c.x, c.y - height * 0.8f), Vec2(total * 0.5f, t * 0.5f));
    }

private:
    Vec3 At(Vec2 q) const { return centre_ + right_ * q.x + up_ * q.y; }

    // Refers to the caller's data, which must outlive this object.
    MeshData& d_;
    Vec3 centre_, up_, right_, normal_;
};

// The name alone is the key: `make` runs only on the first request, so two shapes must never share
// a name. The cache keeps its own handle, so raw pointers to these meshes stay valid after the
// caller's handle is gone.
MeshHandle Cached(const char* name, MeshData (*make)()) {
    static std::map<std::string, MeshHandle> cache;
    auto& slot = cache[name];
    if (!slot) slot = Mesh::Create(make(), name);
    return slot;
}

}  // namespace

MeshData Meshes::BoxData() {
    // With radius 0 each axis has just its two ends, so this gives six separate quads, 24 vertices
    // in all, whatever the segment count.
    return RoundedBoxData(Vec3(1.f), 0.f, 1);
}

MeshData Meshes::RoundedBoxData(const Vec3& size, float radius, int segments) {
    // Negative sizes count as positive, and a zero side keeps a sliver of thickness because the uv
    // computation divides by the half size.
    const Vec3 half = glm::max(glm::abs(size) * 0.5f, Vec3(1e-4f));
    if (!std::isfinite(radius) || radius < 0.f) radius = 0.f;
    // The arcs can't be larger than the thinnest side allows: for size (2, 1, 1) a radius of 0.8
    // becomes 0.5.
    radius = std::min(radius, std::min(half.x, std::min(half.y, half.z)));
    const bool round = radius > 1e-5f;
    segments = round ? std::max(segments, 1) : 0;
    std::array<std::vector<float>, 3> axes;
    for (int a = 0; a < 3; ++a)
        axes[size_t(a)] =
            round ? RoundedAxis(half[a], radius, segments) : std::vector<float>{-half[a], half[a]};

    MeshData d;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.f, 1.f}) {
            // The other two axes in cyclic order; they span the face that lies across `axis`.
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            const auto& us = axes[size_t(ua)];
            const auto& vs = axes[size_t(va)];
            AddGrid(d, int(us.size()) - 1, int(vs.size()) - 1, [&](int i, int j, Vec3& p, Vec3& n, Vec2& uv) {
                Vec3 q(0.f);
                q[axis] = sign * half[axis];
                q[ua] = us[size_t(i)];
                q[va] = vs[size_t(j)];
                Vec3 face(0.f);
                face[axis] = sign;
                if (round) {
                    // Each point of the sharp box is pulled to the nearest point of an inner box,
                    // then pushed out by the radius. On a unit cube with radius 0.1, the edge
                    // point (0.5, 0.5, 0) has its inner point at (0.4, 0.4, 0) and ends at about
                    // (0.471, 0.471, 0). The neighbouring face computes the same position and
                    // normal there, so the rounding shows no seam.
                    const Vec3 inner = glm::clamp(q, -(half - radius), half - radius);
                    n = math::Normalize(q - inner);
                    if (n == math::Zero) n = face;
                    p = inner + n * radius;
                } else {
                    n = face;
                    p = q;
                }
                // Taken from the point before rounding, so every face covers the full 0..1.
                uv = Vec2((q[ua] / half[ua] + 1.f) * 0.5f, (q[va] / half[va] + 1.f) * 0.5f);
            });
        }
    return Finish(std::move(d));
}

MeshData Meshes::SphereData(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    MeshData d;
    AddGrid(d, segments, rings, [&](int i, int j, Vec3& p, Vec3& n, Vec2& uv) {
        // The last column lies on the first but has u = 1; sharing vertices instead would squeeze
        // the whole texture backwards into the last strip.
        const float lon = float(i) / float(segments) * 2.f * Pi;
        const float lat = Pi * 0.5f - float(j) / float(rings) * Pi;
        n = Vec3(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
        // Diameter 1, to match the unit box when a renderer scales it.
        p = n * 0.5f;
        uv = Vec2(float(i) / float(segments), 1.f - float(j) / float(rings));
    });
    return Finish(std::move(d));
}

MeshData Meshes::CylinderData(int segments) {
    segments = std::max(segments, 3);
    MeshData d;
    const auto ring = [&](int i) {
        const float a = float(i) / float(segments) * 2.f * Pi;
        return Vec3(std::cos(a), 0.f, std::sin(a));
    };
    AddGrid(d, segments, 1, [&](int i, int j, Vec3& p, Vec3& n, Vec2& uv) {
        n = ring(i);
        p = n * 0.5f + Vec3(0.f, j == 0 ? -0.5f : 0.5f, 0.f);
        uv = Vec2(float(i) / float(segments), float(j));
    });
    // The caps have their own rim vertices because their normals point along y; shared ones would
    // shade the edge as if it were round.
    for (float side : {-1.f, 1.f}) {
        AddGrid(d, segments, 1, [&](int i, int j, Vec3& p, Vec3& n, Vec2& uv) {
            const Vec3 r = ring(i) * (j == 0 ? 0.f : 0.5f);
            n = Vec3(0.f, side, 0.f);
            p = r + Vec3(0.f, side * 0.5f, 0.f);
            uv = Vec2(r.x + 0.5f, r.z + 0.5f);
        });
    }
    return Finish(std::move(d));
}

MeshData Meshes::CapsuleData(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);  // per hemisphere
    MeshData d;
    // Rows 0..rings are the top cap down to the equator, rings + 1..2 rings + 1 the bottom cap; the
    // band between the two equator rows is the straight side.
    AddGrid(d, segments, 2 * rings + 1, [&](int i, int j, Vec3& p, Vec3& n, Vec2& uv) {
        const bool top = j <= rings;
        // Both equator rows must have the same latitude, so the bottom cap counts one row less.
        // With 2 rings, rows 2 and 3 both have k = 2 and latitude 0, one at y = 0.5 and the other
        // at y = -0.5.
        const int k = top ? j : j - 1;
        const float lon = float(i) / float(segments) * 2.f * Pi;
        const float lat = Pi * 0.5f - float(k) / float(2 * rings) * Pi;
        n = Vec3(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
        p = n * 0.5f + Vec3(0.f, top ? 0.5f : -0.5f, 0.f);
        // The capsule is 2 high, from y = -1 to 1, and v follows that height so the texture isn't
        // stretched on the straight side.
        uv = Vec2(float(i) / float(segments), (p.y + 1.f) * 0.5f);
    });
    return Finish(std::move(d));
}

MeshData Meshes::QuadData() {
    MeshData d;
    AddGrid(d, 1, 1, [](int i, int j, Vec3& p, Vec3& n, Vec2& uv) {
        p = Vec3(float(i) - 0.5f, float(j) - 0.5f, 0.f);
        n = Vec3(0.f, 0.f, -1.f);
        uv = Vec2(float(i), float(j));
    });
    // Finish is left out on purpose here: without baked colours the quad keeps its material's
    // plain colour.
    OrientTriangles(d);
    return d;
}

MeshData Meshes::PlaneData() {
    MeshData d;
    AddGrid(d, 1, 1, [](int i, int j, Vec3& p, Vec3& n, Vec2& uv) {
        p = Vec3(float(i) - 0.5f, 0.f, float(j) - 0.5f);
        n = Vec3(0.f, 1.f, 0.f);
        uv = Vec2(float(i), float(j));
    });
    OrientTriangles(d);
    return d;
}

MeshData Meshes::DieData(int sides) {
    const Polyhedron* solid = Polyhedron::WithFaces(sides);
    // No solid with that many faces: the result is empty data.
    if (!solid) return {};
    MeshData d;
    for (size_t f = 0; f < solid->FaceCount(); ++f) {
        const std::vector<uint32_t>& face = solid->Face(f);
        const auto base = static_cast<uint32_t>(d.positions.size());
        // Corners are copied for every face so each has its own flat normal.
        for (uint32_t v : face) {
            d.positions.push_back(solid->Vertices()[v]);
            d.normals.push_back(solid->FaceNormal(f));
            d.uvs.emplace_back(0.5f);
        }
        // A fan from the first corner, which relies on faces being convex. A pentagon gives 0, 1,
        // 2, then 0, 2, 3, then 0, 3, 4.
        for (uint32_t k = 1; k + 1 < face.size(); ++k)
            d.submeshes[0].insert(d.submeshes[0].end(), {base, base + k, base + k + 1});
    }
    // Vertices from this index on belong to the marks, which lets them be coloured separately at
    // the end.
    const size_t bodyVertices = d.positions.size();
    // Digits sit a little low on the triangles, whose corner points up.
    const float digitHeight = sides == 12 ? 0.24f : 0.16f;
    const Vec2 digitCentre(0.f, sides == 20 ? -0.03f : 0.f);
    for (size_t f = 0; f < solid->FaceCount(); ++f) {
        FaceMarks marks(d, solid->FaceCentre(f), solid->FaceUp(f), solid->FaceNormal(f));
        // Face order decides the numbering: face 0 shows 1. Code that reads a rolled die from its
        // faces has to count the same way.
        const int value = int(f) + 1;
        if (sides == 6)
            marks.Pips(value);
        else
            marks.Number(value, digitCentre, digitHeight);
    }
    d = Finish(std::move(d));
    // Has to follow Finish, which overwrites the colours of all vertices.
    for (size_t i = bodyVertices; i < d.colors.size(); ++i) d.colors[i] = Vec4(0.1f, 0.1f, 0.12f, 1.f);
    return d;
}

MeshHandle Meshes::Box() {
    return Cached("box", &BoxData);
}
MeshHandle Meshes::Sphere() {
    MeshHandle sphere = Cached("sphere", [] { return SphereData(); });
    // The chain is linked once, on the shared mesh; later calls find it in place. Up to 32 pixels
    // of radius the 16-sided sphere stands in, and up to 16 pixels the 12-sided one.
    if (sphere->Coarse()) return sphere;
    // Each under half a pixel off where it is drawn: the outline of 16 sides lies 1.9 % of the
    // radius inside the round one, that of 12 sides 3.4 %.
    MeshHandle coarse = Cached("sphere coarse", [] { return SphereData(16, 10); });
    coarse->SetCoarse(Cached("sphere coarsest", [] { return SphereData(12, 8); }), 16.f);
    sphere->SetCoarse(std::move(coarse), 32.f);
    return sphere;
}

MeshHandle Meshes::Cylinder() {
    return Cached("cylinder", [] { return CylinderData(); });
}
MeshHandle Meshes::Capsule() {
    return Cached("capsule", [] { return CapsuleData(); });
}
MeshHandle Meshes::Quad() {
    return Cached("quad", &QuadData);
}
MeshHandle Meshes::Plane() {
    return Cached("plane", &PlaneData);
}

MeshHandle Meshes::Die(int sides) {
    switch (sides) {
        case 6:
            return Cached("d6", [] { return DieData(6); });
        case 12:
            return Cached("d12", [] { return DieData(12); });
        case 20:
            return Cached("d20", [] { return DieData(20); });
        default:
            return nullptr;
    }
}

MeshHandle Meshes::RoundedBox(const Vec3& size, float radius) {
    // Sizes are rounded to a millimetre so nearly equal boxes share one mesh.
    static std::map<std::array<long, 4>, MeshHandle> cache;
    constexpr size_t MaxCached = 512;
    // Sides of 1 and 1.0004 both become 1000 and share the mesh built for whichever came first.
    // Values that aren't finite count as 0, as they can't be rounded to an integer.
    const auto q = [](float v) { return std::isfinite(v) ? std::lround(double(v) * 1000.0) : 0L; };
    const std::array<long, 4> key{q(size.x), q(size.y), q(size.z), q(radius)};
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    auto mesh = Mesh::Create(RoundedBoxData(size, radius), "roundedBox");
    // Corners cut flat lie 29 % of the corner radius inside the round ones: under a pixel at this size.
    mesh->SetCoarse(Mesh::Create(RoundedBoxData(size, radius, 1), "roundedBox coarse"), 12.f);
    // Once the cache is full, new sizes still get a mesh, but it belongs to the caller alone. This
    // bounds the memory used when a box's size keeps changing.
    if (cache.size() < MaxCached) cache.emplace(key, mesh);
    return mesh;
}

MeshHandle Meshes::FromData(MeshData data, std::string_view name) {
    return Mesh::Create(std::move(data), std::string(name));
}

bool Meshes::SizeIsBuiltIn(std::string_view name) {
    // Must name exactly the shapes for which ByName uses `size`. MeshRenderer scales all others by
    // its matrix, so a shape missing here would be scaled twice.
    return name == "roundedBox";
}

MeshHandle Meshes::ByName(std::string_view name, const Vec3& size, float radius) {
    if (name == "box") return Box();
    if (name == "roundedBox") return RoundedBox(size, radius);
    if (name == "sphere") return Sphere();
    if (name == "cylinder") return Cylinder();
    if (name == "capsule") return Capsule();
    if (name == "quad") return Quad();
    if (name == "plane") return Plane();
    if (name == "d6") return Die(6);
    if (name == "d12") return Die(12);
    if (name == "d20") return Die(20);
    // An unknown name isn't logged here; the caller reports it and chooses a substitute.
    return nullptr;
}

}  // namespace engine
