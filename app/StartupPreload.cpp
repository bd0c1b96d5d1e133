#include "app/StartupPreload.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/data/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasRenderer.h"
#include "level/LevelSpawnManager.h"
#include "StandardAssets/TextScript.h"

namespace app {

StartupPreload::StartupPreload(engine::Engine& engine, std::string gameSceneFile, engine::Renderer* renderer,
                               engine::ui::CanvasRenderer* canvas)
    : engine_(engine), renderer_(renderer), canvas_(canvas), gameSceneFile_(std::move(gameSceneFile)) {}

void StartupPreload::afterFrame() {
  if (makeWorld_) {
    makeWorld_();
    makeWorld_ = {};
  }
  if (done_) return;
  // Only the boot scene waits long enough; after it the game scene's own load does the work.
  if (engine_.activeScene().buildIndex != 0) {
    done_ = next_ > 0;
    return;
  }
  step();
}

void StartupPreload::step() {
  auto& store = engine::Resources::global();
  switch (next_++) {
    case 0: {
      // A scene that cannot be read is reported by its load, as before.
      std::string error;
      gameScene_ = store.loadSceneFile(gameSceneFile_, error);
      return;
    }
    case 1:
      if (gameScene_) level::LevelSpawnManager::PreloadLevel(*gameScene_);
      return;
    case 2: {
      const engine::Screen& screen = engine_.screen();
      if (gameScene_)
        StandardAssets::TextScript::PrepareFonts(*gameScene_, {static_cast<float>(screen.width), static_cast<float>(screen.height)});
      return;
    }
    case 3: {
      // A device that only keeps time never needs samples.
      auto* device = engine_.service<engine::AudioDevice>();
      if (!device || !device->soundsAloud()) return;
      clips_ = store.loadedAssets<engine::AudioClip>();
      for (engine::AudioClip* clip : clips_) clip->makeSamplesAhead();
      return;
    }
    default: {
      const bool clipsLeft = handOverClips();
      // One slow piece a frame, so that no boot frame misses its time: atlases, else the renderer's next.
      const bool drawingLeft = (canvas_ && canvas_->uploadAhead()) || (renderer_ && renderer_->prepareAhead());
      if (!clipsLeft && !drawingLeft) break;
      --next_;  // again after the next frame
      return;
    }
  }
  done_ = true;
}

bool StartupPreload::handOverClips() {
  auto* device = engine_.service<engine::AudioDevice>();
  if (!device) clips_.clear();
  auto ready = std::stable_partition(clips_.begin(), clips_.end(), [](engine::AudioClip* c) { return !c->samplesReady(); });
  for (auto it = ready; it != clips_.end(); ++it) device->prepare(**it);
  clips_.erase(ready, clips_.end());
  return !clips_.empty();
}

}  // namespace app
