#include "bot/PlayPlan.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "bot/Steering.h"

namespace bot {
namespace {

constexpr float kTapEvery = 0.8f;     // s between taps on a panel that stays (a fade took the touch)
constexpr float kAreaRoom = 4.0f;     // m the play area reaches past the level's objects
constexpr float kDropNear = 0.3f;     // m from the drop point at which the finger lifts
constexpr float kStandbyNear = 0.6f;  // m from the standby point from which the run may start
constexpr float kPause = 0.12f;       // s standing after the drop, so the object is not taken again
constexpr float kTouchedStill = 0.5f;  // s beside an object that is not taken: it was met standing
constexpr float kDetour = 2.5f;       // m stepped away from such an object before walking in again
constexpr float kCrashRoom = 4.0f;    // m kept between an object to fetch and a crashed car
constexpr float kSwitchWorth = 1.5f;  // m nearer another object must be to change the target
constexpr float kGuidedNear = 0.4f;   // m from the arrow's point at which the character stands
constexpr float kFollowedEnd = 3.0f;  // s standing at the arrow with nothing changing: it is done
constexpr float kArrowMoved = 1.5f;   // m the arrow must move away from there to be followed again
constexpr float kBlockedAfter = 2.0f;  // s of walking after which a character that has not moved is blocked
constexpr float kBlockedMoved = 1.0f;  // m it must have moved in that time
constexpr float kSidestep = 3.0f;      // m stepped to the side of a blocked walk
constexpr float kSidestepFor = 1.5f;   // s at most spent on that step
constexpr float kStandingSpeed = 0.3f;  // m/s under which a car is at rest

bool takeable(const StreetView& view, const ObjectView& o) {
  if (!o.whole || o.atHand) return false;
  if (onAnyLane(view.lanes, o.pos, view.character.radius)) return false;  // waiting for a car there
  for (const CarView& car : view.cars)
    if (car.crashed && car.appearsIn <= 0 && glm::length(car.pos - o.pos) < kCrashRoom) return false;
  return true;
}

// The lesson leads up to a standing car, so its berth is small. The car it stops may have crashed
// and not yet recovered: once at rest it is walked up to as well, not kept clear of as one about to
// drive off, while no other crashed car is still thrown about.
Berth guidedBerth(const StreetView& view) {
  Berth berth;
  if (!view.guidance.tutorial) return berth;
  berth.margin = 0.1f;
  bool resting = false, tumbling = false;
  for (const CarView& car : view.cars)
    if (car.crashed && car.appearsIn <= 0) (glm::length(car.velocity) < kStandingSpeed ? resting : tumbling) = true;
  if (resting && !tumbling) {
    berth.crashedMargin = berth.margin;
    berth.restartRoom = 0;
  }
  return berth;
}

}  // namespace

const char* PlayPlan::name(Step step) {
  switch (step) {
    case Step::wait: return "wait";
    case Step::tap: return "tap";
    case Step::guided: return "guided";
    case Step::fetch: return "fetch";
    case Step::standby: return "standby";
    case Step::run: return "run";
    case Step::pause: return "pause";
    case Step::stepAside: return "step_aside";
    case Step::sidestep: return "sidestep";
  }
  return "?";
}

Action PlayPlan::decide(const StreetView& view) {
  using Kind = PanelView::Kind;
  const Kind panel = view.panel.kind;
  if (panel == Kind::menu || panel == Kind::win || panel == Kind::lose) {
    wasPlaying_ = false;
    step_ = Step::tap;
    if (view.panel.button && view.time >= nextTap_) {
      nextTap_ = view.time + kTapEvery;
      return {Action::Kind::tap, Ground(0.0f), *view.panel.button};
    }
    return {};
  }
  if (!view.playing || !view.character.present) {
    wasPlaying_ = false;
    step_ = Step::wait;
    return {};
  }
  if (!wasPlaying_) startLevel(view);
  wasPlaying_ = true;
  const Action action = play(view);
  watchProgress(view, action);
  return action;
}

Action PlayPlan::play(const StreetView& view) {
  if (Action guided; follow(view, guided)) return guided;
  if (sidestep_) {
    if (view.time < sidestepUntil_ && glm::length(view.character.pos - *sidestep_) > 0.3f) {
      step_ = Step::sidestep;
      return {Action::Kind::steer, steerTowards(view, *sidestep_, Berth{}, 0.0f).stick};
    }
    sidestep_.reset();
  }
  if (view.character.carrying) return carry(view);
  spot_.reset();
  running_ = false;
  if (view.time < pauseUntil_) {
    step_ = Step::pause;
    return {};
  }
  if (restAt_) {
    step_ = Step::stepAside;
    Action a = steerTo(view, *restAt_);
    if (glm::length(view.character.pos - *restAt_) < 0.3f) restAt_.reset();
    return a;
  }
  return fetch(view);
}

// Walking on the spot (into a wall, a prop or a frozen step of the lesson) for a while: a step to the
// side, and an arrow that cannot be reached is let go.
void PlayPlan::watchProgress(const StreetView& view, const Action& action) {
  const bool walking = action.kind == Action::Kind::steer && glm::length(action.stick) > 0.5f;
  if (!walking) {
    watchSince_ = -1;
    return;
  }
  if (watchSince_ < 0) {
    watchSince_ = view.time;
    watchFrom_ = view.character.pos;
    return;
  }
  if (view.time - watchSince_ < kBlockedAfter) return;
  watchSince_ = -1;
  if (glm::length(view.character.pos - watchFrom_) >= kBlockedMoved) return;
  if (step_ == Step::guided && view.guidance.arrowShown) followedTo_ = view.guidance.arrowTarget;
  sidestep_ = view.character.pos + Ground(-action.stick.y, action.stick.x) * kSidestep;
  sidestepUntil_ = view.time + kSidestepFor;
}

void PlayPlan::startLevel(const StreetView& view) {
  area_ = PlayArea{};
  sidestep_.reset();
  watchSince_ = -1;
  spot_.reset();
  running_ = false;
  restAt_.reset();
  detour_.reset();
  target_ = nullptr;
  bool any = false;
  Ground lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  auto include = [&](Ground p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    any = true;
  };
  for (const ObjectView& o : view.objects)
    if (o.whole && !o.atHand) include(o.pos);
  if (!any) return;
  include(view.character.pos);
  area_.min = lo - Ground(kAreaRoom);
  area_.max = hi + Ground(kAreaRoom);
}

Action PlayPlan::steerTo(const StreetView& view, Ground goal, float near) {
  const Steer s = steerTowards(view, goal, Berth{}, near);
  if (s.arrived) return hold(view);
  return {Action::Kind::steer, s.stick};
}

Action PlayPlan::hold(const StreetView& view) {
  // With an object the finger stays down (lifting it would drop the object); without, it lifts.
  if (view.character.carrying) return {Action::Kind::steer, Ground(0.0f)};
  return {};
}

bool PlayPlan::follow(const StreetView& view, Action& action) {
  const GuidanceView& g = view.guidance;
  if (!g.arrowShown) {
    followedTo_.reset();
    arrivedSince_ = -1;
    return false;
  }
  if (followedTo_ && glm::length(g.arrowTarget - *followedTo_) < kArrowMoved) return false;
  // A drop under way (the run in, the breath on the lane, the step back out) is finished first: the
  // character stands on the lane, where the car that hits the object comes. The lesson's own steps
  // are always followed.
  if (!g.tutorial && (running_ || restAt_ || view.time < pauseUntil_)) return false;
  // So is a crossing: the way to the arrow is walked from the kerb, not from between two lanes.
  if (!g.tutorial && onAnyLane(view.lanes, view.character.pos, view.character.radius)) return false;
  followedTo_.reset();
  step_ = Step::guided;
  area_.include(g.arrowTarget, kAreaRoom);
  const bool dropAsked = view.character.carrying && g.textShown && g.text.find("DROP") != std::string::npos;
  if (dropAsked) {
    action = {};
    return true;
  }
  if (g.arrowOnObject && !view.character.carrying) {
    action = fetch(view, &g.arrowTarget);
    step_ = Step::guided;
    return true;
  }
  const Steer s = steerTowards(view, g.arrowTarget, guidedBerth(view), kGuidedNear);
  if (!s.arrived) {
    arrivedSince_ = -1;
    action = {Action::Kind::steer, s.stick};
    return true;
  }
  if (arrivedSince_ < 0) arrivedSince_ = view.time;
  if (view.time - arrivedSince_ > kFollowedEnd) {
    followedTo_ = g.arrowTarget;
    arrivedSince_ = -1;
    return false;
  }
  action = hold(view);
  return true;
}

Action PlayPlan::carry(const StreetView& view) {
  const Ground me = view.character.pos;
  const Berth berth;
  if (!spot_ || (!running_ && !stillServes(view, *spot_))) {
    spot_ = chooseDropSpot(view, area_);
    running_ = false;
  }
  if (!spot_) {  // no lane takes cars now: keep clear where the character stands
    step_ = Step::standby;
    return steerTo(view, me);
  }
  if (running_) {
    if (glm::length(me - spot_->drop) < kDropNear) {
      pauseUntil_ = view.time + kPause;
      restAt_ = spot_->rest;
      spot_.reset();
      running_ = false;
      step_ = Step::pause;
      return {};  // the finger lifts: the object drops where the character stands
    }
    if (dropRunIsClear(view, *spot_, me, berth)) {
      step_ = Step::run;
      return {Action::Kind::steer, glm::normalize(spot_->drop - me)};
    }
    running_ = false;  // a car came: back out to the standby point
  }
  step_ = Step::standby;
  if (glm::length(me - spot_->standby) < kStandbyNear && dropRunIsClear(view, *spot_, me, berth)) {
    running_ = true;
    step_ = Step::run;
    return {Action::Kind::steer, glm::normalize(spot_->drop - me)};
  }
  return steerTo(view, spot_->standby, 0.15f);
}

Action PlayPlan::fetch(const StreetView& view, const Ground* pointedAt) {
  step_ = Step::fetch;
  const Ground me = view.character.pos;
  if (detour_) {
    if (glm::length(me - *detour_) > 0.3f) return steerTo(view, *detour_);
    detour_.reset();
  }
  const ObjectView* best = nullptr;
  const ObjectView* current = nullptr;
  if (pointedAt) {
    for (const ObjectView& o : view.objects)
      if (o.whole && !o.atHand && (!best || glm::length(o.pos - *pointedAt) < glm::length(best->pos - *pointedAt)))
        best = &o;
  } else {
    for (const ObjectView& o : view.objects) {
      if (!takeable(view, o)) continue;
      if (o.object == target_) current = &o;
      if (!best || glm::length(o.pos - me) < glm::length(best->pos - me)) best = &o;
    }
  }
  if (current && best && glm::length(current->pos - me) < glm::length(best->pos - me) + kSwitchWorth) best = current;
  if (!best) {
    target_ = nullptr;
    return steerTo(view, me);  // nothing to take yet: keep clear of cars and wait
  }
  if (best->object != target_) nearTargetSince_ = -1;
  target_ = best->object;
  const Ground to = best->pos - me;
  if (glm::length(to) < 0.8f) {
    if (nearTargetSince_ < 0) nearTargetSince_ = view.time;
    if (view.time - nearTargetSince_ > kTouchedStill) {
      // Touched while standing, so never taken: step away and walk into it again.
      const Ground away = glm::length(to) > 1e-3f ? -to / glm::length(to) : Ground(1.0f, 0.0f);
      detour_ = me + away * kDetour;
      nearTargetSince_ = -1;
      return steerTo(view, *detour_);
    }
  } else {
    nearTargetSince_ = -1;
  }
  const Steer s = steerTowards(view, best->pos, Berth{}, 0.0f);
  return {Action::Kind::steer, s.stick};
}

}  // namespace bot
