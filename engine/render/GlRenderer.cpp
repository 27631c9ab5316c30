/*
 * Draws scenes with OpenGL: an optional gradient sky, opaque meshes, blended meshes and dynamic
 * triangles from far to near, then overlay quads placed in pixels. A frame is BeginFrame, one or
 * more Render calls, then EndFrame; the first Render clears colour and depth, later ones clear
 * only depth and so layer on top. Render collects the scene into the queue of State, BuildBatches
 * sorts it and uploads the instances, and DrawMeshBatch and DrawColored read their vertices by
 * offset from buffers filled beforehand.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlResourceCache.h"
#include "engine/render/GlShaderSources.h"
#include "engine/render/GlobalShaderValues.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

// Layout of one element in the instance buffer. DrawMeshBatch reads the matrix as four Vec4
// columns at locations 4 to 7 and the tint at 8, so a change here needs the same change there.
struct InstanceData {
    Mat4 model;
    Vec4 tint;
};

// Vertex of the shared coloured buffer: world positions for dynamic triangles, pixel positions
// with z 0 for overlay quads. State::Build maps the fields to locations 0, 1 and 2.
struct ColoredVertex {
    Vec3 position;
    Vec4 color;
    Vec2 uv;
};

// A run of identical meshes drawn with one instanced call.
struct MeshBatch {
    // Points into the queue's mesh list, so a batch is usable only while that list stays
    // unchanged.
    const MeshInstance* first;
    // Index into the sorted instances, not into the queue's mesh list.
    uint32_t firstInstance;
    uint32_t count;
};

// Transparent things drawn back to front: a mesh batch or a dynamic draw.
struct BlendedItem {
    int order;
    // For a mesh batch, the distance of its first instance, which is the farthest of the run.
    float distance;
    int meshBatch;    // index into the blended batches, or -1
    int dynamicDraw;  // index into the queue's dynamic draws, or -1
};

// A material input with the value a material that does not set it gets.
// Uniforms keep their values between draws, so every input is set for every material.
struct MaterialInput {
    enum Kind { Colour, Float, TextureSlot };
    // The name must begin with one prefix character: name + 1 skips it, so "_DoubleColorMap" gives
    // "uHasDoubleColorMap". Only texture slots use the two derived names.
    MaterialInput(const char* name, Kind k, Color c = {}, float v = 0.f)
        : id(name),
          kind(k),
          colour(c),
          value(v),
          scaleOffsetName(std::string(name) + "_ST"),
          presentName(std::string("uHas") + (name + 1)) {}
    PropertyId id;
    Kind kind;
    Color colour;
    float value;
    std::string scaleOffsetName;  // "_MainTex_ST"
    std::string presentName;      // "uHasMainTex"
};

// Built once, on the first call, so the ids and derived names are not made again for each
// material. The order of the texture entries decides which texture unit each one gets in
// SetMaterial.
const std::vector<MaterialInput>& MaterialInputs() {
    static const std::vector<MaterialInput> inputs = {
        {"_Color", MaterialInput::Colour, Color::White()},
        {"_StripeColor", MaterialInput::Colour, Color(0.15f, 0.15f, 0.15f, 1.f)},
        {"_DissolveEdgeColor", MaterialInput::Colour, Color(1.f, 0.65f, 0.15f, 1.f)},
        {"_StripeRatio", MaterialInput::Float, {}, 0.5f},
        {"_DissolveValue", MaterialInput::Float, {}, 0.f},
        {"_IgnoreDesaturation", MaterialInput::Float, {}, 0.f},
        {"_MainTex", MaterialInput::TextureSlot},
        {"_DoubleColorMap", MaterialInput::TextureSlot},
    };
    return inputs;
}

// The same material pointer also means the same program, blending and culling, so only the matrix
// and tint may differ within a batch, and those are per instance.
bool SameBatch(const MeshInstance& a, const MeshInstance& b) {
    return a.mesh == b.mesh && a.material == b.material && a.submesh == b.submesh;
}

// Alpha has its own factors. Additive keeps the destination alpha as it was; the other blend adds
// coverage, so alpha 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (mode == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

}  // namespace

struct GlRenderer::State {
    // Not owned; BeginFrame reads its size, so it has to outlive the renderer.
    Window* window = nullptr;
    GlResourceCache cache;
    // By ShaderKind, each built when a mesh of its kind is first drawn: the first frames draw few kinds.
    std::array<GlProgram, 4> world;
    // Stops a kind whose build failed from being compiled again at every draw.
    std::array<bool, 4> worldBuildTried{};
    GlProgram sky;
    GlProgram colored;
    GLuint emptyVao = 0;
    GLuint coloredVao = 0;
    GLuint coloredBuffer = 0;
    RenderQueue queue;
    // This list and the ones below are scratch space: they are cleared and refilled, not
    // recreated, so their capacity is reused.
    std::vector<uint32_t> order;
    std::vector<InstanceData> instances;
    std::vector<MeshBatch> opaqueBatches, blendedBatches;
    std::vector<BlendedItem> blended;
    std::vector<ColoredVertex> coloredVertices;
    int width = 1, height = 1;
    int drawCalls = 0;
    bool clearedThisFrame = false;
    // The end of the last frame's commands. A software driver queues whole frames of work (with
    // copies of their vertices and constants) while its rasterizer lags; waiting for the previous
    // frame before the next one starts keeps that queue to one frame.
    GLsync lastFrame = nullptr;

    // Needs the GL context to be current. It also runs after a failed Build, when the names may
    // still be 0, which GL ignores on deletion.
    ~State() {
        if (lastFrame) glDeleteSync(lastFrame);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &coloredVao);
        glDeleteBuffers(1, &coloredBuffer);
    }

    bool Build();
    // Null when the kind's program does not build (logged once).
    GlProgram* WorldProgram(ShaderKind kind, const SceneRenderSettings& s);
    void SetFrameUniforms(GlProgram& p, const SceneRenderSettings& s, bool hasCamera);
    void SetMaterial(GlProgram& p, const Material& m, const SceneRenderSettings& s);
    void DrawSky(const SceneRenderSettings& s, bool hasCamera);
    void BuildBatches();
    void DrawMeshBatch(const MeshBatch& b, const SceneRenderSettings& s, const Material*& current);
    void DrawColored(uint32_t first, uint32_t count, const Texture* texture, BlendMode blend, bool world,
                     bool fog, const SceneRenderSettings& s);
    void DrawOverlay();
};

// Builds just the two programs that do not depend on a shader kind; either one failing makes the
// renderer unusable. The world programs wait for WorldProgram.
bool GlRenderer::State::Build() {
    if (!sky.Build("sky", GlShaderSources::SkyVertex(), GlShaderSources::SkyFragment())) return false;
    if (!colored.Build("colored", GlShaderSources::ColoredVertex(), GlShaderSources::ColoredFragment()))
        return false;
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &coloredVao);
    glGenBuffers(1, &coloredBuffer);
    // The vertex array records which buffer is bound when each pointer is set. Later glBufferData
    // calls on the same buffer name therefore need no new setup.
    glBindVertexArray(coloredVao);
    glBindBuffer(GL_ARRAY_BUFFER, coloredBuffer);
    const auto stride = GLsizei(sizeof(ColoredVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ColoredVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ColoredVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ColoredVertex, uv)));
    glBindVertexArray(0);
    return true;
}

GlProgram* GlRenderer::State::WorldProgram(ShaderKind kind, const SceneRenderSettings& s) {
    // A kind outside the array falls back to the program at index 0.
    const size_t k = size_t(kind) < world.size() ? size_t(kind) : 0;
    GlProgram& program = world[k];
    if (program.Id() == 0 && !worldBuildTried[k]) {
        worldBuildTried[k] = true;
        if (!program.Build(Concat("world ", k), GlShaderSources::WorldVertex(),
                           GlShaderSources::WorldFragment(static_cast<ShaderKind>(k))))
            return nullptr;
        // The other programs had theirs when the frame began.
        SetFrameUniforms(program, s, true);
    }
    // After a failed build the Id stays 0, so later calls land here and give null without another
    // attempt.
    return program.Id() != 0 ? &program : nullptr;
}

// Sets what stays the same for one Render: camera, light, fog and the global shader values.
// Programs are not alike, but an absent uniform has location -1, which glUniform ignores, so one
// list serves them all. Leaves p in use.
void GlRenderer::State::SetFrameUniforms(GlProgram& p, const SceneRenderSettings& s, bool hasCamera) {
    p.Use();
    const RenderView& v = queue.view;
    glUniformMatrix4fv(p.Location("uViewProjection"), 1, GL_FALSE, glm::value_ptr(v.viewProjection));
    glUniformMatrix4fv(p.Location("uView"), 1, GL_FALSE, glm::value_ptr(v.view));
    // A zero direction cannot be normalized to unit length, so the light then shines straight
    // down.
    const Vec3 light =
        math::Normalize(s.lightDirection) == math::Zero ? math::Down : math::Normalize(s.lightDirection);
    glUniform3fv(p.Location("uLightDirection"), 1, glm::value_ptr(light));
    const Vec3 lightColor = Rgb(s.lightColor) * s.lightIntensity;
    glUniform3fv(p.Location("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(p.Location("uAmbientSky"), 1, glm::value_ptr(Rgb(s.ambientSkyColor)));
    glUniform3fv(p.Location("uAmbientGround"), 1, glm::value_ptr(Rgb(s.ambientGroundColor)));
    glUniform3fv(p.Location("uFogColor"), 1, glm::value_ptr(Rgb(s.fogColor)));
    // The third component switches fog on or off; SetMaterial and DrawColored overwrite it for
    // their own draws.
    glUniform3f(p.Location("uFogRange"), s.fogStartDistance, s.fogEndDistance, s.fog ? 1.f : 0.f);
    glUniform3fv(p.Location("uCameraPosition"), 1, glm::value_ptr(v.position));
    glUniform1f(p.Location("uHasCamera"), hasCamera ? 1.f : 0.f);
    for (const auto& [id, value] : GlobalShaderValues::Floats()) glUniform1f(p.Location(id), value);
    for (const auto& [id, value] : GlobalShaderValues::Colors())
        glUniform4f(p.Location(id), value.r, value.g, value.b, value.a);
}

// Expects p to be in use already. Besides the inputs it sets culling, blending and depth writing,
// so after it the whole material state is in place.
void GlRenderer::State::SetMaterial(GlProgram& p, const Material& m, const SceneRenderSettings& s) {
    int unit = 0;
    for (const MaterialInput& in : MaterialInputs()) {
        switch (in.kind) {
            case MaterialInput::Colour: {
                const Color c = m.GetColor(in.id, in.colour);
                glUniform4f(p.Location(in.id), c.r, c.g, c.b, c.a);
                break;
            }
            case MaterialInput::Float:
                glUniform1f(p.Location(in.id), m.GetFloat(in.id, in.value));
                break;
            case MaterialInput::TextureSlot: {
                const int location = p.Location(in.id);
                // A slot the program lacks takes no texture unit: without _MainTex,
                // _DoubleColorMap is bound to unit 0 instead of 1.
                if (location < 0) break;
                const Texture* t = m.GetTexture(in.id);
                glActiveTexture(GLenum(GL_TEXTURE0 + unit));
                glBindTexture(GL_TEXTURE_2D, cache.TextureName(t));
                glUniform1i(location, unit);
                const Vec2 scale = m.GetTextureScale(in.id), offset = m.GetTextureOffset(in.id);
                glUniform4f(p.Location(in.scaleOffsetName.c_str()), scale.x, scale.y, offset.x, offset.y);
                // Tells the shader whether a texture was really set, since the sampler is bound in
                // both cases.
                glUniform1f(p.Location(in.presentName.c_str()), t ? 1.f : 0.f);
                ++unit;
                break;
            }
        }
    }
    glUniform3f(p.Location("uFogRange"), s.fogStartDistance, s.fogEndDistance,
                s.fog && m.receiveFog ? 1.f : 0.f);
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    SetBlend(m.blend);
    // Blended surfaces are tested against depth but do not write it, so they cannot hide other
    // blended things drawn after them.
    glDepthMask(m.blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
}

// Without a gradient the plain clear colour remains as the background. With one, that same colour
// becomes the horizon.
void GlRenderer::State::DrawSky(const SceneRenderSettings& s, bool hasCamera) {
    if (!s.skyGradient) return;
    SetFrameUniforms(sky, s, hasCamera);
    const Mat4 inverse = glm::inverse(queue.view.viewProjection);
    glUniformMatrix4fv(sky.Location("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky.Location("uHorizonColor"), 1, glm::value_ptr(Rgb(s.clearColor)));
    glUniform3fv(sky.Location("uTopColor"), 1, glm::value_ptr(Rgb(s.skyTopColor)));
    // The sky goes down right after the clear and leaves depth untouched, so any mesh can later
    // cover it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // A core profile context refuses to draw without a vertex array. This one has no attributes,
    // so the vertex shader gets no data from buffers.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
}

// Sorts the queue's meshes, joins equal neighbours into batches and uploads the instances in that
// order. Must run after Collect and before any DrawMeshBatch. Opaque meshes A B A become batches A
// (first 0, count 2) and B (first 2, count 1); blended ones stay three batches if B lies between
// the two in depth.
void GlRenderer::State::BuildBatches() {
    const auto& meshes = queue.Meshes();
    order.clear();
    for (uint32_t i = 0; i < meshes.size(); ++i) order.push_back(i);
    const auto opaqueEnd = std::stable_partition(order.begin(), order.end(), [&](uint32_t i) {
        return meshes[i].material->blend == BlendMode::Opaque;
    });
    // Opaque: grouped by program, material and mesh so identical meshes share one draw.
    std::sort(order.begin(), opaqueEnd, [&](uint32_t a, uint32_t b) {
        const MeshInstance& x = meshes[a];
        const MeshInstance& y = meshes[b];
        if (x.material->shader != y.material->shader) return x.material->shader < y.material->shader;
        if (x.material != y.material) return x.material < y.material;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        if (x.submesh != y.submesh) return x.submesh < y.submesh;
        // The index breaks ties, so equal meshes keep their queue order and the result does not
        // depend on how std::sort works.
        return a < b;
    });
    // Blended: by render order, then far to near; neighbours with the same mesh still share a draw.
    const RenderView& v = queue.view;
    // Depth along the view direction, not straight-line distance: with the camera at the origin
    // and forward (0, 0, 1), a mesh at (5, 0, 10) gives 10.
    const auto distance = [&](uint32_t i) {
        return glm::dot(Vec3(meshes[i].world[3]) - v.position, v.forward);
    };
    std::stable_sort(opaqueEnd, order.end(), [&](uint32_t a, uint32_t b) {
        const int oa = meshes[a].material->renderOrder, ob = meshes[b].material->renderOrder;
        if (oa != ob) return oa < ob;
        return distance(a) > distance(b);
    });

    instances.clear();
    opaqueBatches.clear();
    blendedBatches.clear();
    blended.clear();
    for (auto it = order.begin(); it != order.end(); ++it) {
        const MeshInstance& m = meshes[*it];
        const bool opaque = it < opaqueEnd;
        auto& batches = opaque ? opaqueBatches : blendedBatches;
        // A batch is one unbroken run of instances, so a mesh joins only if its slot directly
        // follows the last one: first 4 and count 3 accept slot 7.
        const bool extend = !batches.empty() && SameBatch(*batches.back().first, m) &&
                            batches.back().firstInstance + batches.back().count == instances.size();
        if (extend) {
            ++batches.back().count;
        } else {
            batches.push_back({&m, uint32_t(instances.size()), 1});
            if (!opaque)
                blended.push_back({m.material->renderOrder, distance(*it), int(batches.size() - 1), -1});
        }
        instances.push_back({m.world, m.tint.ToVec4()});
    }
    const auto& dynamic = queue.DynamicDraws();
    for (size_t i = 0; i < dynamic.size(); ++i)
        blended.push_back({dynamic[i].order, dynamic[i].sortDistance, -1, int(i)});
    // Merges dynamic draws with the mesh batches. Because the sort is stable, batches come before
    // dynamic draws of the same order and distance.
    std::stable_sort(blended.begin(), blended.end(), [](const BlendedItem& a, const BlendedItem& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.distance > b.distance;
    });
    // One upload serves both passes; each batch later points its attributes at its own part of the
    // buffer.
    glBindBuffer(GL_ARRAY_BUFFER, cache.InstanceBuffer());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(InstanceData)), instances.data(),
                 GL_STREAM_DRAW);
}

// The caller passes the material last applied in current, and it is updated here, so neighbouring
// batches with one material set it only once. A batch whose program did not build is skipped and
// leaves both current and the GL state alone.
void GlRenderer::State::DrawMeshBatch(const MeshBatch& b, const SceneRenderSettings& s,
                                      const Material*& current) {
    const Material& material = *b.first->material;
    GlProgram* program = WorldProgram(material.shader, s);
    if (!program) return;
    if (current != &material) {
        program->Use();
        SetMaterial(*program, material, s);
        current = &material;
    }
    const GlResourceCache::MeshBuffers& buffers = cache.Buffers(*b.first->mesh);
    const auto [firstIndex, indexCount] = buffers.submeshes[b.first->submesh];
    if (indexCount == 0) return;
    glBindVertexArray(buffers.vao);
    glBindBuffer(GL_ARRAY_BUFFER, cache.InstanceBuffer());
    // The instanced call has no base instance, so the attribute pointers are moved instead. With
    // 64 bytes of matrix and 16 of tint, a batch starting at instance 3 reads from byte 240.
    const size_t base = size_t(b.firstInstance) * sizeof(InstanceData);
    const auto stride = GLsizei(sizeof(InstanceData));
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + c * sizeof(Vec4)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(InstanceData, tint)));
    // The index offset is in bytes: firstIndex 6 becomes 24.
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(size_t(firstIndex) * sizeof(uint32_t)), GLsizei(b.count));
    ++drawCalls;
}

// Draws a range of the coloured buffer. Render must already have uploaded the vertices, set the
// frame uniforms of this program and chosen culling and depth state. Fog needs all three: world
// space, the draw's own flag and the scene setting.
void GlRenderer::State::DrawColored(uint32_t first, uint32_t count, const Texture* texture, BlendMode blend,
                                    bool worldSpace, bool fog, const SceneRenderSettings& s) {
    colored.Use();
    glUniform1f(colored.Location("uWorld"), worldSpace ? 1.f : 0.f);
    glUniform3f(colored.Location("uFogRange"), s.fogStartDistance, s.fogEndDistance,
                worldSpace && fog && s.fog ? 1.f : 0.f);
    // Additive light fades into the distance instead of turning fog-coloured.
    const Vec3 fogColor = blend == BlendMode::Additive ? Vec3(0.f) : Rgb(s.fogColor);
    glUniform3fv(colored.Location("uFogColor"), 1, glm::value_ptr(fogColor));
    glUniform1f(colored.Location("uDistanceField"), texture && texture->distanceField ? 1.f : 0.f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache.TextureName(texture));
    glUniform1i(colored.Location("uTexture"), 0);
    // This path always blends; a draw marked opaque is treated as alpha blended.
    SetBlend(blend == BlendMode::Opaque ? BlendMode::Alpha : blend);
    glBindVertexArray(coloredVao);
    glDrawArrays(GL_TRIANGLES, GLint(first), GLsizei(count));
    ++drawCalls;
}

// Turns the sorted quads into triangles, uploads them once and draws each run of neighbours that
// share texture and clipping. Only neighbours are joined, because overlapping quads must be
// painted in their sorted order.
void GlRenderer::State::DrawOverlay() {
    const std::vector<const OverlayQuad*> quads = queue.SortedOverlay();
    if (quads.empty()) return;
    coloredVertices.clear();
    for (const OverlayQuad* q : quads) {
        const Vec4 top = q->color.ToVec4();
        const Vec4 bottom = q->bottomColor ? q->bottomColor->ToVec4() : top;
        const std::array<Vec2, 4> uv = {q->uvMin, Vec2(q->uvMax.x, q->uvMin.y), q->uvMax,
                                        Vec2(q->uvMin.x, q->uvMax.y)};
        // Two triangles, 0 1 2 and 0 2 3. Corners 0 and 1 take the bottom colour and 2 and 3 the
        // top one, which makes a vertical gradient when the two differ.
        for (int k : {0, 1, 2, 0, 2, 3})
            coloredVertices.push_back(
                {Vec3(q->corners[size_t(k)], 0.f), k < 2 ? bottom : top, uv[size_t(k)]});
    }
    // Replaces the dynamic vertices in the same buffer. Draws already issued still see the old
    // contents.
    glBindBuffer(GL_ARRAY_BUFFER, coloredBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(coloredVertices.size() * sizeof(ColoredVertex)),
                 coloredVertices.data(), GL_STREAM_DRAW);

    colored.Use();
    // One unit is one pixel with the origin at the bottom left, the same space glScissor uses, so
    // clip rectangles need no conversion.
    const Mat4 ortho = glm::ortho(0.f, float(width), 0.f, float(height), -1.f, 1.f);
    glUniformMatrix4fv(colored.Location("uViewProjection"), 1, GL_FALSE, glm::value_ptr(ortho));
    glUniformMatrix4fv(colored.Location("uView"), 1, GL_FALSE, glm::value_ptr(Mat4(1.f)));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    size_t start = 0;
    // Runs one step past the end to flush the last run. Textures A A B B B split at i = 2 and i =
    // 5, drawing 12 vertices from 0 and then 18 from 12.
    for (size_t i = 1; i <= quads.size(); ++i) {
        const OverlayQuad& a = *quads[start];
        // The size check comes first, so the others do not read past the last quad.
        const bool split = i == quads.size() || quads[i]->texture != a.texture ||
                           quads[i]->clipped != a.clipped || (a.clipped && !(quads[i]->clip == a.clip));
        if (!split) continue;
        if (a.clipped) {
            glEnable(GL_SCISSOR_TEST);
            const Rect r = a.clip;
            // glScissor rejects negative sizes, so an inverted rectangle is clamped to an empty
            // one that hides its quads.
            glScissor(GLint(std::floor(r.x)), GLint(std::floor(r.y)),
                      GLsizei(std::max(0.f, std::ceil(r.width))),
                      GLsizei(std::max(0.f, std::ceil(r.height))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glUniform1f(colored.Location("uWorld"), 0.f);
        glUniform1f(colored.Location("uDistanceField"), a.texture && a.texture->distanceField ? 1.f : 0.f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, cache.TextureName(a.texture));
        glUniform1i(colored.Location("uTexture"), 0);
        SetBlend(BlendMode::Alpha);
        glBindVertexArray(coloredVao);
        glDrawArrays(GL_TRIANGLES, GLint(start * 6), GLsizei((i - start) * 6));
        ++drawCalls;
        start = i;
    }
    // Left enabled, the last clip would also crop the next glClear and the meshes after it.
    glDisable(GL_SCISSOR_TEST);
}

GlRenderer::GlRenderer(Window& window) : state_(std::make_unique<State>()) {
    state_->window = &window;
}
GlRenderer::~GlRenderer() = default;

// Needs a current GL context. A world program that fails later does not count here: it only makes
// its meshes disappear.
std::unique_ptr<GlRenderer> GlRenderer::Create(Window& window) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(window));
    // The shader messages are logged as they happen; the caller reports the failure itself.
    if (!renderer->state_->Build()) return nullptr;
    return renderer;
}

void GlRenderer::BeginFrame() {
    State& s = *state_;
    if (s.lastFrame) {
        constexpr GLuint64 OneSecond = 1000000000;
        // The flush bit makes sure the fence reaches the driver, as otherwise the wait might never
        // see it signal. The timeout is in nanoseconds; after one second the frame goes ahead
        // anyway.
        glClientWaitSync(s.lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, OneSecond);
        glDeleteSync(s.lastFrame);
        s.lastFrame = nullptr;
    }
    s.drawCalls = 0;
    s.clearedThisFrame = false;
    s.width = s.window->PixelWidth();
    s.height = s.window->PixelHeight();
    glViewport(0, 0, s.width, s.height);
    glDisable(GL_SCISSOR_TEST);
}

// Without a camera the meshes and dynamic triangles are skipped, but the clear, the sky and the
// overlay still happen.
void GlRenderer::Render(Scene& scene) {
    State& s = *state_;
    const SceneRenderSettings& settings = scene.System<SceneRenderSettings>();
    const bool hasCamera = s.queue.Collect(scene, s.width, s.height);

    // glClear obeys the depth mask, so with writing off the depth buffer would keep its old
    // values.
    glDepthMask(GL_TRUE);
    if (!s.clearedThisFrame) {
        const Color c = settings.clearColor;
        glClearColor(c.r, c.g, c.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        s.clearedThisFrame = true;
        s.DrawSky(settings, hasCamera);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    if (hasCamera) {
        s.BuildBatches();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Front faces wind clockwise on screen: cross(b - a, c - a) points out of the surface in our
        // left-handed world.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        // Programs not built yet are left out; WorldProgram gives them these values when it builds
        // them.
        for (GlProgram& p : s.world)
            if (p.Id() != 0) s.SetFrameUniforms(p, settings, true);
        // Needed in each Render, because DrawOverlay replaces this program's view matrices with
        // its pixel projection.
        s.SetFrameUniforms(s.colored, settings, true);

        const Material* current = nullptr;
        for (const MeshBatch& b : s.opaqueBatches) s.DrawMeshBatch(b, settings, current);

        // Dynamic triangles go up in one buffer before the blended pass.
        const auto& dv = s.queue.DynamicVertices();
        s.coloredVertices.clear();
        s.coloredVertices.reserve(dv.size());
        for (const DynamicVertex& v : dv) s.coloredVertices.push_back({v.position, v.color.ToVec4(), v.uv});
        glBindBuffer(GL_ARRAY_BUFFER, s.coloredBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.coloredVertices.size() * sizeof(ColoredVertex)),
                     s.coloredVertices.data(), GL_STREAM_DRAW);
        for (const BlendedItem& item : s.blended) {
            if (item.meshBatch >= 0) {
                s.DrawMeshBatch(s.blendedBatches[size_t(item.meshBatch)], settings, current);
                continue;
            }
            const DynamicDraw& d = s.queue.DynamicDraws()[size_t(item.dynamicDraw)];
            // DrawColored switches program and blending, so the next mesh batch has to apply its
            // material again even if it is the same one.
            current = nullptr;
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            if (d.depthTest)
                glEnable(GL_DEPTH_TEST);
            else
                glDisable(GL_DEPTH_TEST);
            s.DrawColored(d.first, d.count, d.texture, d.blend, true, d.fog, settings);
            // SetMaterial does not touch the depth test, so a draw that turned it off must not
            // leave it off for the next mesh batch.
            glEnable(GL_DEPTH_TEST);
        }
    }
    // Comes last to lie on top of the scene, and because it overwrites the coloured buffer and
    // matrices the dynamic draws need.
    s.DrawOverlay();
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// The fence completes when the GPU has finished all commands issued so far. BeginFrame waits for
// it and deletes it, so the two calls have to alternate.
void GlRenderer::EndFrame() {
    State& s = *state_;
    s.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// Blocks until the GPU has carried out everything issued, whereas EndFrame only leaves a marker.
void GlRenderer::WaitUntilDrawn() {
    glFinish();
}

// Gives tightly packed RGBA rows, top row first, at the size BeginFrame stored. On failure rgba is
// left alone, but width and height are already set.
bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    const State& s = *state_;
    width = s.width;
    height = s.height;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    // Clears errors left by earlier calls, so the check after the read reports only this one.
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Swapping leaves the back buffer undefined, so the read belongs before the swap.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows start at the bottom; images start at the top.
    rgba.resize(pixels.size());
    const size_t row = size_t(width) * 4;
    // With height 3, image row 0 comes from GL row 2, row 1 from 1 and row 2 from 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[size_t(y) * row], &pixels[size_t(height - 1 - y) * row], row);
    // Makes the image opaque whatever alpha the draws left in the framebuffer.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

// Has the same timing rule as ReadPixels. Either failure is logged with the path and returns
// false.
bool GlRenderer::CaptureScreenshot(const std::string& path) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!ReadPixels(pixels, w, h)) {
        LogError("Screenshot '", path, "': the frame could not be read back");
        return false;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        LogError("Screenshot '", path, "' could not be written");
        return false;
    }
    LogInfo("Screenshot written to ", path);
    return true;
}

// Counts since BeginFrame, over all Render calls; an instanced batch counts once however many
// meshes it holds.
int GlRenderer::DrawCallCount() const {
    return state_->drawCalls;
}

}  // namespace engine
