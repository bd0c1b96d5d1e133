// Ray casts and sphere casts: layer masks, triggers, what is reported.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"

#include <random>

namespace physics_test {
namespace {

using engine::Layers;
using engine::RaycastHit;
using engine::SceneObject;

constexpr int kObstacles = 8;
constexpr int kGround = 9;

// Along +z from the origin: a trigger on the obstacle layer at z = 2, a wall on the obstacle
// layer at z = 5 and one on the ground layer at z = 10 (all 1 m thick).
class CastTest : public PhysicsTest {
 protected:
  void SetUp() override {
    near = &object("NearWall", {0, 0, 5});
    near->setLayer(kObstacles);
    box(*near, {4, 4, 1});
    far = &object("FarWall", {0, 0, 10});
    far->setLayer(kGround);
    box(*far, {4, 4, 1});
    volume = &object("Volume", {0, 0, 2});
    volume->setLayer(kObstacles);
    box(*volume, {4, 4, 1}, true);
  }
  SceneObject* near = nullptr;
  SceneObject* far = nullptr;
  SceneObject* volume = nullptr;
};

struct CastCase {
  const char* name;
  std::uint32_t mask;
  bool hitTriggers;
  const char* hit;  // null: nothing
  float rayDistance;
  friend void PrintTo(const CastCase& c, std::ostream* os) { *os << c.name; }
};

class CastMaskTest : public CastTest, public ::testing::WithParamInterface<CastCase> {};

TEST_P(CastMaskTest, RayAndSphereSeeOnlyTheMaskedLayers) {
  const CastCase& c = GetParam();
  RaycastHit ray, sphere;
  const bool rayHit = physics->raycast({0, 0, 0}, {0, 0, 3}, 50, c.mask, ray, c.hitTriggers);
  const bool sphereHit = physics->sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 50, c.mask, sphere, c.hitTriggers);
  ASSERT_EQ(rayHit, c.hit != nullptr);
  ASSERT_EQ(sphereHit, c.hit != nullptr);
  if (!c.hit) return;
  EXPECT_EQ(ray.collider->object().name(), c.hit);
  EXPECT_EQ(sphere.collider->object().name(), c.hit);
  EXPECT_NEAR(ray.distance, c.rayDistance, 1e-3f);
  EXPECT_NEAR(ray.point.z, c.rayDistance, 1e-3f);
  EXPECT_NEAR(ray.normal.z, -1.0f, 1e-4f);
  // The sphere's centre stops one radius short; the contact is on the face.
  EXPECT_NEAR(sphere.distance, c.rayDistance - 0.5f, 2e-2f);
  EXPECT_NEAR(sphere.point.z, c.rayDistance, 2e-2f);
  EXPECT_NEAR(sphere.normal.z, -1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, CastMaskTest,
    ::testing::Values(CastCase{"Everything", Layers::kAll, false, "NearWall", 4.5f},
                      CastCase{"GroundOnly", Layers::maskOf(kGround), false, "FarWall", 9.5f},
                      CastCase{"ObstaclesWithTriggers", Layers::maskOf(kObstacles), true, "Volume", 1.5f},
                      CastCase{"DefaultLayerOnly", Layers::maskOf(0), false, nullptr, 0},
                      CastCase{"NoLayers", 0u, false, nullptr, 0}),
    [](const ::testing::TestParamInfo<CastCase>& p) { return std::string(p.param.name); });

TEST_F(CastTest, LengthLimitsAndDegenerateCasts) {
  RaycastHit hit;
  hit.distance = -1;
  EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 1}, 4.4f, Layers::kAll, hit));
  EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 0}, 50, Layers::kAll, hit));
  EXPECT_FALSE(physics->sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 3.9f, Layers::kAll, hit));
  EXPECT_EQ(hit.distance, -1);  // untouched
  // Starting inside a collider: it is not reported, the next one is.
  EXPECT_TRUE(physics->raycast({0, 0, 5}, {0, 0, 1}, 50, Layers::kAll, hit));
  EXPECT_EQ(&hit.collider->object(), far);
  EXPECT_TRUE(physics->sphereCast({0, 0, 4.8f}, 0.5f, {0, 0, 1}, 50, Layers::kAll, hit));
  EXPECT_EQ(&hit.collider->object(), far);
}

TEST_F(CastTest, LayerIsReadFromTheObjectAtCastTime) {
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1}, 50, Layers::maskOf(kGround), hit));
  EXPECT_EQ(&hit.collider->object(), far);
  // Between two casts for the same layers, with no step: a layer change, a collider leaving.
  near->setLayer(kGround);
  ASSERT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1}, 50, Layers::maskOf(kGround), hit));
  EXPECT_EQ(&hit.collider->object(), near);
  near->getComponent<engine::Collider>()->setEnabled(false);
  ASSERT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1}, 50, Layers::maskOf(kGround), hit));
  EXPECT_EQ(&hit.collider->object(), far);
  near->getComponent<engine::Collider>()->setEnabled(true);
  // A layer nothing was on when the last cast looked.
  constexpr int kEmpty = 12;
  EXPECT_FALSE(physics->sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 50, Layers::maskOf(kEmpty), hit));
  far->setLayer(kEmpty);
  ASSERT_TRUE(physics->sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 50, Layers::maskOf(kEmpty), hit));
  EXPECT_EQ(&hit.collider->object(), far);
}

TEST_F(CastTest, MovedCollidersAreSeenAfterTheNextStep) {
  near->transform().setPosition({0, 0, 7});
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1}, 50, Layers::kAll, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  runSteps(1);
  ASSERT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1}, 50, Layers::kAll, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

TEST_F(CastTest, CollidersFollowMovesOfAnyAncestorAndOfTheirCentre) {
  // A wall two levels below a root that nothing else touches: the sync sees only what changed.
  SceneObject& root = object("Root", {0, 0, 0});
  SceneObject& arm = object("Arm", {0, 0, 0}, &root);
  SceneObject& wall = object("Wall", {0, 0, 0}, &arm);
  wall.setLayer(kGround);
  engine::BoxCollider& c = box(wall, {4, 4, 1});
  const std::uint32_t mask = 1u << kGround;
  auto distance = [&] {
    RaycastHit hit;
    return physics->raycast({0, 0, -10}, {0, 0, 1}, 50, mask, hit) ? hit.distance : -1.0f;
  };
  runSteps(2);
  EXPECT_NEAR(distance(), 9.5f, 1e-3f);

  root.transform().setLocalPosition({0, 0, 2});  // the root moves
  runSteps(1);
  EXPECT_NEAR(distance(), 11.5f, 1e-3f);
  c.setCenter({0, 0, 1});  // the collider moves within its object
  runSteps(1);
  EXPECT_NEAR(distance(), 12.5f, 1e-3f);
  SceneObject& other = object("Other", {0, 0, -5});
  arm.transform().setParent(&other.transform(), false);  // the middle changes parent
  runSteps(1);
  EXPECT_NEAR(distance(), 5.5f, 1e-3f);
  other.transform().setLocalEulerAngles({0, 180, 0});  // the new parent turns
  runSteps(1);
  EXPECT_NEAR(distance(), 3.5f, 1e-3f);
}

TEST_F(CastTest, CollidersFollowTheirObjectsScale) {
  // A wall three times as thick, and a car (one solid child) shrinking away at the end of a lane.
  near->transform().setLocalScale({1, 1, 3});
  SceneObject& car = object("Car", {20, 0, 0});
  body(car, true);
  box(object("Solid", {0, 0.8f, 0}, &car), {2, 1, 4});
  runSteps(1);
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1}, 50, Layers::kAll, hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  ASSERT_TRUE(physics->raycast({20, 10, 0}, {0, -1, 0}, 20, Layers::kAll, hit));
  EXPECT_NEAR(hit.point.y, 1.3f, 1e-3f);

  for (float s : {0.5f, 0.0f}) {
    car.transform().setLocalScale(glm::vec3(s));
    runSteps(1);
  }
  // Scaled to nothing it keeps a sliver where its centre was: casts and triggers stay sane.
  ASSERT_TRUE(physics->raycast({20, 10, 0}, {0, -1, 0}, 20, Layers::kAll, hit));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-2f);
  car.transform().setLocalScale({0.5f, 0.5f, 0.5f});
  runSteps(1);
  ASSERT_TRUE(physics->raycast({20, 10, 0}, {0, -1, 0}, 20, Layers::kAll, hit));
  EXPECT_NEAR(hit.point.y, 0.65f, 1e-3f);
}

TEST_F(CastTest, StaticMeshIsHitOnItsTriangles) {
  // A ramp under x in [10, 20]: a quad from y = 0 at z = 0 up to y = 5 at z = 10.
  SceneObject& ramp = object("Ramp", {15, 0, 0});
  auto& mesh = ramp.addComponent<engine::MeshCollider>();
  mesh.setMesh({{-5, 0, 0}, {5, 0, 0}, {5, 5, 10}, {-5, 5, 10}}, {0, 1, 2, 0, 2, 3});
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast({15, 10, 4}, {0, -1, 0}, 20, Layers::kAll, hit));
  EXPECT_EQ(hit.collider, &mesh);
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);

  engine::LogCapture log;
  mesh.setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "MeshCollider"));
  EXPECT_FALSE(mesh.isInWorld());
  EXPECT_FALSE(physics->raycast({15, 10, 4}, {0, -1, 0}, 20, Layers::kAll, hit));
}

// A ray whose layers few colliders are on tests them one by one instead of walking the broadphase:
// it must find what the walk finds. Here the same rays go out before and after far-off colliders on
// the same layer make them too many for that.
TEST_F(CastTest, RaysAgainstAFewCollidersFindWhatTheBroadphaseFinds) {
  auto ground = [&](const char* name, glm::vec3 at, glm::vec3 degrees) -> SceneObject& {
    SceneObject& o = object(name, at);
    o.setLayer(kGround);
    o.transform().setLocalEulerAngles(degrees);
    return o;
  };
  box(ground("Road", {0, -0.5f, 0}, {0, 0, 0}), {30, 1, 30});
  box(ground("Kerb", {4, 0.2f, -3}, {0, 30, 10}), {2, 0.6f, 8});
  ground("Ball", {-5, 1, 4}, {0, 0, 0}).addComponent<engine::SphereCollider>().setRadius(1.5f);
  auto& mesh = ground("Ramp", {0, 0, 9}, {0, 0, 0}).addComponent<engine::MeshCollider>();
  mesh.setMesh({{-4, 0, 0}, {4, 0, 0}, {4, 3, 4}, {-4, 3, 4}}, {0, 1, 2, 0, 2, 3});
  runSteps(1);
  std::mt19937 rng(3);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  struct Ray {
    glm::vec3 origin, direction;
    float length;
  };
  std::vector<Ray> rays;
  for (int i = 0; i < 300; ++i)
    rays.push_back({{uniform(-12, 12), uniform(-1, 6), uniform(-12, 14)},
                    {uniform(-1, 1), uniform(-1, 0.3f), uniform(-1, 1)},
                    uniform(0.5f, 12)});
  const std::uint32_t mask = Layers::maskOf(kGround);
  auto cast = [&] {
    std::vector<RaycastHit> hits;
    for (const Ray& r : rays) {
      RaycastHit hit;
      if (!physics->raycast(r.origin, r.direction, r.length, mask, hit)) hit.collider = nullptr;
      hits.push_back(hit);
    }
    return hits;
  };
  const std::vector<RaycastHit> few = cast();
  for (int i = 0; i < 8; ++i) box(ground("Far", {500.0f + 3.0f * static_cast<float>(i), 0, 500}, {0, 0, 0}), {1, 1, 1});
  runSteps(1);
  const std::vector<RaycastHit> walked = cast();
  int hits = 0;
  for (std::size_t i = 0; i < rays.size(); ++i) {
    ASSERT_EQ(few[i].collider, walked[i].collider) << "ray " << i;
    if (!few[i].collider) continue;
    ++hits;
    EXPECT_EQ(few[i].distance, walked[i].distance) << "ray " << i;
    EXPECT_EQ(few[i].normal, walked[i].normal) << "ray " << i;
  }
  EXPECT_GT(hits, 100);
  EXPECT_LT(hits, 290);
}

}  // namespace
}  // namespace physics_test
