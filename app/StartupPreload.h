#pragma once
// The game scene's slow first-frame work, done while the boot scene holds and fades, whose frames
// draw little and leave most of their time free: the game scene file and the templates it places,
// the level the save will spawn, the glyph atlases of its texts, and the sound clips' samples (both
// made on worker threads; the clips are handed to the sound device here). One step after each
// frame, on the main thread. The game scene's load then finds it all in place; nothing else
// changes (the same objects, the same trace).
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {
class AudioClip;
class Engine;
}  // namespace engine

namespace app {

class StartupPreload {
 public:
  StartupPreload(engine::Engine& engine, std::string gameSceneFile);
  // The next step while the boot scene is on screen; nothing more once another scene has loaded.
  void afterFrame();
  bool done() const { return done_; }

 private:
  void step();

  engine::Engine& engine_;
  std::string gameSceneFile_;
  engine::TemplateRef gameScene_;
  std::vector<engine::AudioClip*> clips_;  // made ahead, not yet handed to the device
  int next_ = 0;
  bool done_ = false;
};

}  // namespace app
