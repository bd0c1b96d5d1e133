#pragma once
// Advertising hooks. No advertising kit ships with the game: nothing is shown and nothing calls back.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace StandardAssets {

class AdScript : public engine::Component {
 public:
  static bool isRewardReady;  // never set

  static void StartInterstitial(const std::string& placement);
  static void StartBanner();
  static void StopBanner();
  static void StartReward(const std::string& placement, std::function<void()> reward,
                          std::function<void()> cancel = {});
};

}  // namespace StandardAssets
