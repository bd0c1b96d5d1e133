#pragma once
// The engine services the game runs with, owned beside the engine for the length of a run.
#include <memory>

namespace engine {
class Engine;
class PhysicsWorld;
namespace ui {
class UiSystem;
}
}  // namespace engine

namespace app {

struct GameServices {
  GameServices();
  ~GameServices();
  // Services go before the engine (main declares them after it); colliders then find no world
  // when the engine tears the scene down, which the physics layer allows.
  std::unique_ptr<engine::PhysicsWorld> physics;
  std::unique_ptr<engine::ui::UiSystem> ui;

  // Makes and installs the physics world, once.
  void installPhysics(engine::Engine& engine);
};

// Installs the services that work the same with and without a window; the physics world too
// unless it is left for later (installPhysics).
std::unique_ptr<GameServices> installGameServices(engine::Engine& engine, bool withPhysics = true);

}  // namespace app
