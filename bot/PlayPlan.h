#pragma once
// The bot's plan, decided every frame from the view with a little memory: tap the button of the
// menu or the end panel; follow the guidance on screen; with empty hands walk into the nearest
// object; with an object go to the standby point beside a lane, step in when the run is clear of
// cars, lift the finger on the drop point, stand a breath (so the object is not taken again) and
// step back out of the way to watch the crash. The street it plays in grows to take in the places
// the arrow leads it to (a road that opens later).
#include <optional>

#include "bot/DropPlan.h"
#include "bot/StreetView.h"

namespace engine {
class SceneObject;
}

namespace bot {

// What the finger does this frame.
struct Action {
  enum class Kind { lift, steer, tap };
  Kind kind = Kind::lift;
  Ground stick{0.0f};   // steer: unit direction, or zero to stand with the finger down
  glm::vec2 tapAt{0.0f};  // tap: screen point, pixels from the top left
};

class PlayPlan {
 public:
  enum class Step { wait, tap, guided, fetch, standby, run, pause, stepAside, sidestep };

  Action decide(const StreetView& view);
  Step step() const { return step_; }
  static const char* name(Step step);

 private:
  Action play(const StreetView& view);
  void watchProgress(const StreetView& view, const Action& action);
  Action steerTo(const StreetView& view, Ground goal, float near = 0.25f);
  Action hold(const StreetView& view);
  // Goes where the arrow points (into the object it points at), and lifts the finger when the
  // line asks for the drop. False once the guidance has been followed to its end and stays as it
  // is (the tutorial may leave its last arrow standing): then the bot plays on by itself.
  bool follow(const StreetView& view, Action& action);
  Action carry(const StreetView& view);
  // Walks into the nearest object that can be taken, or the one nearest `pointedAt`.
  Action fetch(const StreetView& view, const Ground* pointedAt = nullptr);
  void startLevel(const StreetView& view);

  Step step_ = Step::wait;
  bool wasPlaying_ = false;
  PlayArea area_;
  std::optional<DropSpot> spot_;
  bool running_ = false;  // on the way in to the drop point
  double pauseUntil_ = 0;
  std::optional<Ground> restAt_;
  const engine::SceneObject* target_ = nullptr;  // the object being fetched
  double nearTargetSince_ = -1;
  std::optional<Ground> detour_;  // to leave an object touched while standing, and walk in again
  double nextTap_ = 0;
  std::optional<Ground> followedTo_;  // where the guidance was followed to its end
  double arrivedSince_ = -1;
  double watchSince_ = -1;  // walking since then from watchFrom_
  Ground watchFrom_{0.0f};
  std::optional<Ground> sidestep_;
  double sidestepUntil_ = 0;
};

}  // namespace bot
