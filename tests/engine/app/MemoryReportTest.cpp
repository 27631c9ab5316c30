#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/MemoryReport.h"
#include "engine/core/MeshData.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The report is only as good as its tallies: each texture and mesh counts while it lives, with the
// bytes it keeps, and nothing once it is gone (or the line drifts away from the truth over a run).
TEST(MemoryReportTest, TalliesFollowTexturesAndMeshesFromMadeToFreed) {
    const ByteTally& pixels = Texture::CpuPixels();
    const ByteTally& meshes = Mesh::CpuData();
    const int64_t texturesBefore = pixels.Count();
    const int64_t pixelBytesBefore = pixels.Bytes();
    const int64_t meshesBefore = meshes.Count();
    const int64_t meshBytesBefore = meshes.Bytes();
    {
        auto texture = Texture::Create(256, 128, TextureFormat::RGBA8);
        auto glyphs = Texture::Create(64, 64, TextureFormat::R8);
        glyphs->SetPixels(std::vector<uint8_t>(64 * 64, 255));
        EXPECT_EQ(pixels.Count(), texturesBefore + 2);
        EXPECT_EQ(pixels.Bytes(), pixelBytesBefore + 256 * 128 * 4 + 64 * 64);

        MeshData data;
        data.positions = {Vec3(0.f), Vec3(1.f, 0.f, 0.f), Vec3(0.f, 1.f, 0.f)};
        data.submeshes = {{0, 1, 2}};
        auto mesh = Mesh::Create(data);
        EXPECT_EQ(meshes.Count(), meshesBefore + 1);
        EXPECT_GE(meshes.Bytes(), meshBytesBefore + int64_t(2 * 3 * sizeof(Vec3) + 3 * sizeof(uint32_t)))
            << "positions, the computed normals and the indices";
        data.positions.resize(300, Vec3(0.f));
        mesh->SetData(data);
        EXPECT_GE(meshes.Bytes(), meshBytesBefore + int64_t(2 * 300 * sizeof(Vec3)));
    }
    EXPECT_EQ(pixels.Count(), texturesBefore);
    EXPECT_EQ(pixels.Bytes(), pixelBytesBefore);
    EXPECT_EQ(meshes.Count(), meshesBefore);
    EXPECT_EQ(meshes.Bytes(), meshBytesBefore);

    const std::string line = MemoryReportLine();
    for (const char* field : {"memory resident_mb=", " peak_mb=", " texture_pixels_mb=",
                              " uploaded_textures_mb=", " mesh_data_mb=", " sound_mb=", " rest_mb="})
        EXPECT_NE(line.find(field), std::string::npos) << field << " in " << line;
}

}  // namespace
}  // namespace engine
