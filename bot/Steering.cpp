#include "bot/Steering.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace bot {
namespace {

constexpr float kHorizon = 1.5f;      // seconds looked ahead
constexpr int kHeadings = 32;         // besides the goal's own heading and standing still
constexpr float kLanePenalty = 4.0f;  // metres: ending a look on a lane the goal is not on
constexpr float kTouched = 1000.0f;   // a walk that touches a car scores above every clear one

// What a walk scores when it keeps clear of the cars.
float clearScore(const StreetView& view, const Trajectory& walk, Ground goal) {
  const CharacterView& me = view.character;
  const Ground end = walk.at(kHorizon);
  float s = glm::length(goal - end);
  for (const LaneView& lane : view.lanes)
    if (onLane(lane, end, me.radius) && !onLane(lane, goal, me.radius)) s += kLanePenalty;
  return s;
}

// `toBeat`: the best score so far. Once a clear walk is known, a walk that would not beat it even
// when clear cannot win (touching scores higher still), and the cars are not looked at for it.
float score(const StreetView& view, const Trajectory& walk, Ground goal, const Berth& berth, float toBeat) {
  const float clear = clearScore(view, walk, goal);
  if (toBeat < kTouched && !(clear < toBeat)) return clear;
  if (auto c = contact(view.cars, walk, kHorizon, view.character.radius, berth))
    return kTouched + (kHorizon - c->first) * 100.0f + c->total * 200.0f;
  return clear;
}

}  // namespace

bool onLane(const LaneView& lane, Ground p, float radius, float extra) {
  const Ground d = p - lane.start;
  const float along = glm::dot(d, lane.dir);
  if (along < 0 || along > lane.length) return false;
  const float side = std::abs(d.x * lane.dir.y - d.y * lane.dir.x);
  return side < lane.halfWidth + radius + extra;
}

bool onAnyLane(const std::vector<LaneView>& lanes, Ground p, float radius, float extra) {
  for (const LaneView& lane : lanes)
    if (onLane(lane, p, radius, extra)) return true;
  return false;
}

Steer steerTowards(const StreetView& view, Ground goal, const Berth& berth, float near) {
  const CharacterView& me = view.character;
  const Ground to = goal - me.pos;
  const float distance = glm::length(to);
  const float speed = me.speed;

  Trajectory stand(me.pos);
  stand.add(me.pos, kHorizon);
  const float standScore = score(view, stand, goal, berth, kTouched);
  if (distance < near && standScore < kTouched) return {Ground(0.0f), true, true};

  Steer best{Ground(0.0f), standScore < kTouched, false};
  float bestScore = standScore;
  auto consider = [&](Ground dir, const Trajectory& walk) {
    const float s = score(view, walk, goal, berth, bestScore);
    if (s < bestScore) {
      bestScore = s;
      best = {dir, s < kTouched, false};
    }
  };
  if (distance > 1e-4f) {
    const Ground dir = to / distance;
    Trajectory walk(me.pos);
    walk.walkTo(goal, speed, kHorizon);
    consider(dir, walk);
  }
  for (int i = 0; i < kHeadings; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kHeadings;
    const Ground dir(std::cos(a), std::sin(a));
    Trajectory walk(me.pos);
    walk.walkTo(me.pos + dir * speed * kHorizon, speed);
    consider(dir, walk);
  }
  return best;
}

}  // namespace bot
