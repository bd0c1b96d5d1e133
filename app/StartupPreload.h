#pragma once
// The game scene's slow first-frame work, done while the boot scene holds and fades, whose frames
// draw little and leave most of their time free: the game scene file and the templates it places,
// the level the save will spawn, the glyph atlases of its texts, and the sound clips' samples (both
// made on worker threads; the clips are handed to the sound device here), and the renderer's
// uploads and first draws of what those templates show. One step after each frame, on the main
// thread. The game scene's load then finds it all in place; nothing else changes (the same
// objects, the same trace, the same pictures).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {
class AudioClip;
class Engine;
class Renderer;
namespace ui {
class CanvasRenderer;
}
}  // namespace engine

namespace app {

class StartupPreload {
 public:
  // Without renderers (headless) nothing is drawn ahead.
  StartupPreload(engine::Engine& engine, std::string gameSceneFile, engine::Renderer* renderer = nullptr,
                 engine::ui::CanvasRenderer* canvas = nullptr);
  // Makes the game scene's physics world, which the boot scene does without: at the first step,
  // after the boot's first frame is shown (the boot holds for longer than a frame, so the game
  // scene finds it there).
  void setWorldMaker(std::function<void()> make) { makeWorld_ = std::move(make); }
  // The next step while the boot scene is on screen; nothing more once another scene has loaded.
  void afterFrame();
  bool done() const { return done_; }

 private:
  void step();
  bool handOverClips();  // true while some are still being made

  engine::Engine& engine_;
  engine::Renderer* renderer_;
  engine::ui::CanvasRenderer* canvas_;
  std::function<void()> makeWorld_;
  std::string gameSceneFile_;
  engine::TemplateRef gameScene_;
  std::vector<engine::AudioClip*> clips_;  // made ahead, not yet handed to the device
  int next_ = 0;
  bool done_ = false;
};

}  // namespace app
