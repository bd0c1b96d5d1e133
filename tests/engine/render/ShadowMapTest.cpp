#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

constexpr int kMap = 1024;

// A street camera: high, pitched 30° down, 720 × 1280, 60° vertical; the sun low from the side.
class ShadowFitTest : public testing::Test {
 protected:
  void SetUp() override {
    camera.setPixelSize(720, 1280);
    camera.transform().setPosition({0, 13, -25});
    camera.transform().setRotation(eulerRotation({30, 0, 0}));
  }
  glm::mat4 fit(float floorY) const { return fitShadowVolume(camera, sun, 45.0f, kMap, floorY).viewProj; }
  // Light clip space of the slice's points above the floor.
  template <class F>
  void forSlicePoints(float floorY, F&& each) const {
    for (float depth : {0.3f, 5.0f, 20.0f, 45.0f})
      for (float u = 0; u <= 1.0f; u += 0.125f)
        for (float v = 0; v <= 1.0f; v += 0.125f) {
          glm::vec3 p = camera.screenToWorldPoint({u * 720, v * 1280, depth});
          if (p.y >= floorY) each(p);
        }
  }
  // The larger side of a texel: an orthographic row's length is 2 / the map's side in metres.
  static float texelMetres(const glm::mat4& m) {
    float rx = glm::length(glm::vec3(m[0][0], m[1][0], m[2][0])), ry = glm::length(glm::vec3(m[0][1], m[1][1], m[2][1]));
    return 2.0f / (std::min(rx, ry) * kMap);
  }

  testing_support::TestWorld world;
  Camera& camera = world.engine.createObject("Camera").addComponent<Camera>();
  glm::vec3 sun = glm::normalize(glm::vec3(0.5f, -0.64f, 0.6f));
};

TEST_F(ShadowFitTest, CoversWhatCanReceiveAShadowAndCutsTheRestBelowTheFloor) {
  const float noFloor = -std::numeric_limits<float>::infinity();
  for (float floorY : {noFloor, 0.0f, 4.0f}) {
    glm::mat4 m = fit(floorY);
    forSlicePoints(floorY, [&](glm::vec3 p) {
      glm::vec4 c = m * glm::vec4(p, 1.0f);
      EXPECT_LE(std::abs(c.x), 1.0f) << floorY;
      EXPECT_LE(std::abs(c.y), 1.0f) << floorY;
      EXPECT_LE(std::abs(c.z), 1.0f) << floorY;
      // A caster a few metres towards the sun still lands in the map.
      EXPECT_GE((m * glm::vec4(p - sun * 10.0f, 1.0f)).z, -1.0f) << floorY;
    });
  }
  // Looking down, most of the slice lies underground: cutting it there makes texels finer.
  EXPECT_LT(texelMetres(fit(0.0f)), 0.8f * texelMetres(fit(noFloor)));
}

TEST_F(ShadowFitTest, KeepsItsTexelGridWhileTheCameraMoves) {
  glm::mat4 a = fit(0.0f);
  glm::vec3 probe(3.1f, 0.0f, 7.3f);
  glm::vec4 pa = a * glm::vec4(probe, 1.0f);
  for (glm::vec3 move : {glm::vec3(0.37f, 0, 0), glm::vec3(-5.2f, 0, 11.9f), glm::vec3(20.5f, 0, -2.05f)}) {
    camera.transform().setPosition(glm::vec3(0, 13, -25) + move);
    glm::mat4 b = fit(0.0f);
    EXPECT_NEAR(texelMetres(b), texelMetres(a), 1e-6f);
    // The same world point moves by whole texels in the map, so edges do not crawl.
    glm::vec4 pb = b * glm::vec4(probe, 1.0f);
    for (int axis = 0; axis < 2; ++axis) {
      float texels = (pb[axis] - pa[axis]) * 0.5f * kMap;
      EXPECT_NEAR(texels, std::round(texels), 0.02f) << axis;
    }
  }
}

// Given the last volume, the fit keeps its window and depth range while they still hold the view,
// and moves them only by whole texels and whole depth steps.
TEST_F(ShadowFitTest, GivenTheLastVolumeItHoldsStillWhileTheCameraGlides) {
  const ShadowVolume none;
  ShadowVolume last = fitShadowVolume(camera, sun, 45.0f, kMap, 0.0f, &none);
  int moved = 0, frames = 0;
  for (glm::vec3 step : {glm::vec3(0.04f, 0, 0.03f), glm::vec3(-0.05f, 0, 0), glm::vec3(0, 0, -0.06f)})
    for (int i = 0; i < 60; ++i, ++frames) {
      camera.transform().setPosition(camera.transform().position() + step);
      ShadowVolume v = fitShadowVolume(camera, sun, 45.0f, kMap, 0.0f, &last);
      ASSERT_TRUE(v.shiftOf(last) || v.depth != last.depth) << "the window's size stays while the camera glides";
      EXPECT_EQ(std::fmod(v.depth.x, 4.0f), 0.0f);
      EXPECT_EQ(std::fmod(v.depth.y, 4.0f), 0.0f);
      if (v.viewProj != last.viewProj) ++moved;
      forSlicePoints(0.0f, [&](glm::vec3 p) {
        glm::vec4 c = v.viewProj * glm::vec4(p, 1.0f);
        ASSERT_LT(std::max(std::abs(c.x), std::abs(c.y)), 1.0f) << "frame " << frames;
        ASSERT_LE(std::abs(c.z), 1.0f) << "frame " << frames;
      });
      last = v;
    }
  EXPECT_LT(moved, frames / 3);
}

}  // namespace
}  // namespace engine
