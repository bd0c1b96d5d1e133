// The sixteen carryable objects and their break effects, as the real loader reads them: the make-up
// that carrying, breaking and the contact dispatch rely on.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "effects/ParticleManager.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "player/ObjectScript.h"
#include "player/TriggerScript.h"
#include "traffic/BrokenPartScript.h"

namespace player {
namespace {

using engine::SceneObject;
using Type = effects::ParticleManager::ParticleType;

// Loads the object templates, the break effects and the particle manager through the global
// Resources and checks how they are built, without running a game. One table drives the three
// tests: a row's name gives the template paths and the name of the effect the manager must hold,
// and its type is what the object's script and the manager's entry must carry. The fixture
// registers the types and sets the resource root before a test loads anything. The bounds helpers
// bring meshes and trigger volumes into one space, so that they can be compared.
struct Kind {
  const char* name;  // "Objects/<name>" and "Effects/Break <name>"
  Type type;
};

// One row per breakable kind, in the order of the enumeration.
constexpr Kind kKinds[] = {
    {"Avocado", Type::avocado},       {"Banana", Type::banana},
    {"Bench", Type::bench},           {"Barrel", Type::barrel},
    {"Pontoon", Type::pontoon},       {"Spike", Type::spike},
    {"Trash Bin", Type::trashbin},    {"Tree", Type::tree},
    {"Box", Type::box},               {"Fire Extinguisher", Type::fireExtinguisher},
    {"Burger", Type::burger},         {"Statue", Type::libertyStatue},
    {"Trash Can", Type::trashcan},    {"Fire Hydrant", Type::fireHydrant},
    {"Anvil", Type::anvil},           {"Gold Bar", Type::goldBar},
};
// Row i must hold the enumeration's value 3 + i: avocado in row 0 is 3, goldBar in row 15 is 18.
// It is evaluated at compile time, so a missing, repeated or swapped row stops the build.
constexpr bool coversEveryKind() {
  for (size_t i = 0; i < std::size(kKinds); ++i)
    if (static_cast<int>(kKinds[i].type) != 3 + static_cast<int>(i)) return false;
  return std::size(kKinds) == 16;
}
static_assert(coversEveryKind(), "one row per kind from avocado to goldBar");

// An axis-aligned box in the template root's space.
struct Bounds {
  // Starts inside out, so the first point added sets both corners. With no point added, lo stays
  // above hi and the box fits in no box of ordinary size.
  glm::vec3 lo{1e9f}, hi{-1e9f};
  void add(glm::vec3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  glm::vec3 centre() const { return (lo + hi) * 0.5f; }
  // Slack widens the box on every side, and a point exactly on the edge counts as inside.
  bool contains(glm::vec3 p, float slack = 0.0f) const {
    return glm::all(glm::greaterThanEqual(p, lo - slack)) && glm::all(glm::lessThanEqual(p, hi + slack));
  }
  // Both boxes are axis-aligned, so the two extreme corners stand for all eight.
  bool contains(const Bounds& b, float slack = 0.0f) const { return contains(b.lo, slack) && contains(b.hi, slack); }
};

// The root's own transform is the identity, so world space here is the root's space.
Bounds meshBounds(const SceneObject& o) {
  // An object without a renderer or mesh gives the inside-out box, which fails the caller's
  // checks. The vertices are transformed one by one, so a rotated child still gets a tight box.
  Bounds b;
  auto* r = o.getComponent<engine::MeshRenderer>();
  if (r && r->mesh)
    for (const engine::Vertex& v : r->mesh->vertices()) b.add(o.transform().transformPoint(v.position));
  return b;
}

Bounds boxBounds(const engine::BoxCollider& box) {
  Bounds b;
  glm::vec3 h = box.size() * 0.5f;
  // The bits of i pick the sign on each axis: i = 5 gives +x, -y, +z. All eight corners are
  // needed, since on a rotated volume any of them can be the extreme one.
  for (int i = 0; i < 8; ++i) {
    glm::vec3 corner{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
    b.add(box.transform().transformPoint(box.center() + corner));
  }
  return b;
}

// A null ancestor gives false, so the check of the eyes can run before brokenMesh is known to be
// set.
bool isUnder(const SceneObject& o, const SceneObject* ancestor) {
  return ancestor && o.transform().isChildOf(ancestor->transform());
}

// Visits the parent before its children, to any depth. A return inside fn ends the visit to that
// object only; its children are still visited, so a caller that wants to skip a subtree must test
// each object in it.
void forTree(SceneObject& o, const std::function<void(SceneObject&)>& fn) {
  fn(o);
  for (engine::Transform* c : o.transform().children()) forTree(c->object(), fn);
}

// The resources are shared by the whole process, so the destructor clears them and no template
// loaded by one test is left for the next.
class ObjectTemplates : public testing::Test {
 protected:
  ObjectTemplates() {
    app::registerAllTypes();
    engine::Resources::global().setRoot("assets/resources");
  }
  ~ObjectTemplates() override { engine::Resources::global().clear(); }
  // As a member it exists before the constructor's body runs, and the tests that count errors at
  // their end rely on it being there for every load.
  engine::LogCapture log;
};

TEST_F(ObjectTemplates, EachObjectHasTheMakeUpTheGameReliesOn) {
  const int objectLayer = engine::Layers::fromName("Object");
  const int pieceLayer = engine::Layers::fromName("Piece");
  // A negative index ends the test here, because the layer comparisons below would prove nothing
  // with it.
  ASSERT_GE(objectLayer, 0);
  ASSERT_GE(pieceLayer, 0);
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    engine::TemplateRef t = engine::Resources::global().loadTemplate(std::string("Objects/") + k.name);
    ASSERT_TRUE(t && t->root());
    SceneObject& root = *t->root();
    auto* script = root.getComponent<ObjectScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(static_cast<int>(script->particleType), static_cast<int>(k.type));
    EXPECT_GT(script->damageToCar, 0.0f);
    EXPECT_LE(script->damageToCar, 100.0f) << "a car has 100 hp";

    // Whole shape: its own object (hiding it must not hide the object's components), standing on y = 0.
    ASSERT_NE(script->fullMesh, nullptr);
    EXPECT_NE(script->fullMesh, &root);
    ASSERT_NE(script->fullMesh->getComponent<engine::MeshRenderer>(), nullptr);
    Bounds whole = meshBounds(*script->fullMesh);
    EXPECT_NEAR(whole.lo.y, 0.0f, 0.02f) << "stands on the ground";

    if (script->eyes) {
      EXPECT_NE(script->eyes, &root);
      EXPECT_NE(script->eyes->getComponent<engine::MeshRenderer>(), nullptr);
      EXPECT_FALSE(isUnder(*script->eyes, script->brokenMesh));
    }

    // Pieces: hidden until the break, each flying on its own body, placed within the whole shape.
    ASSERT_NE(script->brokenMesh, nullptr);
    EXPECT_NE(script->brokenMesh, &root);
    EXPECT_FALSE(script->brokenMesh->activeSelf());
    const auto& pieces = script->brokenMesh->transform().children();
    EXPECT_GE(pieces.size(), 3u);
    EXPECT_LE(pieces.size(), 8u);
    for (engine::Transform* p : pieces) {
      SceneObject& piece = p->object();
      SCOPED_TRACE(piece.name());
      ASSERT_NE(piece.getComponent<engine::MeshRenderer>(), nullptr);
      auto* body = piece.getComponent<engine::RigidBody>();
      ASSERT_NE(body, nullptr);
      EXPECT_FALSE(body->isKinematic());
      EXPECT_LE(body->mass(), 5.0f) << "a small piece";
      auto* collider = piece.getComponent<engine::Collider>();
      ASSERT_NE(collider, nullptr);
      EXPECT_FALSE(collider->isTrigger());
      EXPECT_NE(piece.getComponent<traffic::BrokenPartScript>(), nullptr);
      EXPECT_EQ(piece.layer(), pieceLayer);
      // Only the centre of the piece has to lie in the whole shape, widened by 0.05; its edges may
      // stick out.
      EXPECT_TRUE(whole.contains(meshBounds(piece).centre(), 0.05f)) << "where it belongs in the whole shape";
    }

    // The trigger volume: on its own child, typed for objects, covering the whole shape.
    ASSERT_NE(script->objTrigger, nullptr);
    SceneObject& volume = script->objTrigger->object();
    EXPECT_NE(&volume, &root);
    EXPECT_TRUE(script->objTrigger->isTrigger());
    EXPECT_EQ(volume.layer(), objectLayer);
    auto* dispatcher = volume.getComponent<TriggerScript>();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(static_cast<int>(dispatcher->triggerType), static_cast<int>(TriggerType::crashObject));
    auto* box = dynamic_cast<engine::BoxCollider*>(script->objTrigger);
    ASSERT_NE(box, nullptr);
    // No slack here: one vertex of the whole shape outside the volume fails the check.
    EXPECT_TRUE(boxBounds(*box).contains(whole)) << "a car that meets the object meets its volume";

    // Moved only by setting its pose: no body and no solid collider outside the pieces, so that a
    // carried object never joins the character's body.
    forTree(root, [&](SceneObject& o) {
      // The pieces need their bodies and solid colliders to fly, so they are passed over; the root
      // and the other children are held to the rule.
      if (isUnder(o, script->brokenMesh)) return;
      EXPECT_EQ(o.getComponent<engine::RigidBody>(), nullptr) << o.name();
      std::vector<engine::Collider*> colliders;
      // An object may hold several colliders, so all are collected rather than the first alone.
      o.getComponents(colliders);
      for (auto* c : colliders) EXPECT_TRUE(c->isTrigger()) << o.name();
    });
  }
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST_F(ObjectTemplates, EachBreakEffectIsAShortOneShot) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    engine::TemplateRef t = engine::Resources::global().loadTemplate(std::string("Effects/Break ") + k.name);
    ASSERT_TRUE(t && t->root());
    ASSERT_NE(t->root()->getComponent<engine::ParticleSystem>(), nullptr) << "the manager plays the root's system";
    int systems = 0;
    forTree(*t->root(), [&](SceneObject& o) {
      auto* ps = o.getComponent<engine::ParticleSystem>();
      if (!ps) return;
      ++systems;
      SCOPED_TRACE(o.name());
      EXPECT_FALSE(ps->looping);
      EXPECT_FALSE(ps->playOnWake) << "played by the particle manager only";
      // A steady rate emits until the duration ends, a burst at its own time, and the later of
      // them counts. With a rate over 0.3 s, a burst at 0.5 s and lives of up to 0.8 s, the last
      // particle is gone at 1.3 s, which passes.
      float lastEmission = ps->rateOverTime > 0 ? ps->duration : 0.0f;
      for (const engine::ParticleBurst& b : ps->bursts) lastEmission = std::max(lastEmission, b.time);
      EXPECT_LE(lastEmission + ps->startLifetime.y, 1.5f) << "gone within 1.5 s, so a pile-up stays readable";
      EXPECT_TRUE(!ps->bursts.empty() || ps->rateOverTime > 0) << "emits something";
    });
    EXPECT_GE(systems, 2) << "pieces and a puff";
  }
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST_F(ObjectTemplates, TheParticleManagerPlaysEachKindsOwnBreak) {
  engine::TemplateRef t = engine::Resources::global().loadTemplate("Effects/Particle Manager");
  ASSERT_TRUE(t && t->root());
  auto* manager = t->root()->getComponent<effects::ParticleManager>();
  ASSERT_NE(manager, nullptr);
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    auto entry = std::find_if(manager->particleClasses.begin(), manager->particleClasses.end(),
                              [&](const auto& c) { return c.particleType == k.type; });
    // Must hold before the entry is read below, as the end iterator points at nothing.
    ASSERT_NE(entry, manager->particleClasses.end());
    ASSERT_EQ(entry->particleSystems.size(), 1u);
    ASSERT_NE(entry->particleSystems[0], nullptr);
    // Compares the name of the system's object, so an entry of the right type that is wired to
    // another kind's effect fails.
    EXPECT_EQ(entry->particleSystems[0]->object().name(), std::string("Break ") + k.name);
  }
}

}  // namespace
}  // namespace player
