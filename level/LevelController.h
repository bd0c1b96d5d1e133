#pragma once
// A level's goal: the crash points to gather. Crashes and tutorial steps add to curCrashPoint; the
// level is won when the share curCrashPoint / neededCrashPoint is full.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace level {

class LevelController : public engine::Component {
 public:
  static LevelController* scr;

  float neededCrashPoint = 0;  // must be above 0
  float curCrashPoint = 0;

  // Ends the level as won: stops and turns the character, cheers, moves the camera to its end view
  // and ends the game state. Only the first call in a level acts.
  void CallEndGame();

  static void describe(engine::Fields<LevelController>& f) {
    f("neededCrashPoint", &LevelController::neededCrashPoint)("curCrashPoint", &LevelController::curCrashPoint);
  }

 protected:
  void onWake() override;
  void onDestroyed() override;

 private:
  bool endGame = false;
};

}  // namespace level
