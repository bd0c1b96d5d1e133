#pragma once
// The load-operation counter: boot work that must finish before the game scene loads holds one
// operation and releases it when done. Each time the counter falls to 0 or below, the chosen
// loader's step runs. Lives on the boot object.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace StandardAssets {

class DirectlyLoad;
class AsyncLoad;

class LoadScript : public engine::Component {
 public:
  // The two loaders, one of which the first frame puts into the boot scene.
  using DirectlyLoad = StandardAssets::DirectlyLoad;
  using AsyncLoad = StandardAssets::AsyncLoad;

  static LoadScript* loadScript;

  // Adds one operation (`add`) or releases one; `debug` names the holder and is not used.
  static void AddLoadOperation(bool add = false, std::string_view debug = {});
  void CheckLoadOperations();
  static float GetLoadProgress();
  static void SetLoadProgress(float progress);
  // Adds a loader's step; the steps run in the order added.
  void AddLoadEnd(std::function<void()> step);

  static int LoadOperationCount() { return _loadOperation; }
  static void ResetProcessState();

 protected:
  void onWake() override;
  void onFirstFrame() override;
  void onDestroyed() override;

 private:
  static int _loadOperation;
  static float loadProgress;
  std::vector<std::function<void()>> loadEnd;
};

}  // namespace StandardAssets
