#pragma once
// The engine services the game runs with, owned beside the engine for the length of a run.
#include <memory>

namespace engine {
class Engine;
namespace ui {
class UiSystem;
}
}  // namespace engine

namespace app {

struct GameServices {
  GameServices();
  ~GameServices();
  std::unique_ptr<engine::ui::UiSystem> ui;
};

// Installs the services that work the same with and without a window.
std::unique_ptr<GameServices> installGameServices(engine::Engine& engine);

}  // namespace app
