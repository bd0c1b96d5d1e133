#pragma once
// Where the cars will be over the next seconds, and whether a walk keeps clear of them. A driving
// car keeps its velocity (lanes are straight); a car a lane is about to release appears at the
// lane's start; a car steering back onto its lane keeps turning as it turns now; a crashed car
// tumbles where physics takes it, so it is followed only a short way ahead and given a wider berth,
// widest before and behind it, where it drives off when it recovers.
#include <array>
#include <optional>
#include <vector>

#include "bot/StreetView.h"

namespace bot {

struct Berth {
  float margin = 0.6f;         // room kept between the character and a driving car, m
  float crashedMargin = 1.6f;  // and a crashed one, all round
  float restartRoom = 3.5f;    // and before and behind a crashed one, which may drive off at once
};

// A walk as a few timed points, straight between them; before the first and after the last the
// walker stands.
class Trajectory {
 public:
  Trajectory() = default;
  explicit Trajectory(Ground start) { add(start, 0); }
  // Walks on from the last point to `to` at `speed`, then stands there for `hold` seconds.
  Trajectory& walkTo(Ground to, float speed, float hold = 0);
  void add(Ground at, float when);
  Ground at(float t) const;
  // at() for times that never go back, without searching the points again: the same values.
  class Cursor {
   public:
    explicit Cursor(const Trajectory& walk) : walk_(walk) {}
    Ground at(float t) {
      const Trajectory& w = walk_;
      if (w.count_ == 0) return Ground(0.0f);
      if (t <= w.when_[0]) return w.at_[0];
      while (segment_ < w.count_ && t > w.when_[segment_]) ++segment_;
      if (segment_ == w.count_) return w.at_[w.count_ - 1];
      const int i = segment_;
      const float span = w.when_[i] - w.when_[i - 1];
      const float f = span > 0 ? (t - w.when_[i - 1]) / span : 1.0f;
      return w.at_[i - 1] + (w.at_[i] - w.at_[i - 1]) * f;
    }

   private:
    const Trajectory& walk_;
    int segment_ = 1;
  };
  // The box the walk covers over [0, until]: straight between its points, its corners and ends bound it.
  void bounds(float until, Ground& lo, Ground& hi) const;
  float duration() const { return count_ ? when_[count_ - 1] : 0; }
  Ground last() const { return count_ ? at_[count_ - 1] : Ground(0.0f); }

 private:
  static constexpr int kMax = 6;
  std::array<Ground, kMax> at_{};
  std::array<float, kMax> when_{};
  int count_ = 0;
};

struct CarPose {
  Ground pos{0.0f};
  Ground forward{0.0f, 1.0f};
};
// The car's centre and heading t seconds from now; nullopt while it has not appeared yet. A
// turning car keeps turning, but not by more than a right angle.
std::optional<CarPose> carAt(const CarView& car, float t);
// Whether a character of `radius` standing at `p` t seconds from now touches the car, with the
// berth to spare.
bool touches(const CarView& car, Ground p, float t, float radius, const Berth& berth);
// How a walk meets the cars over [0, horizon]: the first moment it touches one, and how long it
// touches them in all (an escape from a car already too near touches it least). Nullopt when it
// keeps clear.
struct Contact {
  float first = 0;
  float total = 0;
};
std::optional<Contact> contact(const std::vector<CarView>& cars, const Trajectory& walk, float horizon, float radius,
                               const Berth& berth);

}  // namespace bot
