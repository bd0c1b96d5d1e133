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

namespace {

bool touchesAt(const CarView& car, const std::optional<CarPose>& pose, Ground p, float radius, const Berth& berth) {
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

bool sameCar(const CarView& a, const CarView& b) {
  return a.pos == b.pos && a.velocity == b.velocity && a.turnRate == b.turnRate && a.forward == b.forward &&
         a.halfSize == b.halfSize && a.crashed == b.crashed && a.appearsIn == b.appearsIn;
}

// The cars' poses at contact()'s look times over a horizon. The bot scores some thirty walks against
// the same cars each frame: the poses are worked out once and kept while the cars stay the same.
class PoseTable {
 public:
  void update(const std::vector<CarView>& cars, float horizon) {
    if (horizon == horizon_ && cars.size() == cars_.size() && std::equal(cars.begin(), cars.end(), cars_.begin(), sameCar))
      return;
    cars_ = cars;
    horizon_ = horizon;
    times_.clear();
    for (float t = 0; t <= horizon + 1e-4f; t += kStep) times_.push_back(t);
    poses_.clear();
    now_.clear();
    for (const CarView& car : cars_) {
      now_.push_back(carAt(car, std::max(car.appearsIn, 0.0f)));
      for (float t : times_) poses_.push_back(carAt(car, t));
    }
  }
  const std::vector<float>& times() const { return times_; }
  const std::optional<CarPose>& now(std::size_t car) const { return now_[car]; }
  const std::optional<CarPose>& at(std::size_t car, std::size_t time) const { return poses_[car * times_.size() + time]; }

 private:
  std::vector<CarView> cars_;
  float horizon_ = -1;
  std::vector<float> times_;
  std::vector<std::optional<CarPose>> now_, poses_;
};

}  // namespace

bool touches(const CarView& car, Ground p, float t, float radius, const Berth& berth) {
  return touchesAt(car, carAt(car, t), p, radius, berth);
}

std::optional<Contact> contact(const std::vector<CarView>& cars, const Trajectory& walk, float horizon, float radius,
                               const Berth& berth) {
  static PoseTable table;  // the game's one thread
  table.update(cars, horizon);
  // The walk stays within `walkReach` of its start; a car that cannot come that near is skipped.
  const Ground start = walk.at(0);
  float walkReach = 0;
  for (float t = 0; t <= horizon + kStep; t += 4 * kStep) walkReach = std::max(walkReach, glm::length(walk.at(t) - start));
  std::optional<Contact> met;
  for (std::size_t c = 0; c < cars.size(); ++c) {
    const CarView& car = cars[c];
    const float carReach = glm::length(car.velocity) * horizon + car.halfSize.y + radius + berth.crashedMargin +
                           berth.restartRoom;
    const auto& now = table.now(c);
    if (!now || glm::length(now->pos - start) > walkReach + carReach + kSlack) continue;
    const std::vector<float>& times = table.times();
    for (std::size_t k = 0; k < times.size(); ++k) {
      const float t = times[k];
      if (!touchesAt(car, table.at(c, k), walk.at(t), radius, berth)) continue;
      if (!met) met = Contact{t, 0};
      met->first = std::min(met->first, t);
      met->total += kStep;
    }
  }
  return met;
}

}  // namespace bot
