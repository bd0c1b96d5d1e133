#include "app/GameServices.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace app {

GameServices::GameServices() = default;
GameServices::~GameServices() = default;

std::unique_ptr<GameServices> installGameServices(engine::Engine& engine) {
  auto s = std::make_unique<GameServices>();
  s->ui = std::make_unique<engine::ui::UiSystem>(engine);
  return s;
}

}  // namespace app
