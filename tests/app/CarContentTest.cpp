// The shipped cars, their effects and their sounds, read by the real loader: the make-up the
// traffic code relies on, pieces that start where they belong, effects that end in time and clips
// that are shaped like a crunch and a blast without clipping.
#include <algorithm>
#include <filesystem>
#include <set>
#include <unordered_set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipMeasure.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "player/TriggerScript.h"
#include "tests/support/GameWorld.h"
#include "traffic/BrokenPartScript.h"
#include "traffic/CarController.h"

namespace {

using engine::SceneObject;

std::vector<std::string> carTemplates() {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(app::defaultAssetsDir() + "/resources/Cars"))
    if (e.path().extension() == ".json") out.push_back("Cars/" + e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

struct Box {
  glm::vec3 min{1e9f}, max{-1e9f};
  void add(glm::vec3 p) { min = glm::min(min, p), max = glm::max(max, p); }
};

// Bounds of a renderer's mesh in the car's space (the car stands at the origin).
Box boundsOf(const engine::MeshRenderer& r) {
  Box box;
  const engine::Bounds& b = r.mesh->bounds();
  for (int c = 0; c < 8; ++c)
    box.add(r.transform().transformPoint({c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y, c & 4 ? b.max.z : b.min.z}));
  return box;
}

// Points of the intact car, to tell whether a piece starts on it: cells of 3 cm.
class PointCloud {
 public:
  void add(const engine::MeshRenderer& r) {
    for (const auto& v : r.mesh->vertices()) cells_.insert(key(cell(r.transform().transformPoint(v.position))));
  }
  bool near(glm::vec3 p) const {
    glm::ivec3 c = cell(p);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz)
          if (cells_.count(key(c + glm::ivec3(dx, dy, dz)))) return true;
    return false;
  }
  // Share of a renderer's vertices that lie on the cloud.
  float shareOn(const engine::MeshRenderer& r) const {
    const auto& vs = r.mesh->vertices();
    size_t on = 0;
    for (const auto& v : vs) on += near(r.transform().transformPoint(v.position));
    return vs.empty() ? 0.0f : static_cast<float>(on) / static_cast<float>(vs.size());
  }

 private:
  static glm::ivec3 cell(glm::vec3 p) { return glm::ivec3(glm::floor(p / 0.03f)); }
  static std::int64_t key(glm::ivec3 c) {
    return (static_cast<std::int64_t>(c.x + 100000) << 40) ^ (static_cast<std::int64_t>(c.y + 100000) << 20) ^ (c.z + 100000);
  }
  std::unordered_set<std::int64_t> cells_;
};

// World height of the lowest face of a box collider on an unturned object.
float bottomOf(const engine::BoxCollider& c) {
  return c.transform().transformPoint(c.center()).y - c.size().y * 0.5f * c.transform().lossyScale().y;
}

class CarContent : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::GameWorld::useGameAssets(); }
  testing_support::GameWorld world;
};

TEST_F(CarContent, EveryCarHasTheMakeUpTheTrafficReliesOn) {
  const auto paths = carTemplates();
  EXPECT_GE(paths.size(), 5u);
  const int carLayer = engine::Layers::fromName("Car"), pieceLayer = engine::Layers::fromName("Piece");
  ASSERT_GE(carLayer, 0);
  ASSERT_GE(pieceLayer, 0);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    engine::TemplateRef t = engine::Resources::global().loadTemplate(path);
    ASSERT_TRUE(t && t->root());
    SceneObject* car = world.engine.instantiate(*t);
    auto* cc = car->getComponent<traffic::CarController>();
    auto* rb = car->getComponent<engine::RigidBody>();
    ASSERT_TRUE(cc && rb);
    EXPECT_EQ(car->layer(), carLayer);
    // Driven by moving its transform: kinematic, no gravity, and the mass the crash forces are tuned for.
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FALSE(rb->useGravity());
    EXPECT_NEAR(rb->mass(), 1.0f, 0.5f);
    EXPECT_GE(cc->speed, 12);
    EXPECT_LE(cc->speed, 30);
    ASSERT_TRUE(cc->forwardForcePoint && cc->backwardForcePoint && cc->fullMesh && cc->brokenMesh && cc->wheelParent &&
                cc->crashParticlePoint && cc->breakParticlePoint && cc->carTrigger && cc->carCollider);
    EXPECT_GT(cc->forwardForcePoint->position().z, 0.5f);
    EXPECT_LT(cc->backwardForcePoint->position().z, -0.5f);

    // The dent: blend shape 0 sinks the top of the body (the bonnet and the roof, seen from above).
    auto* body = cc->fullMesh->getComponent<engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(body && body->mesh);
    ASSERT_GE(body->mesh->blendShapeCount(), 1);
    const Box whole = boundsOf(*body);
    const auto& offsets = body->mesh->blendShapes().front().positionOffsets;
    float roofSink = 0, frontSink = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
      glm::vec3 p = body->mesh->vertices()[i].position;
      if (p.y > whole.max.y - 0.3f) roofSink = std::min(roofSink, offsets[i].y);
      if (p.z > whole.max.z * 0.4f && p.y > 0.9f) frontSink = std::min(frontSink, offsets[i].y);
    }
    EXPECT_LT(roofSink, -0.2f);
    EXPECT_LT(frontSink, -0.2f);

    // Wheels: the two front ones first, unturned, for the game to spin and steer.
    const auto& wheels = cc->wheelParent->transform().children();
    ASSERT_GE(wheels.size(), 4u);
    for (size_t i = 0; i < wheels.size(); ++i) {
      EXPECT_TRUE(wheels[i]->object().getComponent<engine::MeshRenderer>()) << i;
      EXPECT_NEAR(std::abs(glm::dot(wheels[i]->localRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f) << i;
      if (i >= 2) {
        EXPECT_GT(std::min(wheels[0]->position().z, wheels[1]->position().z), wheels[i]->position().z) << i;
      }
    }
    EXPECT_LT(wheels[0]->position().x * wheels[1]->position().x, 0);
    PointCloud intact;
    intact.add(*body);
    for (engine::Transform* w : wheels) intact.add(*w->object().getComponent<engine::MeshRenderer>());

    // Pieces: hidden until the break, each a loose body on the piece layer that starts where it
    // sits on the intact car.
    EXPECT_FALSE(cc->brokenMesh->activeSelf());
    const auto& pieces = cc->brokenMesh->transform().children();
    EXPECT_GE(pieces.size(), 6u);
    EXPECT_LE(pieces.size(), 12u);
    for (engine::Transform* p : pieces) {
      SceneObject& piece = p->object();
      SCOPED_TRACE(piece.name());
      auto* prb = piece.getComponent<engine::RigidBody>();
      auto* col = piece.getComponent<engine::Collider>();
      auto* mr = piece.getComponent<engine::MeshRenderer>();
      ASSERT_TRUE(prb && col && mr && mr->mesh);
      EXPECT_TRUE(piece.getComponent<traffic::BrokenPartScript>());
      EXPECT_FALSE(prb->isKinematic());
      EXPECT_LT(prb->mass(), 1.0f);
      EXPECT_FALSE(col->isTrigger());
      EXPECT_EQ(piece.layer(), pieceLayer);
      EXPECT_GT(intact.shareOn(*mr), 0.8f);
    }

    // Contacts: a trigger volume clear of the road and a solid collider, on objects of their own, tagged "Car".
    auto* trigger = dynamic_cast<engine::BoxCollider*>(cc->carTrigger);
    auto* solid = dynamic_cast<engine::BoxCollider*>(cc->carCollider);
    ASSERT_TRUE(trigger && solid);
    EXPECT_NE(&trigger->object(), &solid->object());
    EXPECT_NE(&trigger->object(), car);
    EXPECT_TRUE(trigger->isTrigger());
    EXPECT_FALSE(solid->isTrigger());
    EXPECT_TRUE(trigger->compareTag("Car"));
    EXPECT_TRUE(solid->compareTag("Car"));
    EXPECT_GT(bottomOf(*trigger), 0.2f);
    auto* dispatcher = trigger->object().getComponent<player::TriggerScript>();
    ASSERT_TRUE(dispatcher);
    EXPECT_EQ(dispatcher->triggerType, player::TriggerType::car);
    EXPECT_EQ(dispatcher->parentCar(), cc);
  }
}

TEST_F(CarContent, EffectsPlayTheirChildrenAndEndWithinASecondAndAHalf) {
  for (const char* path : {"Effects/Car Crash", "Effects/Car Break", "Effects/Car Hit Player"}) {
    SCOPED_TRACE(path);
    engine::TemplateRef t = engine::Resources::global().loadTemplate(path);
    ASSERT_TRUE(t && t->root());
    SceneObject* fx = world.engine.instantiate(*t, glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0));
    auto* root = fx->getComponent<engine::ParticleSystem>();
    ASSERT_TRUE(root);
    std::vector<engine::ParticleSystem*> systems;
    fx->getComponentsInChildren(systems);
    EXPECT_GE(systems.size(), 3u);
    for (auto* s : systems) {
      EXPECT_EQ(s->simulationSpace, engine::ParticleSpace::World);
      EXPECT_FALSE(s->looping);
    }
    auto alive = [&] {
      int n = 0;
      for (auto* s : systems) n += s->particleCount();
      return n;
    };
    root->play(true);
    world.runSeconds(0.1);
    EXPECT_GT(alive(), 20);
    world.runSeconds(1.4);
    EXPECT_EQ(alive(), 0);
  }
}

TEST_F(CarContent, CrashesAreShortCrunchesAndExplosionsLowBlastsNoneClipping) {
  struct Kind {
    const char* name;
    float minSeconds, maxSeconds;  // length
    float maxAttack;               // to the loudest moment
    float minFall20, maxFall20;    // to 20 dB below it
    float minLow, maxLow;          // share of energy below 150 Hz
  };
  const Kind kinds[] = {{"Sounds/Car Crash ", 0.3f, 1.0f, 0.03f, 0.1f, 0.4f, 0.0f, 0.45f},
                        {"Sounds/Gas Explosion ", 1.0f, 2.6f, 0.1f, 0.5f, 1.5f, 0.4f, 1.0f}};
  for (const Kind& k : kinds) {
    std::set<int> lengths;
    for (int v = 1; v <= 3; ++v) {
      std::string path = k.name + std::to_string(v);
      SCOPED_TRACE(path);
      auto* clip = engine::Resources::global().load<engine::AudioClip>(path);
      ASSERT_TRUE(clip && clip->ensureSamples());
      engine::ClipMeasures m = engine::measureClip(clip->samples(), clip->sampleRate(), clip->channels());
      // Loud enough to read, with room for a pile-up of them.
      EXPECT_EQ(m.clippedSamples, 0);
      EXPECT_LT(m.peakDb, -4);
      EXPECT_GT(m.peakDb, -12);
      EXPECT_GE(clip->lengthSeconds(), k.minSeconds);
      EXPECT_LE(clip->lengthSeconds(), k.maxSeconds);
      EXPECT_LE(m.attackSeconds, k.maxAttack);
      EXPECT_GE(m.fall20Seconds, k.minFall20);
      EXPECT_LE(m.fall20Seconds, k.maxFall20);
      EXPECT_GE(m.lowShare, k.minLow);
      EXPECT_LE(m.lowShare, k.maxLow);
      lengths.insert(static_cast<int>(clip->lengthSeconds() * 100));
    }
    EXPECT_EQ(lengths.size(), 3u) << k.name << ": the variants differ";
  }
}

}  // namespace
