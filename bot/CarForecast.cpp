#include "bot/CarForecast.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

void Trajectory::bounds(float until, Ground& lo, Ground& hi) const {
  lo = hi = at(0);
  for (int i = 0; i < count_ && when_[i] < until; ++i) {
    lo = glm::min(lo, at_[i]);
    hi = glm::max(hi, at_[i]);
  }
  const Ground end = at(until);
  lo = glm::min(lo, end);
  hi = glm::max(hi, end);
}

namespace {

// What carAt() works out from the car alone, once for the many times a forecast asks about.
class Course {
 public:
  explicit Course(const CarView& car)
      : car_(car), speed_(glm::length(car.velocity)), straight_(std::abs(car.turnRate) < 1e-3f || speed_ < 1e-3f) {
    if (straight_) return;
    capAfter_ = kMaxTurn / std::abs(car.turnRate);
    a0_ = std::atan2(car.velocity.y, car.velocity.x);
    sin0_ = std::sin(a0_);
    cos0_ = std::cos(a0_);
    radius_ = speed_ / car.turnRate;
  }

  std::optional<CarPose> at(float t) const {
    const CarView& car = car_;
    if (t < car.appearsIn) return std::nullopt;
    const float ahead = car.crashed ? std::min(t, kCrashedLookAhead) : t - car.appearsIn;
    if (straight_) return CarPose{car.pos + car.velocity * ahead, car.forward};
    // Along an arc until the turn reaches its cap, then straight on.
    const float turning = std::min(ahead, capAfter_);
    const float a1 = a0_ + car.turnRate * turning;
    const Ground heading(std::cos(a1), std::sin(a1));
    Ground pos = car.pos + radius_ * Ground(std::sin(a1) - sin0_, cos0_ - std::cos(a1));
    pos += heading * speed_ * (ahead - turning);
    const float turned = a1 - a0_, c = std::cos(turned), s = std::sin(turned);
    const Ground forward(car.forward.x * c - car.forward.y * s, car.forward.x * s + car.forward.y * c);
    return CarPose{pos, forward};
  }

 private:
  const CarView& car_;
  float speed_;
  bool straight_;
  float capAfter_ = 0;  // seconds of turning until the cap
  float a0_ = 0, sin0_ = 0, cos0_ = 0;
  float radius_ = 0;
};

}  // namespace

std::optional<CarPose> carAt(const CarView& car, float t) { return Course(car).at(t); }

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

// Farthest a character's centre can be from the car's centre and still touch it (forward's length
// scales the along and side distances; a short margin covers rounding). Infinite for a degenerate heading.
float touchReach(const CarView& car, float radius, const Berth& berth) {
  const float heading = glm::length(car.forward);
  if (heading < 1e-3f) return std::numeric_limits<float>::infinity();
  const float room = radius + berth.margin;
  const float side = car.halfSize.x + room;
  const float along = car.halfSize.y + room + (car.crashed ? berth.restartRoom : 0.0f);
  float reach = std::sqrt(along * along + side * side) / heading;
  if (car.crashed) reach = std::max(reach, car.halfSize.y + radius + berth.crashedMargin);
  return reach * 1.001f + 1e-3f;
}

struct Span {
  Ground lo{std::numeric_limits<float>::max()};
  Ground hi{std::numeric_limits<float>::lowest()};
  void include(Ground p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bool meets(const Span& o, float reach) const {
    return lo.x - reach <= o.hi.x && o.lo.x <= hi.x + reach && lo.y - reach <= o.hi.y && o.lo.y <= hi.y + reach;
  }
};

// The cars' poses at contact()'s look times over a horizon, and the ground each car covers. The bot
// scores some thirty walks against the same cars each frame: a car's poses are worked out the first
// time a walk comes near it and kept while the cars stay the same.
class PoseTable {
 public:
  void update(const std::vector<CarView>& cars, float horizon) {
    if (horizon == horizon_ && cars.size() == cars_.size() && std::equal(cars.begin(), cars.end(), cars_.begin(), sameCar))
      return;
    cars_ = cars;
    horizon_ = horizon;
    times_.clear();
    for (float t = 0; t <= horizon + 1e-4f; t += kStep) times_.push_back(t);
    poses_.resize(cars_.size() * times_.size());
    spans_.resize(cars_.size());
    made_.assign(cars_.size(), false);
    now_.clear();
    speeds_.clear();
    for (const CarView& car : cars_) {
      now_.push_back(carAt(car, std::max(car.appearsIn, 0.0f)));
      speeds_.push_back(glm::length(car.velocity));
    }
    distancesMade_ = false;
  }
  const std::vector<float>& times() const { return times_; }
  const std::optional<CarPose>& now(std::size_t car) const { return now_[car]; }
  float speed(std::size_t car) const { return speeds_[car]; }
  // How far the car is now from `from` (every walk the bot scores in a frame starts where it stands).
  float distance(std::size_t car, Ground from) {
    if (!distancesMade_ || from != distanceFrom_) {
      distancesMade_ = true;
      distanceFrom_ = from;
      distances_.clear();
      for (const auto& now : now_) distances_.push_back(now ? glm::length(now->pos - from) : 0.0f);
    }
    return distances_[car];
  }
  // The car's pose at each look time.
  const std::optional<CarPose>* poses(std::size_t car) {
    make(car);
    return &poses_[car * times_.size()];
  }
  const Span& span(std::size_t car) {  // empty while it never appears
    make(car);
    return spans_[car];
  }

 private:
  void make(std::size_t car) {
    if (made_[car]) return;
    made_[car] = true;
    Span span;
    std::optional<CarPose>* row = &poses_[car * times_.size()];
    const Course course(cars_[car]);
    for (std::size_t k = 0; k < times_.size(); ++k) {
      row[k] = course.at(times_[k]);
      if (row[k]) span.include(row[k]->pos);
    }
    spans_[car] = span;
  }

  std::vector<CarView> cars_;
  float horizon_ = -1;
  std::vector<float> times_;
  std::vector<std::optional<CarPose>> now_, poses_;
  std::vector<float> speeds_, distances_;
  bool distancesMade_ = false;
  Ground distanceFrom_{0.0f};
  std::vector<Span> spans_;
  std::vector<bool> made_;
};

}  // namespace

bool touches(const CarView& car, Ground p, float t, float radius, const Berth& berth) {
  return touchesAt(car, carAt(car, t), p, radius, berth);
}

std::optional<Contact> contact(const std::vector<CarView>& cars, const Trajectory& walk, float horizon, float radius,
                               const Berth& berth) {
  static PoseTable table;  // the game's one thread
  static std::vector<Ground> walkAt;
  table.update(cars, horizon);
  // The walk stays within `walkReach` of its start; a car that cannot come that near is skipped.
  const Ground start = walk.at(0);
  float farthest = 0;  // squared: one root at the end gives the same as the longest of the roots
  Trajectory::Cursor reachCursor(walk);
  for (float t = 0; t <= horizon + kStep; t += 4 * kStep) {
    const Ground d = reachCursor.at(t) - start;
    farthest = std::max(farthest, glm::dot(d, d));
  }
  const float walkReach = std::sqrt(farthest);
  const std::vector<float>& times = table.times();
  Span walkSpan;
  walk.bounds(times.empty() ? 0.0f : times.back(), walkSpan.lo, walkSpan.hi);
  bool walked = false;  // walkAt: where the walk is at each look, once a car comes near enough
  std::optional<Contact> met;
  for (std::size_t c = 0; c < cars.size(); ++c) {
    const CarView& car = cars[c];
    const float carReach = table.speed(c) * horizon + car.halfSize.y + radius + berth.crashedMargin + berth.restartRoom;
    if (!table.now(c) || table.distance(c, start) > walkReach + carReach + kSlack) continue;
    // Looks where the walk is out of the car's reach cannot touch it.
    const float reach = touchReach(car, radius, berth);
    if (!table.span(c).meets(walkSpan, reach)) continue;
    if (!walked) {
      walked = true;
      walkAt.clear();
      Trajectory::Cursor cursor(walk);
      for (float t : times) walkAt.push_back(cursor.at(t));
    }
    const float reach2 = reach * reach;
    const std::optional<CarPose>* poses = table.poses(c);
    for (std::size_t k = 0; k < times.size(); ++k) {
      const auto& pose = poses[k];
      if (!pose) continue;
      const Ground d = walkAt[k] - pose->pos;
      if (glm::dot(d, d) > reach2 || !touchesAt(car, pose, walkAt[k], radius, berth)) continue;
      const float t = times[k];
      if (!met) met = Contact{t, 0};
      met->first = std::min(met->first, t);
      met->total += kStep;
    }
  }
  return met;
}

}  // namespace bot
