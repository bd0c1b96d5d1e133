/*
 * Checks the geometry that primitives, the mesh builder and JSON descriptions produce, and the
 * blend shapes that deform it. Triangle winding, normals and bounds are tested on the raw vertex
 * and index arrays, three indices to a triangle. Blend shapes hold one offset per vertex, so base
 * positions, targets and offsets are compared by the same index throughout. The JSON tests go
 * through meshFromData, which returns a mesh, gives null for a null value, or throws a DataError
 * carrying the path of the faulty field.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshParts.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Finds no object, template or asset. That is enough here, because the descriptions in these tests
// spell out their shapes and refer to nothing else.
struct NoContext : LoadContext {
  SceneObject* objectById(std::int64_t) override { return nullptr; }
  TemplateRef loadTemplate(const std::string&) override { return nullptr; }
  Asset* loadAsset(const std::string&) override { return nullptr; }
};

// Every triangle of a convex primitive centred on the origin faces away from the centre, and the
// vertex normals agree with their faces (culling and lighting both depend on it).
TEST(Primitives, FaceOutwardsWithMatchingNormalsAndFillTheirBox) {
  // The loop runs from 0 to Plane, so Plane has to stay the last shape in the enum for the others
  // to be covered.
  for (int s = 0; s <= static_cast<int>(PrimitiveShape::Plane); ++s) {
    auto shape = static_cast<PrimitiveShape>(s);
    MeshPtr mesh = primitiveMesh(shape);
    const auto& v = mesh->vertices();
    const auto& idx = mesh->indices();
    ASSERT_FALSE(idx.empty()) << s;
    for (size_t t = 0; t < idx.size(); t += 3) {
      glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
      // The direction of this cross product follows the winding: it points to the side from which
      // a, b, c run counterclockwise. Its length is twice the triangle's area, so the next line
      // drops triangles with next to no area, whose direction means nothing.
      glm::vec3 n = glm::cross(b - a, c - a);
      if (glm::length(n) < 1e-7f) continue;  // degenerate slivers at poles and seams
      glm::vec3 centroid = (a + b + c) / 3.0f;
      // A flat plane through the origin has centroids at right angles to its normal, so the dot
      // product would be 0; its outward side is taken as up instead.
      float outwards = shape == PrimitiveShape::Plane ? n.y : glm::dot(n, centroid);
      EXPECT_GT(outwards, 0) << "shape " << s << " triangle " << t / 3;
      for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(v[idx[t + k]].normal, n), 0) << "shape " << s;
    }
    glm::vec3 lo = mesh->bounds().min, hi = mesh->bounds().max;
    EXPECT_NEAR(hi.x - lo.x, 1, 1e-4f) << s;
    EXPECT_NEAR(hi.z - lo.z, 1, 1e-4f) << s;
    EXPECT_NEAR(hi.y - lo.y, shape == PrimitiveShape::Plane ? 0 : 1, 1e-4f) << s;
  }
}

TEST(MeshBuilderTest, MirroringKeepsFacesOutwards) {
  MeshBuilder b;
  // The rotation is the identity, as glm's quaternion takes w first. A scale of -1 on one axis
  // mirrors the corners and so reverses their winding; unless the builder turns it back, each face
  // would point inwards.
  b.setTransform({0, 0, 0}, {1, 0, 0, 0}, {-1, 1, 1});
  b.box({1, 1, 1});
  Mesh m = b.buildMesh();
  for (size_t t = 0; t < m.indices().size(); t += 3) {
    glm::vec3 a = m.vertices()[m.indices()[t]].position, bb = m.vertices()[m.indices()[t + 1]].position,
              c = m.vertices()[m.indices()[t + 2]].position;
    // The sum of the corners is three times the centroid, and only the sign matters here.
    EXPECT_GT(glm::dot(glm::cross(bb - a, c - a), a + bb + c), 0);
  }
}

class BlendShapeTest : public testing::Test {
 protected:
  // The box spans -1 to 1 on each axis and the target halves its height, so a corner at y = 1 has
  // its target at y = 0.5. That shape has index 0, which the weights in the tests rely on.
  void SetUp() override {
    MeshBuilder b;
    b.box({2, 2, 2});
    mesh = std::make_shared<Mesh>(b.buildMesh());
    target.clear();
    for (const Vertex& v : mesh->vertices()) target.push_back(v.position * glm::vec3(1, 0.5f, 1));
    ASSERT_TRUE(mesh->addBlendShape("squash", target));
  }
  std::shared_ptr<Mesh> mesh;
  std::vector<glm::vec3> target;
};

TEST_F(BlendShapeTest, WeightInterpolatesBetweenBaseAndTarget) {
  struct Case {
    float weight;
    float share;
  } cases[] = {{0, 0}, {25, 0.25f}, {50, 0.5f}, {100, 1}, {250, 1}, {-30, 0}};
  // One buffer serves all the calls, so the size check below also shows that blend replaces its
  // content and doesn't append.
  std::vector<Vertex> out;
  for (const Case& c : cases) {
    float w = c.weight;
    mesh->blend(std::span<const float>(&w, 1), out);
    ASSERT_EQ(out.size(), mesh->vertices().size());
    for (size_t i = 0; i < out.size(); ++i) {
      // Weights are percentages, held to 0 to 100. A corner at y = 1 with weight 25 goes to 1 +
      // (0.5 - 1) · 0.25 = 0.875; weight 250 gives the full target and -30 the base.
      glm::vec3 expect = mesh->vertices()[i].position + (target[i] - mesh->vertices()[i].position) * c.share;
      EXPECT_NEAR(glm::length(out[i].position - expect), 0, 1e-5f) << "weight " << c.weight;
      EXPECT_NEAR(glm::length(out[i].normal), 1, 1e-4f);
    }
  }
  // The squash keeps face directions, so normals stay those of the box.
  float full = 100;
  mesh->blend(std::span<const float>(&full, 1), out);
  for (size_t i = 0; i < out.size(); ++i) EXPECT_GT(glm::dot(out[i].normal, mesh->vertices()[i].normal), 0.99f);
}

TEST_F(BlendShapeTest, RejectsAShapeOfTheWrongSizeAndBoundsCoverTheShape) {
  // A target needs one position for each vertex of the mesh, and a box has more than three. The
  // refused shape must not be counted, so only the one from SetUp remains.
  std::vector<glm::vec3> shortList(3);
  EXPECT_FALSE(mesh->addBlendShape("bad", shortList));
  EXPECT_EQ(mesh->blendShapeCount(), 1);
  std::vector<glm::vec3> tall;
  for (const Vertex& v : mesh->vertices()) tall.push_back(v.position * glm::vec3(1, 3, 1));
  mesh->addBlendShape("tall", tall);
  // The bounds take in the target, 1 · 3 = 3, although no weight has been applied.
  EXPECT_NEAR(mesh->bounds().max.y, 3, 1e-5f);
}

TEST(MeshRendererWeights, ClampToZeroToHundredAndIgnoreBadIndices) {
  testing_support::TestWorld world;
  auto& r = world.engine.createObject("Car").addComponent<SkinnedMeshRenderer>();
  r.setBlendShapeWeight(0, 50);
  // The second step reaches 50 + 50 = 100, and the third asks for 150 and must stay at 100. Adding
  // to the weight read back is thus harmless at the limit.
  r.setBlendShapeWeight(0, r.blendShapeWeight(0) + 50);
  EXPECT_FLOAT_EQ(r.blendShapeWeight(0), 100);
  r.setBlendShapeWeight(0, r.blendShapeWeight(0) + 50);
  EXPECT_FLOAT_EQ(r.blendShapeWeight(0), 100);
  r.setBlendShapeWeight(1, -5);
  EXPECT_FLOAT_EQ(r.blendShapeWeight(1), 0);
  // Comparisons with NaN are false, so an ordinary clamp would let it through; it has to end as 0,
  // not keep the earlier 100.
  r.setBlendShapeWeight(0, std::nanf(""));
  EXPECT_FLOAT_EQ(r.blendShapeWeight(0), 0);
  r.setBlendShapeWeight(-1, 40);
  // Valid indices run from 0 to kMaxBlendShapes - 1. Outside them a write does nothing and a read
  // gives 0.
  r.setBlendShapeWeight(MeshRenderer::kMaxBlendShapes, 40);
  EXPECT_FLOAT_EQ(r.blendShapeWeight(-1), 0);
  EXPECT_FLOAT_EQ(r.blendShapeWeight(MeshRenderer::kMaxBlendShapes), 0);
}

TEST(MeshData, ComposesPartsAndSharesEqualDescriptions) {
  NoContext ctx;
  Json desc = Json::parse(R"({"parts": [
      {"shape": "box", "size": [2, 1, 4], "color": "#ff0000"},
      {"shape": "cylinder", "size": [0.5, 0.2, 0.5], "position": [0, 1, 0], "rotation": [0, 0, 90]}],
    "blendShapes": [{"name": "dent", "dents": [{"center": [0, 0.5, 2], "radius": 1.2, "offset": [0, 0, -0.5]}]}]})");
  MeshPtr a = meshFromData(desc, ctx);
  // Parsing the dumped text makes a separate Json with equal content, so the same pointer coming
  // back shows that meshes are shared by what the description says.
  MeshPtr b = meshFromData(Json::parse(desc.dump()), ctx);
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->blendShapeCount(), 1);
  EXPECT_NEAR(a->bounds().max.z, 2, 1e-5f);
  EXPECT_FLOAT_EQ(a->vertices().front().color.r, 1);
  EXPECT_FLOAT_EQ(a->vertices().front().color.g, 0);
  // Only vertices within the dent's radius move, and the one at its centre by the whole offset.
  const BlendShape& dent = a->blendShapes().front();
  bool movedAny = false;
  // The box corner (1, 0.5, 2) is 1 from the dent's centre, within 1.2, and may move. The corner
  // below it, (1, -0.5, 2), is √2 ≈ 1.41 away and must keep an offset of exactly zero.
  for (size_t i = 0; i < a->vertices().size(); ++i) {
    float d = glm::length(a->vertices()[i].position - glm::vec3(0, 0.5f, 2));
    if (d >= 1.2f) {
      EXPECT_EQ(dent.positionOffsets[i], glm::vec3(0)) << i;
    } else {
      movedAny = movedAny || glm::length(dent.positionOffsets[i]) > 0;
    }
    EXPECT_LE(glm::length(dent.positionOffsets[i]), 0.5f + 1e-5f);
  }
  EXPECT_TRUE(movedAny);
  EXPECT_EQ(meshFromData(Json("sphere"), ctx), primitiveMesh(PrimitiveShape::Sphere));
  EXPECT_EQ(meshFromData(Json(nullptr), ctx), nullptr);
}

// A dent in the middle of a rounded box's face moves nothing unless the face is cut into cells; its
// cells stay at every level of detail, so a far car keeps its dent.
TEST(MeshData, RoundedBoxCellsGiveADentSomethingToMove) {
  NoContext ctx;
  auto meshWith = [&](float cellSize) {
    Json d = Json::parse(R"({"parts": [{"shape": "roundedBox", "size": [2, 0.6, 4], "radius": 0.2, "segments": 2}],
        "blendShapes": [{"name": "dent", "dents": [{"center": [0, 0.3, 0], "radius": 0.5, "offset": [0, -0.2, 0]}]}]})");
    d["parts"][0]["cellSize"] = cellSize;
    return meshFromData(d, ctx);
  };
  // The dent pushes down, so the lowest y offset is its depth. Starting from 0 gives 0 when
  // nothing moves.
  auto deepest = [](const Mesh& m) {
    float most = 0;
    for (const glm::vec3& o : m.blendShapes().front().positionOffsets) most = std::min(most, o.y);
    return most;
  };
  // Uncut, the top face's flat part has its corners at x = ±0.8, z = ±1.8, about 1.97 from the
  // dent's centre and far outside its radius of 0.5.
  EXPECT_EQ(deepest(*meshWith(0)), 0);
  MeshPtr cut = meshWith(0.3f);
  EXPECT_LT(deepest(*cut), -0.1f);
  // Along the 3.6 m flat span of the top: cells of at most 0.3 m.
  std::vector<float> zs;
  for (const Vertex& v : cut->vertices())
    if (v.position.y > 0.299f && std::abs(v.position.x) < 1e-4f) zs.push_back(v.position.z);
  // Vertices come in mesh order, so they are sorted before neighbours are compared. Copies at one
  // place only add gaps of 0. Cutting 3.6 m into cells of 0.3 m takes 12 cells, so at least 13
  // positions.
  std::sort(zs.begin(), zs.end());
  ASSERT_GE(zs.size(), 13u);
  for (size_t i = 1; i < zs.size(); ++i) EXPECT_LE(zs[i] - zs[i - 1], 0.3f + 1e-4f);
  ASSERT_FALSE(cut->coarserLevels().empty());
  EXPECT_LT(deepest(*cut->coarserLevels().back().mesh), -0.1f);
}

TEST(MeshData, NamesTheFaultyField) {
  NoContext ctx;
  // Expects the text to be refused with the given path. Paths count parts from 0, so parts[1] is
  // the second part, and an unknown key is reported by its own name.
  auto fails = [&](const char* text, const char* path) {
    try {
      meshFromData(Json::parse(text), ctx);
      ADD_FAILURE() << text << " was accepted";
    } catch (const DataError& e) {
      EXPECT_EQ(e.path(), path) << text << ": " << e.what();
    }
  };
  fails(R"({"parts": [{"shape": "box"}, {"shape": "pyramid"}]})", "parts[1].shape");
  fails(R"({"parts": [{"size": [1, 2]}]})", "parts[0].size");
  fails(R"({"parts": [], "colour": 1})", "colour");
  EXPECT_THROW(meshFromData(Json(42), ctx), DataError);
}

}  // namespace
}  // namespace engine
