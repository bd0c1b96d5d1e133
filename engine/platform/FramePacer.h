#pragma once
// Sleeps out the rest of a frame. Frame starts follow each other by exactly one period, so the
// average rate holds even when sleeps overshoot; a late frame starts the next at once, and one
// more than a period behind starts a new schedule instead of racing to catch up.
#include <chrono>

namespace engine::platform {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Blocks until the next frame is due at `fps`; returns at once for fps <= 0.
  void wait(int fps);
  // When the next frame is due, given the time now (the end of this frame); advances the schedule.
  Clock::time_point nextDeadline(Clock::time_point now, int fps);

 private:
  Clock::time_point deadline_{};
  int fps_ = 0;
};

}  // namespace engine::platform
