#pragma once
// One per game scene: assembles the level events' parameters and keeps the haptic throttle, which
// lets one haptic through and then drops requests until 0.1 s of game time has passed.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "StandardAssets/AnalyticsKit.h"

namespace level {

class GameManager : public engine::Component {
 public:
  static GameManager* instance;
  static bool canPlayHaptic;  // keeps its value across scene loads; closed at process start

  void EventLevelStart();
  void EventLevelEnd(bool win);
  void EventTutorial(const std::string& step);
  void EventCustomExample();

  static void describe(engine::Fields<GameManager>& f) { f.method("EventCustomExample", &GameManager::EventCustomExample); }

 protected:
  void onWake() override;
  void onFrame() override;
  void onDestroyed() override;

 private:
  StandardAssets::AnalyticsParameters levelParameters(std::int32_t levelCount) const;
  std::int32_t levelNumber() const;

  float hapticTime = 0;
};

}  // namespace level
