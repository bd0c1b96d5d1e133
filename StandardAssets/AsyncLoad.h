#pragma once
// Loads the game scene in the background once the boot scene has faded in, holds it back at 90 per
// cent, and lets it in behind a fade to black when the load-operation counter reaches 0.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
struct AsyncSceneLoad;
}

namespace StandardAssets {

class AsyncLoad : public engine::Component {
 public:
  // The load step; it finds the boot scene's loader, so it does nothing once that has gone.
  static void LoadStep();

  bool loadStarted() const { return asyncLoad != nullptr; }

 protected:
  void onWake() override;
  void onFirstFrame() override;
  void onLateFrame() override;
  void onDestroyed() override;

 private:
  // Starts the background load, with activation forbidden, unless it runs already.
  void BeginLoad();
  engine::Sequence LoadScene();

  std::shared_ptr<engine::AsyncSceneLoad> asyncLoad;
  static AsyncLoad* current_;
};

}  // namespace StandardAssets
