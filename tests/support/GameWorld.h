#pragma once
// A world for game tests: every type of the engine and the game registered, a physics world
// installed, templates written as JSON text and read by the real loader, and stepping in frames,
// seconds and single physics steps.
//
//   testing_support::GameWorld world;
//   world.useGameAssets();                        // the shipped resources, when a test needs them
//   auto* car = world.instantiate(R"({"name": "Car", "components": [{"type": "RigidBody"}]})");
//   world.runSeconds(1.5);
//
// Test targets that include it link pileup_app (for the type registration) and pileup_physics.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/data/DataFile.h"
#include "engine/data/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

class GameWorld : public TestWorld {
 public:
  explicit GameWorld(int fps = 60) : TestWorld(fps) { app::registerAllTypes(); }
  ~GameWorld() { engine::Resources::global().clear(); }

  std::unique_ptr<engine::PhysicsWorld> physics = engine::PhysicsWorld::install(engine);

  // Points the resource store at the game's assets (their layer names come with them).
  static void useGameAssets() { engine::Resources::global().setRoot(app::defaultAssetsDir() + "/resources"); }

  // A template from JSON text: a whole file ({"objects": [...]}) or one object ({"name": ...}).
  // A load error fails the test and gives null.
  engine::TemplateRef makeTemplate(std::string_view json, std::string name = "inline.json") {
    engine::Json doc;
    engine::DataResult r = engine::parseJsonText(std::string(json), name, doc);
    auto t = std::make_shared<engine::Template>(name);
    if (r && !(doc.is_object() && doc.contains("objects"))) doc = engine::Json{{"objects", engine::Json::array({doc})}};
    if (r) r = engine::readTemplate(doc, name, *t);
    if (!r) {
      ADD_FAILURE() << r.error;
      return nullptr;
    }
    templates_.push_back(t);
    return t;
  }
  // A live copy of the template's first root (null, with a test failure, when it does not load).
  engine::SceneObject* instantiate(std::string_view json, engine::Transform* parent = nullptr) {
    engine::TemplateRef t = makeTemplate(json);
    return t ? engine.instantiate(*t, parent) : nullptr;
  }
  // A live copy of a shipped level, "Levels/Level n" (after useGameAssets); null, with a test
  // failure, when it does not load.
  engine::SceneObject* instantiateLevel(int n) {
    engine::TemplateRef level = engine::Resources::global().loadTemplate("Levels/Level " + std::to_string(n));
    if (!level) {
      ADD_FAILURE() << "Levels/Level " << n << " does not load";
      return nullptr;
    }
    return engine.instantiate(*level);
  }
  // Keeps a template in the resource store under a path, for templates that name it.
  engine::TemplateRef putTemplate(std::string path, std::string_view json) {
    engine::TemplateRef t = makeTemplate(json, path + ".json");
    if (t) engine::Resources::global().put(std::move(path), t);
    return t;
  }

  // One frame exactly one physics step long: the step's callbacks, then the frame's.
  void stepPhysicsOnce() {
    engine.input().beginFrame();
    engine.frame(engine.time().fixedStep);
  }
  void stepPhysics(int n) {
    for (int i = 0; i < n; ++i) stepPhysicsOnce();
  }

 private:
  std::vector<engine::TemplateRef> templates_;
};

}  // namespace testing_support
