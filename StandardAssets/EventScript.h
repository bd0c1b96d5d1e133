#pragma once
// Sends the level events to the two analytics kits, keeps the level timer (real time while a game
// is being played) and, while `debug_` is on, writes every event to the information log.
// One lives on the boot object.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "StandardAssets/AnalyticsKit.h"

namespace StandardAssets {

class EventScript : public engine::Component {
 public:
  static EventScript* eventScript;
  static bool debug_;

  float _levelTime = 0;  // seconds of the level timer

  static void LevelStart(const AnalyticsParameters& parameters);
  static void LevelStart(const std::string& eventName);
  static void LevelEnd(AnalyticsParameters parameters);
  static void LevelEnd(std::int32_t level, bool win);
  static void CustomEvent(const std::string& eventName, const AnalyticsParameters& parameters);
  static void CustomEvent(const std::string& eventName);
  // Restarts (`start`) or stops the level timer; returns its value.
  static float StartCountLevelTime(bool start);

  static void NextScene() {}
  static void LoadSceneFinished() {}
  static void GetReward(const std::function<void()>&) {}
  static void ShowBanner() {}
  static void HideBanner() {}

  static void DebugValues(std::string_view message, const AnalyticsParameters* parameters = nullptr);
  // The level number in the pattern "0000": at least four digits.
  static std::string FourDigits(std::int32_t number);

 protected:
  void onWake() override;
  void onLateFrame() override;
  void onDestroyed() override;

 private:
  bool _startCountLevelTime = false;
};

}  // namespace StandardAssets
