// Where a hit throws the character in the shipped levels. The arc follows no test against the scene
// and ends at twice the character's distance from the car, mirrored, 5 m further from the line
// x = 0; so every level must keep walkable ground there: the top of a ground collider, clear of
// buildings and every other solid collider (ground lower down, as under water, does not count). Checked for every lane of every level, with the car
// anywhere on its path and the character anywhere it can touch the widest car template.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "tests/support/GameWorld.h"
#include "traffic/CarController.h"
#include "traffic/RoadManager.h"
#include "traffic/RoadScript.h"

namespace player {
namespace {

struct Area {
  float x0, x1, z0, z1, top;
  bool contains(glm::vec2 p, float margin) const {
    return p.x > x0 + margin && p.x < x1 - margin && p.y > z0 + margin && p.y < z1 - margin;
  }
  bool touches(glm::vec2 p, float radius) const {
    float dx = std::max({x0 - p.x, 0.0f, p.x - x1}), dz = std::max({z0 - p.y, 0.0f, p.y - z1});
    return dx * dx + dz * dz < radius * radius;
  }
};

Area areaOf(const engine::BoxCollider& box) {
  Area a{1e9f, -1e9f, 1e9f, -1e9f, -1e9f};
  glm::vec3 h = box.size() * 0.5f;
  for (int i = 0; i < 8; ++i) {
    glm::vec3 c = box.transform().transformPoint(
        box.center() + glm::vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    a = {std::min(a.x0, c.x), std::max(a.x1, c.x), std::min(a.z0, c.z), std::max(a.z1, c.z), std::max(a.top, c.y)};
  }
  return a;
}

// The knock-back's end point, as the character's hit computes it.
glm::vec2 landing(glm::vec2 p, glm::vec2 hit) {
  float a = p.x + 2 * (p.x - hit.x);
  return {a < 0 ? a - 5 : a + 5, p.y + 2 * (p.y - hit.y)};
}

struct Reach {
  float along = 0, across = 0;  // how far from a car's volume centre the character's centre can touch it
};

// The widest and longest car volume of the level's car templates, grown by the character's radius.
Reach reachOf(const traffic::RoadManager& manager, float radius) {
  Reach r;
  for (const engine::TemplateRef& car : manager.carPrefabs) {
    auto* controller = car->root()->getComponent<traffic::CarController>();
    if (auto* box = controller ? dynamic_cast<engine::BoxCollider*>(controller->carTrigger) : nullptr) {
      r.across = std::max(r.across, box->size().x * 0.5f + radius);
      r.along = std::max(r.along, box->size().z * 0.5f + radius);
    }
  }
  return r;
}

TEST(LevelLanding, EveryKnockBackEndsOnOpenGround) {
  testing_support::GameWorld world;
  world.useGameAssets();
  engine::TemplateRef character = engine::Resources::global().loadTemplate("Player/Character");
  ASSERT_TRUE(character);
  auto* capsule = character->root()->getComponent<engine::CapsuleCollider>();
  ASSERT_TRUE(capsule);
  const float radius = capsule->radius();
  const int groundLayer = engine::Layers::fromName("Ground");
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("Level " + std::to_string(n));
    engine::SceneObject* root = world.instantiateLevel(n);
    ASSERT_TRUE(root);
    auto* manager = root->getComponentInChildren<traffic::RoadManager>();
    ASSERT_TRUE(manager);
    const Reach reach = reachOf(*manager, radius);
    ASSERT_GT(reach.along, radius);

    std::vector<Area> ground, solid;
    std::vector<engine::BoxCollider*> boxes;
    root->getComponentsInChildren(boxes);
    for (engine::BoxCollider* b : boxes) {
      if (b->isTrigger() || !b->object().activeInHierarchy()) continue;
      Area a = areaOf(*b);
      if (b->object().layer() != groundLayer) solid.push_back(a);
      else if (std::abs(a.top) < 0.05f) ground.push_back(a);  // lower ground (a sea floor) is not walked on
    }
    ASSERT_FALSE(ground.empty()) << "the level brings its ground";
    auto open = [&](glm::vec2 p) {
      bool onGround = std::any_of(ground.begin(), ground.end(), [&](const Area& g) { return g.contains(p, radius); });
      return onGround && std::none_of(solid.begin(), solid.end(), [&](const Area& s) { return s.touches(p, radius); });
    };

    int bad = 0;
    for (const traffic::RoadManager::Road& road : manager->roads) {
      for (const traffic::RoadScript::Lane& lane : road.roadScript->lanes) {
        for (size_t i = 1; i < lane.carPath.size(); ++i) {
          glm::vec3 a3 = lane.carPath[i - 1]->position(), b3 = lane.carPath[i]->position();
          glm::vec2 a{a3.x, a3.z}, b{b3.x, b3.z};
          glm::vec2 forward = glm::normalize(b - a), side{-forward.y, forward.x};
          const int steps = static_cast<int>(glm::length(b - a));
          for (int s = 0; s <= steps; ++s) {
            glm::vec2 car = glm::mix(a, b, static_cast<float>(s) / static_cast<float>(steps));
            for (int u = -3; u <= 3; ++u)
              for (int v = -2; v <= 2; ++v) {
                glm::vec2 at = car + forward * (reach.along * static_cast<float>(u) / 3.0f) +
                               side * (reach.across * static_cast<float>(v) / 2.0f);
                if (!open(at)) continue;  // the character cannot stand there to be hit
                glm::vec2 end = landing(at, car);
                if (!open(end) && ++bad <= 3)
                  ADD_FAILURE() << "hit at (" << at.x << ", " << at.y << ") by a car at (" << car.x << ", " << car.y
                                << ") on " << road.roadScript->object().name() << " lands at (" << end.x << ", "
                                << end.y << ")";
              }
          }
        }
      }
    }
    EXPECT_EQ(bad, 0);
    world.engine.destroy(*root);
    world.runFrame();
  }
}

}  // namespace
}  // namespace player
