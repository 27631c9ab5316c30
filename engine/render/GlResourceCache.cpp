/*
 * Creates GL objects for textures and meshes the first time they are asked for and refreshes them
 * when their contents have moved on. TextureName and Buffers look for a resource already hung on
 * the CPU-side object, make one if this cache has none there, then compare version numbers to
 * decide whether to upload. A token shared with the cache ties each resource to it, so a resource
 * outliving the cache no longer touches GL. Byte counts go to two process-wide tallies. A current
 * GL context is needed for these calls and for destroying the cache.
 */
#include "engine/render/GlResourceCache.h"

#include <epoxy/gl.h>

#include "engine/render/Mesh.h"
#include "engine/render/MipChain.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

ByteTally& TextureTally() {
    static ByteTally tally;
    return tally;
}

ByteTally& MeshTally() {
    static ByteTally tally;
    return tally;
}

// The weak owner says whether the cache that made the name still exists. Once it is gone the name
// means nothing to GL any more, so the destructor only corrects the tally. The entry starts at
// zero bytes, and Upload later resizes it to the real amount, which is the amount removed here.
struct GlTexture final : GpuResource {
    std::weak_ptr<int> owner;
    GLuint name = 0;
    uint64_t version = 0;
    size_t bytes = 0;
    GlTexture() { TextureTally().Add(0); }
    ~GlTexture() override {
        TextureTally().Remove(bytes);
        if (!owner.expired()) glDeleteTextures(1, &name);
    }
};

// Follows the same ownership rule as GlTexture: the tally is corrected in either case, but GL
// objects are deleted only while the cache that made them is alive.
struct GlMesh final : GpuResource {
    std::weak_ptr<int> owner;
    GLuint vbo = 0, ibo = 0;
    GlResourceCache::MeshBuffers buffers;
    uint64_t version = 0;
    size_t bytes = 0;
    GlMesh() { MeshTally().Add(0); }
    ~GlMesh() override {
        MeshTally().Remove(bytes);
        if (owner.expired()) return;
        glDeleteVertexArrays(1, &buffers.vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

// Layout of one vertex in the buffer, 36 bytes: 12 for position, 12 for normal, 8 for uv and 4 for
// colour. The attribute pointers set in Upload take their offsets from this struct, so a field
// changed here must be changed there too.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};

// Gives nullptr when nothing is attached, when the resource is of another type, or when another
// cache made it. An expired owner locks to null, which cannot equal the token of a living cache,
// so leftovers of an older cache are replaced.
template <class T>
T* OwnedBy(const std::shared_ptr<GpuResource>& gpu, const std::shared_ptr<int>& token) {
    auto* resource = dynamic_cast<T*>(gpu.get());
    return resource && resource->owner.lock() == token ? resource : nullptr;
}

GLenum PixelFormat(const Texture& t) {
    return t.Format() == TextureFormat::R8 ? GL_RED : GL_RGBA;
}

GLint InternalFormat(const Texture& t) {
    return t.Format() == TextureFormat::R8 ? GL_R8 : GL_RGBA8;
}

// Every level below the bound texture's level 0, made on the CPU from `pixels`.
void UploadMipLevels(const Texture& t, const uint8_t* pixels) {
    // The empty pixel list stands for level 0: the first pass reads the caller's pixels, later
    // passes the level made just before. A 1x1 texture skips the loop, as it has no lower levels.
    MipChain::Level level{t.Width(), t.Height(), {}};
    for (GLint index = 1; level.width > 1 || level.height > 1; ++index) {
        level = MipChain::Down(level.pixels.empty() ? pixels : level.pixels.data(), level.width, level.height,
                               t.BytesPerPixel());
        glTexImage2D(GL_TEXTURE_2D, index, InternalFormat(t), level.width, level.height, 0, PixelFormat(t),
                     GL_UNSIGNED_BYTE, level.pixels.data());
    }
}

void Upload(GlTexture& gl, const Texture& t) {
    glBindTexture(GL_TEXTURE_2D, gl.name);
    // Rows are tightly packed. With GL's default alignment of 4, an R8 texture 5 pixels wide would
    // be read at 8 bytes a row instead of 5, skewing the picture and running past the data.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat(t), t.Width(), t.Height(), 0, PixelFormat(t),
                 GL_UNSIGNED_BYTE, t.Pixels().data());
    if (t.Format() == TextureFormat::R8) {
        // Makes shaders see a one-channel texel as white with the value in alpha, so R8 and RGBA8
        // textures go through the same shader code.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    const bool nearest = t.filter == TextureFilter::Nearest;
    if (t.mipmaps) UploadMipLevels(t, t.Pixels().data());
    // A mipmap filter is chosen only when the chain was uploaded; with levels missing, GL would
    // treat the texture as incomplete and not sample it properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    t.mipmaps ? (nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR)
                              : (nearest ? GL_NEAREST : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Recording the version and dropping the pending regions together keeps the next TextureName
    // call from sending the same change again.
    gl.version = t.Version();
    t.ClearPendingRegions();
    // A full chain of mipmaps adds a third.
    const size_t level = size_t(t.Width()) * size_t(t.Height()) * size_t(t.BytesPerPixel());
    // For 256x256 RGBA8 this gives 262144 + 87381 = 349525 bytes, one more than the exact sum of
    // the levels.
    const size_t bytes = t.mipmaps ? level + level / 3 : level;
    TextureTally().Resize(gl.bytes, bytes);
    gl.bytes = bytes;
}

// Blocks changed since the last upload, without the rest of the texture.
void UploadRegions(const GlTexture& gl, const Texture& t) {
    glBindTexture(GL_TEXTURE_2D, gl.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const Texture::Region& r : t.PendingRegions())
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, PixelFormat(t), GL_UNSIGNED_BYTE,
                        r.pixels.data());
    t.ClearPendingRegions();
    if (!t.mipmaps) return;
    // The CPU copy is gone: the levels below are made from the driver's.
    std::vector<uint8_t> pixels(size_t(t.Width()) * size_t(t.Height()) * size_t(t.BytesPerPixel()));
    // Matches the tightly sized vector; with the default alignment GL would pad the rows of a
    // narrow R8 texture and write beyond its end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, PixelFormat(t), GL_UNSIGNED_BYTE, pixels.data());
    UploadMipLevels(t, pixels.data());
}

// Interleaves the separate vertex arrays into one buffer and joins the submeshes into one index
// buffer. Normals must match positions in number; uvs and colours may be empty, which gives zero
// uvs and white, but otherwise need one entry per position too.
void Upload(GlMesh& gl, const Mesh& mesh, GLuint instanceBuffer) {
    const MeshData& d = mesh.Data();
    std::vector<PackedVertex> vertices(d.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        PackedVertex& v = vertices[i];
        const Vec3& p = d.positions[i];
        const Vec3& n = d.normals[i];
        const Vec2 uv = d.uvs.empty() ? Vec2(0.f) : d.uvs[i];
        // Clamping comes first because converting a float outside the byte's range is undefined.
        // The added 0.5 below rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
        const Vec4 c = d.colors.empty() ? Vec4(1.f) : glm::clamp(d.colors[i], Vec4(0.f), Vec4(1.f));
        v = PackedVertex{{p.x, p.y, p.z},
                         {n.x, n.y, n.z},
                         {uv.x, uv.y},
                         {uint8_t(c.x * 255.f + 0.5f), uint8_t(c.y * 255.f + 0.5f),
                          uint8_t(c.z * 255.f + 0.5f), uint8_t(c.w * 255.f + 0.5f)}};
    }
    std::vector<uint32_t> indices;
    gl.buffers.submeshes.clear();
    for (const auto& sub : d.submeshes) {
        // The range is noted before the indices are appended, so submeshes of 6 and 3 indices give
        // (0, 6) and (6, 3).
        gl.buffers.submeshes.emplace_back(uint32_t(indices.size()), uint32_t(sub.size()));
        indices.insert(indices.end(), sub.begin(), sub.end());
    }
    // The VAO must be bound first, since it records the attribute setup and the index buffer
    // binding made below.
    glBindVertexArray(gl.buffers.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(PackedVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    const auto stride = GLsizei(sizeof(PackedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    // Per-instance attributes; their offsets are set for each batch.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Locations 4 to 7 take the columns of the model matrix and 8 the tint, as declared in
    // GlShaderSources::WorldVertex. A divisor of 1 moves them on once per instance instead of once
    // per vertex.
    for (GLuint a = 4; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding does not replace the one stored in this VAO.
    glBindVertexArray(0);
    gl.version = mesh.Version();
    const size_t bytes = vertices.size() * sizeof(PackedVertex) + indices.size() * sizeof(uint32_t);
    MeshTally().Resize(gl.bytes, bytes);
    gl.bytes = bytes;
}

}  // namespace

// The token's number is never read; only its lifetime and identity matter.
GlResourceCache::GlResourceCache() : token_(std::make_shared<int>(0)) {
    glGenBuffers(1, &instanceBuffer_);
}

GlResourceCache::~GlResourceCache() {
    glDeleteBuffers(1, &instanceBuffer_);
    token_.reset();
}

uint32_t GlResourceCache::TextureName(const Texture* texture) {
    if (!texture) texture = Texture::White().get();
    auto* gl = OwnedBy<GlTexture>(texture->gpu, token_);
    if (!gl) {
        auto made = std::make_shared<GlTexture>();
        made->owner = token_;
        glGenTextures(1, &made->name);
        gl = made.get();
        texture->gpu = std::move(made);
    }
    // Must run before the version and the pending regions are looked at, so that whatever it
    // changes is uploaded in this same call.
    texture->Prepare();
    if (gl->version != texture->Version())
        Upload(*gl, *texture);
    else if (!texture->PendingRegions().empty())
        UploadRegions(*gl, *texture);
    // Comes after the upload, which still reads the CPU pixels. This is why UploadRegions fetches
    // level 0 back from the driver when it has to rebuild mipmaps.
    texture->ReleaseUploadedPixels();
    return gl->name;
}

const ByteTally& GlResourceCache::UploadedTextures() {
    return TextureTally();
}

const ByteTally& GlResourceCache::UploadedMeshes() {
    return MeshTally();
}

// The returned reference points into the resource held by mesh.gpu, so it lasts only as long as
// that resource stays attached.
const GlResourceCache::MeshBuffers& GlResourceCache::Buffers(const Mesh& mesh) {
    auto* gl = OwnedBy<GlMesh>(mesh.gpu, token_);
    if (!gl) {
        auto made = std::make_shared<GlMesh>();
        made->owner = token_;
        glGenVertexArrays(1, &made->buffers.vao);
        glGenBuffers(1, &made->vbo);
        glGenBuffers(1, &made->ibo);
        gl = made.get();
        mesh.gpu = std::move(made);
    }
    if (gl->version != mesh.Version()) Upload(*gl, mesh, instanceBuffer_);
    return gl->buffers;
}

}  // namespace engine
