/*
 * Creates the physics world and the interface system for an engine and keeps both in one owning
 * struct.
 */
#include "app/GameServices.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"

namespace app {

// Defined here because deleting the unique_ptr members needs the full types, which the header just
// declares.
GameServices::GameServices() = default;
GameServices::~GameServices() = default;

void GameServices::installPhysics(engine::Engine& engine) {
  if (!physics) physics = engine::PhysicsWorld::install(engine);
}

std::unique_ptr<GameServices> installGameServices(engine::Engine& engine, bool withPhysics) {
  auto s = std::make_unique<GameServices>();
  if (withPhysics) s->installPhysics(engine);
  s->ui = std::make_unique<engine::ui::UiSystem>(engine);
  return s;
}

}  // namespace app
