#include "engine/render/MeshLevels.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace engine {
namespace {

MeshDesc onePart(PrimitiveShape shape, glm::vec3 size, int segments, float radius = 0.1f) {
  MeshDesc d;
  MeshPart p;
  p.shape = shape;
  p.size = size;
  p.segments = segments;
  p.radius = radius;
  d.parts.push_back(p);
  return d;
}

// How far a point is from the true surface of the part, for parts centred on the origin.
using Deviation = std::function<float(glm::vec3)>;

// Every triangle's centre and edge midpoints (where a coarse mesh strays most) lie within each
// level's error of the true shape: the error is what the renderer trusts when it picks a level.
TEST(MeshLevels, EachLevelStaysWithinItsErrorOfTheTrueShape) {
  const glm::vec3 body{1.9f, 0.7f, 4.0f};
  const float r = 0.22f;
  const glm::vec3 core = body * 0.5f - glm::vec3(r);
  struct Case {
    const char* name;
    MeshDesc desc;
    Deviation deviation;
  } cases[] = {
      {"rounded box", onePart(PrimitiveShape::RoundedBox, body, 3, r),
       [&](glm::vec3 p) { return std::abs(glm::length(p - glm::clamp(p, -core, core)) - r); }},
      {"cylinder side", onePart(PrimitiveShape::Cylinder, {0.7f, 0.3f, 0.7f}, 16),
       [](glm::vec3 p) { return std::abs(p.y) > 0.1499f ? 0.0f : std::abs(glm::length(glm::vec2(p.x, p.z)) - 0.35f); }},
      {"sphere", onePart(PrimitiveShape::Sphere, {2, 2, 2}, 0), [](glm::vec3 p) { return std::abs(glm::length(p) - 1.0f); }},
  };
  for (const Case& c : cases) {
    MeshPtr mesh = buildMesh(c.desc);
    ASSERT_FALSE(mesh->coarserLevels().empty()) << c.name;
    for (const Mesh::Level& level : mesh->coarserLevels()) {
      const auto& v = level.mesh->vertices();
      const auto& idx = level.mesh->indices();
      float worst = 0;
      for (size_t t = 0; t < idx.size(); t += 3) {
        glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, d = v[idx[t + 2]].position;
        for (glm::vec3 p : {(a + b + d) / 3.0f, (a + b) * 0.5f, (b + d) * 0.5f, (d + a) * 0.5f})
          worst = std::max(worst, c.deviation(p));
      }
      EXPECT_LE(worst, level.error * 1.001f + 1e-5f) << c.name << " level with error " << level.error;
      // And the error is not wildly pessimistic, or levels would never be used.
      EXPECT_GE(worst, level.error * 0.5f) << c.name << " level with error " << level.error;
    }
  }
}

TEST(MeshLevels, LevelsGetCoarserAndKeepTheBlendShapes) {
  MeshDesc car = onePart(PrimitiveShape::RoundedBox, {1.9f, 0.7f, 4.0f}, 2, 0.22f);
  car.parts.push_back(onePart(PrimitiveShape::Cylinder, {0.7f, 0.3f, 0.7f}, 12).parts[0]);
  car.blendShapes = {{"dent", {{{0, 0.3f, 2}, 1.0f, {0, -0.2f, -0.3f}}}}};
  MeshPtr mesh = buildMesh(car);
  const auto& levels = mesh->coarserLevels();
  ASSERT_GE(levels.size(), 2u);
  size_t triangles = mesh->indices().size();
  float error = 0;
  for (const Mesh::Level& l : levels) {
    EXPECT_LT(l.mesh->indices().size(), triangles);
    EXPECT_GT(l.error, error);
    EXPECT_EQ(l.mesh->blendShapeCount(), 1);
    EXPECT_TRUE(l.mesh->coarserLevels().empty());
    triangles = l.mesh->indices().size();
    error = l.error;
  }
  // The rounded box ends as a plain box (12 triangles) beside the hexagonal wheel (24).
  EXPECT_EQ(levels.back().mesh->indices().size() / 3, 12u + 24u);

  // Flat shapes have nothing coarser.
  EXPECT_TRUE(buildMesh(onePart(PrimitiveShape::Box, {1, 1, 1}, 0))->coarserLevels().empty());
  EXPECT_TRUE(buildMesh(onePart(PrimitiveShape::Cylinder, {1, 1, 1}, 6))->coarserLevels().empty());
}

TEST(MeshLevels, CoarsestWithinPicksTheLastLevelInsideTheError) {
  MeshPtr mesh = buildMesh(onePart(PrimitiveShape::Sphere, {2, 2, 2}, 32));
  const auto& levels = mesh->coarserLevels();
  ASSERT_GE(levels.size(), 2u);
  EXPECT_EQ(coarsestWithin(mesh, 0.0f), mesh);
  EXPECT_EQ(coarsestWithin(mesh, levels[0].error * 0.99f), mesh);
  EXPECT_EQ(coarsestWithin(mesh, levels[0].error), levels[0].mesh);
  EXPECT_EQ(coarsestWithin(mesh, (levels[0].error + levels[1].error) * 0.5f), levels[0].mesh);
  EXPECT_EQ(coarsestWithin(mesh, 1e6f), levels.back().mesh);
  EXPECT_EQ(coarsestWithin(nullptr, 1.0f), nullptr);
}

}  // namespace
}  // namespace engine
