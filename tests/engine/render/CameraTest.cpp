/*
 * Checks how a camera maps between world and screen, which planes bound its view, and which camera
 * counts as the main one. Expected values are worked out by hand from the field of view and
 * aspect, or taken from a second camera that was just created. Most tests share a fixture whose
 * world supplies the screen size the camera reads, so a test may change the screen or the pose and
 * ask again at once. Plane ray casts are checked here too, without a world.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Each test gets its own fixture, so changes to the screen or camera don't reach the next one. The
// world must stay declared before the camera, because members are initialised in that order and
// the camera is created inside the world.
class CameraTest : public testing::Test {
 protected:
  testing_support::TestWorld world;
  Camera& camera = world.engine.createObject("Camera").addComponent<Camera>();
};

// A camera at the origin looking along +z, 720 × 1280, 60° vertical: the view's edges at depth d
// lie at x = ±d·tan30°·(720/1280) and y = ±d·tan30°.
TEST_F(CameraTest, ProjectsKnownPointsToPixels) {
  const float t = std::tan(glm::radians(30.0f));
  const float a = 720.0f / 1280.0f;
  struct Case {
    glm::vec3 world;
    glm::vec3 screen;
  } cases[] = {
      {{0, 0, 10}, {360, 640, 10}},
      {{0, 10 * t, 10}, {360, 1280, 10}},
      {{0, -10 * t, 10}, {360, 0, 10}},
      {{10 * t * a, 0, 10}, {720, 640, 10}},
      {{-5 * t * a, 2.5f * t, 5}, {0, 960, 5}},
      {{0, 0, -4}, {360, 640, -4}},  // behind: depth negative
  };
  // Screen y grows upwards and z is the depth in world units. In the fifth case the left edge at
  // depth 5 is x = -5·t·a, so pixel 0, and 2.5·t is half way from the centre to the top edge, so
  // 640 + 320 = 960.
  for (const Case& c : cases) {
    glm::vec3 s = camera.worldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 0.05f) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(s.y, c.screen.y, 0.05f) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
  }
}

TEST_F(CameraTest, FollowsItsPoseAndTheScreen) {
  // Looking down from 10 m: the point below is the centre; +x world is to the right.
  camera.transform().setPosition({3, 10, 0});
  // Pitching by 90° turns the camera's forward axis to world down and its up axis to world +z,
  // which is why a step along +z below raises the screen y.
  camera.transform().setRotation(eulerRotation({90, 0, 0}));
  glm::vec3 s = camera.worldToScreenPoint({3, 0, 0});
  EXPECT_NEAR(s.x, 360, 0.05f);
  EXPECT_NEAR(s.y, 640, 0.05f);
  EXPECT_NEAR(s.z, 10, 1e-4f);
  EXPECT_GT(camera.worldToScreenPoint({4, 0, 0}).x, 360);
  EXPECT_GT(camera.worldToScreenPoint({3, 0, 1}).y, 640);  // world forward is screen up

  // The camera isn't told of the new size; it has to read the screen again. 1000 / 500 gives the
  // aspect 2, and the centre moves to x = 500.
  world.engine.screen().width = 1000;
  world.engine.screen().height = 500;
  EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
  EXPECT_NEAR(camera.worldToScreenPoint({3, 0, 0}).x, 500, 0.05f);
  // A pixel size set on the camera wins over the screen, which is still 1000 × 500 here.
  camera.setPixelSize(100, 100);
  EXPECT_FLOAT_EQ(camera.aspect(), 1.0f);
}

TEST_F(CameraTest, ScreenRayPassesThroughTheProjectedPoint) {
  camera.transform().setPosition({1, 8, -12});
  camera.transform().setRotation(eulerRotation({35, 20, 0}));
  camera.fieldOfView = 48;
  const glm::vec3 points[] = {{0, 0, 0}, {4, 1, 3}, {-6, 0, 10}};
  for (glm::vec3 p : points) {
    glm::vec3 s = camera.worldToScreenPoint(p);
    Ray ray = camera.screenPointToRay({s.x, s.y});
    glm::vec3 toPoint = p - ray.origin;
    // The length of the cross product of two unit vectors is the sine of the angle between them,
    // so this bounds how far the ray misses the point. It is zero for opposite directions as well,
    // hence the dot product check after it.
    EXPECT_LT(glm::length(glm::cross(ray.direction, glm::normalize(toPoint))), 1e-4f);
    EXPECT_GT(glm::dot(ray.direction, toPoint), 0);
    // The way back needs s.z: the pixel alone fixes only a ray, and the depth picks the point on
    // it.
    EXPECT_NEAR(glm::length(camera.screenToWorldPoint(s) - p), 0, 1e-3f);
  }
}

TEST_F(CameraTest, FrustumPlanesComeLeftRightBottomTopNearFarWithNormalsInwards) {
  camera.nearClip = 0.5f;
  camera.farClip = 100;
  FrustumPlanes planes = camera.frustumPlanes();
  const float t = std::tan(glm::radians(30.0f)), a = 720.0f / 1280.0f;
  // One point just outside each plane, in the planes' order, at depth 10.
  const glm::vec3 outside[6] = {{-10 * t * a - 0.1f, 0, 10}, {10 * t * a + 0.1f, 0, 10}, {0, -10 * t - 0.1f, 10},
                                {0, 10 * t + 0.1f, 10},       {0, 0, 0.4f},              {0, 0, 100.5f}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(planes[i].isOnPositiveSide({0, 0, 10})) << "plane " << i;
    EXPECT_LT(planes[i].signedDistance(outside[i]), 0) << "plane " << i;
    // Each outside point breaks exactly one plane and satisfies the other five, so two planes that
    // changed places would fail. This is what pins the order of the array.
    for (int j = 0; j < 6; ++j) {
      if (j != i) {
        EXPECT_GT(planes[j].signedDistance(outside[i]), 0) << "point " << i << " plane " << j;
      }
    }
    // With a unit normal, signedDistance is a length in world units, as the checks against the
    // clip distances below need.
    EXPECT_NEAR(glm::length(planes[i].normal), 1, 1e-5f);
  }
  EXPECT_NEAR(planes[4].signedDistance({0, 0, 0.5f}), 0, 1e-3f);
  EXPECT_NEAR(planes[5].signedDistance({0, 0, 100}), 0, 1e-2f);
  // The left plane's normal leans right, the top plane's down.
  EXPECT_GT(planes[0].normal.x, 0);
  EXPECT_LT(planes[3].normal.y, 0);
}

TEST_F(CameraTest, VerticalFieldOfViewSetsTheVisibleHeight) {
  // The top edge at depth d sits at d·tan(fov/2), whatever the fov.
  for (float fov : {30.0f, 60.0f, 70.3f, 100.0f}) {
    camera.fieldOfView = fov;
    // Half the field of view lies above the axis: at 60° and depth 7 the top edge is at 7 · tan
    // 30° ≈ 4.04.
    float y = 7.0f * std::tan(glm::radians(fov * 0.5f));
    EXPECT_NEAR(camera.worldToScreenPoint({0, y, 7}).y, 1280, 0.1f) << fov;
    FrustumPlanes planes = camera.frustumPlanes();
    EXPECT_NEAR(planes[static_cast<int>(FrustumPlane::Top)].signedDistance({0, y, 7}), 0, 1e-3f) << fov;
  }
}

// The matrices are kept between calls; each input, changed after a call, must show in the next one
// exactly as in a camera that never kept anything.
TEST_F(CameraTest, KeptMatricesFollowEachInput) {
  Transform& parent = world.engine.createObject("Rig").transform();
  camera.transform().setParent(&parent, false);
  camera.transform().setLocalPosition({0, 2, -5});
  camera.transform().setLocalRotation(eulerRotation({20, 10, 0}));
  struct Case {
    const char* input;
    std::function<void()> change;
  } cases[] = {
      {"position", [&] { camera.transform().setLocalPosition({1, 2, -5}); }},
      {"rotation", [&] { camera.transform().setLocalRotation(eulerRotation({25, 10, 0})); }},
      {"parent's pose", [&] { parent.setPosition({0, 0, 3}); }},
      {"parent", [&] { camera.transform().setParent(nullptr, false); }},
      {"same pose written again", [&] { camera.transform().setLocalPosition(camera.transform().localPosition()); }},
      {"field of view", [&] { camera.fieldOfView = 45; }},
      {"near clip", [&] { camera.nearClip = 1; }},
      {"far clip", [&] { camera.farClip = 50; }},
      {"set aspect", [&] { camera.setAspect(2); }},
      {"screen size", [&] {
         // The aspect set two lines up would otherwise override the screen's, and the new width
         // would change nothing.
         camera.resetAspect();
         world.engine.screen().width = 1000;
       }},
      {"pixel size", [&] { camera.setPixelSize(300, 900); }},
  };
  // The changes add up, since each case starts from the state the last one left. The
  // viewProjection call before each change fills the kept matrices, so one that wrongly outlives
  // the change is caught.
  for (const Case& c : cases) {
    (void)camera.viewProjection();
    c.change();
    Camera& fresh = world.engine.createObject("Fresh").addComponent<Camera>();
    // The new camera has no parent and takes the world pose, so the matrices may depend only on
    // where the camera ends up, not on how its hierarchy got it there.
    fresh.transform().setPosition(camera.transform().position());
    fresh.transform().setRotation(camera.transform().rotation());
    fresh.fieldOfView = camera.fieldOfView;
    fresh.nearClip = camera.nearClip;
    fresh.farClip = camera.farClip;
    fresh.setAspect(camera.aspect());
    EXPECT_EQ(camera.viewMatrix(), fresh.viewMatrix()) << c.input;
    EXPECT_EQ(camera.projectionMatrix(), fresh.projectionMatrix()) << c.input;
    EXPECT_EQ(camera.viewProjection(), fresh.viewProjection()) << c.input;
    EXPECT_EQ(camera.worldToScreenPoint({1, 0, 4}).z, fresh.worldToScreenPoint({1, 0, 4}).z) << c.input;
  }
}

TEST(PlaneTest, RaycastGivesTheDistanceAheadOnly) {
  // The wall is the plane x = 5, facing back towards the origin. The diagonal ray meets it at (5,
  // 5, 0), so its distance is 5·√2: enter is measured in world units, not in multiples of the (1,
  // 1, 0) passed in.
  Plane wall = Plane::fromNormalAndPoint({-1, 0, 0}, {5, 0, 0});
  struct Case {
    Ray ray;
    bool hits;
    float enter;
  } cases[] = {
      {Ray({0, 0, 0}, {1, 0, 0}), true, 5},
      {Ray({0, 0, 0}, {1, 1, 0}), true, 5 * std::sqrt(2.0f)},
      {Ray({0, 0, 0}, {-1, 0, 0}), false, -5},  // behind
      {Ray({0, 0, 0}, {0, 0, 1}), false, 0},    // parallel
      {Ray({9, 0, 0}, {1, 0, 0}), false, -4},
  };
  for (const Case& c : cases) {
    // A value no case expects: raycast must write enter on a miss too, as 0 for a parallel ray and
    // as a negative distance for a plane behind.
    float enter = 123;
    EXPECT_EQ(wall.raycast(c.ray, enter), c.hits);
    EXPECT_NEAR(enter, c.enter, 1e-4f);
  }
}

// The steps build on each other. The tagged camera wins though it was created second; a disabled
// component and an inactive object are both passed over, until null is left; and a reactivated
// camera is found again.
TEST(CameraMain, PrefersTheTaggedCameraAndSkipsDisabledOnes) {
  testing_support::TestWorld world;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = world.engine.createObject("A").addComponent<Camera>();
  EXPECT_EQ(Camera::main(), &first);
  SceneObject& tagged = world.engine.createObject("B");
  tagged.setTag("MainCamera");
  Camera& main = tagged.addComponent<Camera>();
  EXPECT_EQ(Camera::main(), &main);
  main.setEnabled(false);
  EXPECT_EQ(Camera::main(), &first);
  first.object().setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  world.engine.destroyImmediate(tagged);
  first.object().setActive(true);
  EXPECT_EQ(Camera::main(), &first);
}

}  // namespace
}  // namespace engine
