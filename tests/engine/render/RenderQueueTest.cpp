#include <gtest/gtest.h>

#include "RenderFxTestSupport.h"
#include "engine/render/Material.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderQueue.h"

namespace engine {
namespace {

struct DetailCase {
    const char* name;
    float distance;
    float scale;
    size_t triangles;
};

class RenderQueueDetailTest : public ::testing::TestWithParam<DetailCase> {};

// A sphere is drawn in fewer triangles the fewer pixels it spans; the 60 degree view of 512 pixels
// shows a unit sphere at 20 m about 19 pixels from its middle to its (bounding box) edge.
TEST_P(RenderQueueDetailTest, SphereTakesTheDetailItsSizeOnScreenNeeds) {
    const DetailCase& c = GetParam();
    RenderQueue queue = test::QueueLookingAt(Vec3(0.f, 0.f, -c.distance));
    const MeshHandle sphere = Meshes::Sphere();
    const auto material = Material::Create();
    MeshInstance instance;
    instance.mesh = sphere.get();
    instance.material = material.get();
    instance.world = glm::scale(Mat4(1.f), Vec3(c.scale));
    queue.AddMesh(instance);
    ASSERT_EQ(queue.Meshes().size(), 1u);
    EXPECT_EQ(queue.Meshes()[0].mesh->Data().submeshes[0].size() / 3, c.triangles);
}

INSTANTIATE_TEST_SUITE_P(Distances, RenderQueueDetailTest,
                         ::testing::Values(DetailCase{"Near", 5.f, 1.f, 768},
                                           DetailCase{"Middle", 20.f, 1.f, 320},
                                           DetailCase{"Far", 40.f, 1.f, 192},
                                           DetailCase{"FarButLarge", 40.f, 4.f, 768},
                                           DetailCase{"AroundTheCamera", 0.2f, 1.f, 768}),
                         [](const ::testing::TestParamInfo<DetailCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
