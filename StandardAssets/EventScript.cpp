/*
 * Forwards level and custom events to the analytics kits and times the level. The static calls
 * work without an instance, except that the timer then reads 0. Both LevelStart overloads restart
 * the timer; the LevelEnd that takes parameters stops it and sends its value, while the one that
 * takes a level number leaves it alone.
 */
#include "StandardAssets/EventScript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "StandardAssets/SA.h"

namespace StandardAssets {

EventScript* EventScript::eventScript = nullptr;
bool EventScript::debug_ = true;

void EventScript::onWake() {
  // The first live instance keeps the role and a later one disables itself. One already marked
  // destroyed gives way to the newcomer.
  if (eventScript && eventScript != this && !eventScript->isDestroyed()) {
    setEnabled(false);
    return;
  }
  eventScript = this;
}

void EventScript::onDestroyed() {
  // The check matters when a newcomer has taken over: the old instance's end must not clear the
  // new pointer.
  if (eventScript == this) eventScript = nullptr;
}

void EventScript::onLateFrame() {
  if (_startCountLevelTime && SA::IsGame()) _levelTime += engine().time().realDeltaTime;
}

float EventScript::StartCountLevelTime(bool start) {
  if (!eventScript) return 0;
  if (start) eventScript->_levelTime = 0;
  eventScript->_startCountLevelTime = start;
  // Stopping keeps the value, so a second stop returns the same time; a start returns 0.
  return eventScript->_levelTime;
}

void EventScript::LevelStart(const AnalyticsParameters& parameters) {
  facebookKit().appEvent("levelStart", parameters);
  DebugValues("level_start", &parameters);
  StartCountLevelTime(true);
}

void EventScript::LevelStart(const std::string& eventName) {
  gameAnalyticsKit().progressionEvent(ProgressionStatus::Start, eventName);
  DebugValues(eventName);
  StartCountLevelTime(true);
}

void EventScript::LevelEnd(AnalyticsParameters parameters) {
  float time = StartCountLevelTime(false);
  // Added to the by-value copy, so the caller's list stays unchanged. Whole seconds are sent: 59.9
  // becomes 59.
  parameters.emplace_back("time", static_cast<std::int32_t>(std::trunc(time)));
  facebookKit().appEvent("levelFinish", parameters);
  DebugValues("level_finish", &parameters);
}

void EventScript::LevelEnd(std::int32_t level, bool win) {
  // Level 7 gives "levelComplete_0007" when won and "levelFail_0007" when lost.
  std::string name = (win ? "levelComplete_" : "levelFail_") + FourDigits(level);
  gameAnalyticsKit().progressionEvent(win ? ProgressionStatus::Complete : ProgressionStatus::Fail, name);
  DebugValues(name);
}

void EventScript::CustomEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
  gameAnalyticsKit().designEvent(eventName, parameters);
  facebookKit().appEvent(eventName, parameters);
  DebugValues(eventName, &parameters);
}

void EventScript::CustomEvent(const std::string& eventName) { DebugValues(eventName); }

void EventScript::DebugValues(std::string_view message, const AnalyticsParameters* parameters) {
  if (!debug_) return;
  std::string text(message);
  text += '\n';
  if (parameters)
    for (const auto& [key, value] : *parameters) text += key + " = " + analyticsValueText(value) + "\n";
  engine::log::info(text);
}

std::string EventScript::FourDigits(std::int32_t number) {
  char digits[16];
  // Widened before taking the absolute value, since the lowest 32-bit number has no positive
  // counterpart in 32 bits. The sign is put back in front: -7 becomes "-0007".
  std::snprintf(digits, sizeof digits, "%04lld", std::llabs(static_cast<long long>(number)));
  std::string text = number < 0 ? "-" : "";
  text += digits;
  return text;
}

}  // namespace StandardAssets
