// The carryable objects the shipped levels place: clear of every lane, so no car meets one the
// player has not moved, named apart, since the trace tells objects by name, and clear of the
// street's props, so none stands sunk in a flower bed or half inside a bush.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "player/ObjectScript.h"
#include "tests/support/GameWorld.h"
#include "traffic/RoadManager.h"
#include "traffic/RoadScript.h"

namespace player {
namespace {

// Half the widest car volume (the bus, 2.5 m) and a margin for a car correcting its line.
constexpr float kClearance = 1.5f;

struct Rect {
  float x0, x1, z0, z1;  // the trigger volume seen from above
  float distanceTo(glm::vec3 p) const {
    float dx = std::max({x0 - p.x, 0.0f, p.x - x1});
    float dz = std::max({z0 - p.z, 0.0f, p.z - z1});
    return std::sqrt(dx * dx + dz * dz);
  }
};

Rect footprint(const engine::BoxCollider& box) {
  Rect r{1e9f, -1e9f, 1e9f, -1e9f};
  glm::vec3 h = box.size() * 0.5f;
  for (int i = 0; i < 8; ++i) {
    glm::vec3 c = box.transform().transformPoint(
        box.center() + glm::vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    r = {std::min(r.x0, c.x), std::max(r.x1, c.x), std::min(r.z0, c.z), std::max(r.z1, c.z)};
  }
  return r;
}

// The closest a lane's path comes to the rectangle, sampled every 10 cm along its segments.
float closestApproach(const traffic::RoadScript::Lane& lane, const Rect& r) {
  float best = 1e9f;
  for (size_t i = 1; i < lane.carPath.size(); ++i) {
    glm::vec3 a = lane.carPath[i - 1]->position(), b = lane.carPath[i]->position();
    int steps = std::max(1, static_cast<int>(glm::length(b - a) / 0.1f));
    for (int s = 0; s <= steps; ++s)
      best = std::min(best, r.distanceTo(glm::mix(a, b, static_cast<float>(s) / static_cast<float>(steps))));
  }
  return best;
}

TEST(LevelObjects, EveryLevelPlacesObjectsClearOfTheLanesWithNamesOfTheirOwn) {
  testing_support::GameWorld world;
  world.useGameAssets();
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("Level " + std::to_string(n));
    engine::SceneObject* root = world.instantiateLevel(n);
    ASSERT_TRUE(root);
    auto* roads = root->getComponentInChildren<traffic::RoadManager>();
    ASSERT_TRUE(roads);
    std::vector<ObjectScript*> objects;
    root->getComponentsInChildren(objects);
    EXPECT_FALSE(objects.empty());
    std::set<std::string> names;
    for (ObjectScript* o : objects) {
      SCOPED_TRACE(o->object().name());
      EXPECT_TRUE(names.insert(o->object().name()).second) << "a second object of this name";
      auto* box = dynamic_cast<engine::BoxCollider*>(o->objTrigger);
      ASSERT_TRUE(box);
      Rect area = footprint(*box);
      for (const traffic::RoadManager::Road& road : roads->roads) {
        ASSERT_TRUE(road.roadScript);
        for (const traffic::RoadScript::Lane& lane : road.roadScript->lanes)
          EXPECT_GT(closestApproach(lane, area), kClearance) << "on the road of " << road.roadScript->object().name();
      }
    }
    world.engine.destroy(*root);
    world.runFrame();
  }
}

// The world box of everything a renderer below `root` draws, one box a renderer.
struct Box {
  glm::vec3 min, max;
  bool overlaps(const Box& o, float margin) const {
    for (int i = 0; i < 3; ++i)
      if (min[i] + margin > o.max[i] || o.min[i] + margin > max[i]) return false;
    return true;
  }
};

std::vector<Box> drawnBoxes(engine::SceneObject& root) {
  std::vector<engine::MeshRenderer*> renderers;
  root.getComponentsInChildren(renderers);
  std::vector<Box> out;
  for (engine::MeshRenderer* r : renderers) {
    if (!r->mesh || !r->object().activeInHierarchy()) continue;
    const engine::Bounds& b = r->mesh->bounds();
    Box box{glm::vec3(1e9f), glm::vec3(-1e9f)};
    for (int i = 0; i < 8; ++i) {
      glm::vec3 corner{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
      glm::vec3 c = r->transform().transformPoint(corner);
      box = {glm::min(box.min, c), glm::max(box.max, c)};
    }
    out.push_back(box);
  }
  return out;
}

TEST(LevelObjects, EveryObjectStandsClearOfTheStreetsProps) {
  testing_support::GameWorld world;
  world.useGameAssets();
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("Level " + std::to_string(n));
    engine::SceneObject* root = world.instantiateLevel(n);
    ASSERT_TRUE(root);
    engine::Transform* street = root->transform().find("Street");
    ASSERT_TRUE(street) << "the level stands in a street";
    std::vector<Box> props;
    for (const Box& b : drawnBoxes(street->object()))
      if (b.max.y > 0.06f) props.push_back(b);  // ground, paving and sidewalks are walked on
    std::vector<ObjectScript*> objects;
    root->getComponentsInChildren(objects);
    for (ObjectScript* o : objects) {
      ASSERT_TRUE(o->fullMesh);
      for (const Box& mine : drawnBoxes(*o->fullMesh))
        for (const Box& prop : props)
          EXPECT_FALSE(mine.overlaps(prop, 0.02f))
              << o->object().name() << " meets a prop from (" << prop.min.x << ", " << prop.min.z << ") to ("
              << prop.max.x << ", " << prop.max.z << ")";
    }
    world.engine.destroy(*root);
    world.runFrame();
  }
}

}  // namespace
}  // namespace player
