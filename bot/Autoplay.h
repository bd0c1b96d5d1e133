#pragma once
// The player bot (pileup --autoplay): each frame, before the frame runs, it reads the game, decides
// and moves its one finger, as a person's finger is read at the start of a frame. It acts only
// through that finger: the joystick and taps on the panels' buttons. Each change of its step is
// traced as "bot" {"step"}.
#include "bot/Finger.h"
#include "bot/GuidanceReader.h"
#include "bot/PanelReader.h"
#include "bot/PlayPlan.h"
#include "bot/StreetReader.h"
#include "bot/StreetView.h"

namespace engine {
class Engine;
}

namespace bot {

class Autoplay {
 public:
  Autoplay();
  void act(engine::Engine& engine);
  const StreetView& view() const { return view_; }
  const PlayPlan& plan() const { return plan_; }

 private:
  StreetReader street_;
  GuidanceReader guidance_;
  PanelReader panel_;
  StreetView view_;
  PlayPlan plan_;
  Finger finger_;
  bool traced_ = false;
  PlayPlan::Step tracedStep_ = PlayPlan::Step::wait;
};

}  // namespace bot
