#include "engine/render/DepthMesh.h"

#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"

namespace engine {
namespace {

// The depth pass sees the same triangles at the same places, with each corner shared; vertices
// that a blend shape moves apart stay apart.
TEST(DepthMesh, MergesCoincidingVerticesButKeepsTheTrianglesAndTheirShape) {
  MeshBuilder b;
  b.box({1, 2, 3});
  Mesh box = b.buildMesh();
  DepthMesh d = makeDepthMesh(box);
  EXPECT_EQ(d.positions.size(), 8u);
  ASSERT_EQ(d.indices.size(), box.indices().size());
  for (size_t i = 0; i < d.indices.size(); ++i)
    EXPECT_EQ(d.positions[d.indices[i]], box.vertices()[box.indices()[i]].position) << i;
  EXPECT_TRUE(d.blendOffsets.empty());

  // Lift only the top face's own vertices: the side faces' copies of its corners stay put.
  std::vector<glm::vec3> target;
  for (const Vertex& v : box.vertices())
    target.push_back(v.normal.y > 0.5f ? v.position + glm::vec3(0, 1, 0) : v.position);
  ASSERT_TRUE(box.addBlendShape("lid", target));
  DepthMesh lifted = makeDepthMesh(box);
  EXPECT_EQ(lifted.positions.size(), 12u);  // the 4 top corners once more
  ASSERT_EQ(lifted.blendOffsets.size(), lifted.positions.size());
  for (size_t i = 0; i < lifted.indices.size(); ++i) {
    size_t v = box.indices()[i];
    EXPECT_EQ(lifted.positions[lifted.indices[i]] + lifted.blendOffsets[lifted.indices[i]], target[v]) << i;
  }
}

}  // namespace
}  // namespace engine
