#pragma once
// Haptic feedback by kind (a service: engine.service<Haptics>()). Every play is a "haptic" trace
// event {"type": kind name}; where a rumble device exists it also rumbles with the kind's pattern.
// This base class has no device (headless).
#include <array>

namespace engine {

struct RumblePattern {
  float strength = 0.5f;  // 0..1
  int milliseconds = 40;
};

class Haptics {
 public:
  static constexpr int kMaxKinds = 16;

  virtual ~Haptics() = default;

  void play(int kind, const char* kindName);
  // The rumble of a kind (kinds outside 0..kMaxKinds-1 use the default pattern).
  void setPattern(int kind, RumblePattern pattern);
  RumblePattern pattern(int kind) const;
  long playCount() const { return plays_; }
  virtual bool hasDevice() const { return false; }

 protected:
  virtual void rumble(const RumblePattern&) {}

 private:
  std::array<RumblePattern, kMaxKinds> patterns_{};
  long plays_ = 0;
};

}  // namespace engine
