#include "bot/CarForecast.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace bot {
namespace {

constexpr float kStep = 0.04f;             // seconds between two looks along a walk
constexpr float kCrashedLookAhead = 0.5f;  // a tumbling car's course is not worth guessing further
constexpr float kMaxTurn = 1.5707963f;     // rad: a car steering back onto its lane turns no further
constexpr float kSlack = 3.0f;             // metres added to the reach estimates, which sample coarsely

}  // namespace

Trajectory& Trajectory::walkTo(Ground to, float speed, float hold) {
  const Ground from = last();
  const float start = duration();
  add(to, start + (speed > 0 ? glm::length(to - from) / speed : 0));
  if (hold > 0) add(to, duration() + hold);
  return *this;
}

void Trajectory::add(Ground at, float when) {
  if (count_ == kMax) return;
  at_[count_] = at;
  when_[count_] = when;
  ++count_;
}

Ground Trajectory::at(float t) const {
  if (count_ == 0) return Ground(0.0f);
  if (t <= when_[0]) return at_[0];
  for (int i = 1; i < count_; ++i) {
    if (t <= when_[i]) {
      const float span = when_[i] - when_[i - 1];
      const float f = span > 0 ? (t - when_[i - 1]) / span : 1.0f;
      return at_[i - 1] + (at_[i] - at_[i - 1]) * f;
    }
  }
  return at_[count_ - 1];
}

std::optional<CarPose> carAt(const CarView& car, float t) {
  if (t < car.appearsIn) return std::nullopt;
  const float ahead = car.crashed ? std::min(t, kCrashedLookAhead) : t - car.appearsIn;
  const float speed = glm::length(car.velocity);
  if (std::abs(car.turnRate) < 1e-3f || speed < 1e-3f) return CarPose{car.pos + car.velocity * ahead, car.forward};
  // Along an arc until the turn reaches its cap, then straight on.
  const float turning = std::min(ahead, kMaxTurn / std::abs(car.turnRate));
  const float a0 = std::atan2(car.velocity.y, car.velocity.x);
  const float a1 = a0 + car.turnRate * turning;
  const float r = speed / car.turnRate;
  const Ground heading(std::cos(a1), std::sin(a1));
  Ground pos = car.pos + r * Ground(std::sin(a1) - std::sin(a0), std::cos(a0) - std::cos(a1));
  pos += heading * speed * (ahead - turning);
  const float turned = a1 - a0, c = std::cos(turned), s = std::sin(turned);
  const Ground forward(car.forward.x * c - car.forward.y * s, car.forward.x * s + car.forward.y * c);
  return CarPose{pos, forward};
}

bool touches(const CarView& car, Ground p, float t, float radius, const Berth& berth) {
  const auto pose = carAt(car, t);
  if (!pose) return false;
  const Ground d = p - pose->pos;
  const Ground f = pose->forward;
  const float along = std::abs(glm::dot(d, f));
  const float side = std::abs(d.x * f.y - d.y * f.x);
  const float room = radius + berth.margin;
  if (car.crashed) {
    const float reach = car.halfSize.y + radius + berth.crashedMargin;
    if (glm::dot(d, d) < reach * reach) return true;
    return along < car.halfSize.y + room + berth.restartRoom && side < car.halfSize.x + room;
  }
  return along < car.halfSize.y + room && side < car.halfSize.x + room;
}

std::optional<Contact> contact(const std::vector<CarView>& cars, const Trajectory& walk, float horizon, float radius,
                               const Berth& berth) {
  // The walk stays within `walkReach` of its start; a car that cannot come that near is skipped.
  const Ground start = walk.at(0);
  float walkReach = 0;
  for (float t = 0; t <= horizon + kStep; t += 4 * kStep) walkReach = std::max(walkReach, glm::length(walk.at(t) - start));
  std::optional<Contact> met;
  for (const CarView& car : cars) {
    const float carReach = glm::length(car.velocity) * horizon + car.halfSize.y + radius + berth.crashedMargin +
                           berth.restartRoom;
    const auto now = carAt(car, std::max(car.appearsIn, 0.0f));
    if (!now || glm::length(now->pos - start) > walkReach + carReach + kSlack) continue;
    for (float t = 0; t <= horizon + 1e-4f; t += kStep) {
      if (!touches(car, walk.at(t), t, radius, berth)) continue;
      if (!met) met = Contact{t, 0};
      met->first = std::min(met->first, t);
      met->total += kStep;
    }
  }
  return met;
}

}  // namespace bot
