#pragma once
// Sleeps out the rest of a frame. Frame starts follow each other by exactly one period, so the
// average rate holds even when sleeps overshoot; a late frame starts the next at once. A frame more
// than a period late also starts at once, and the schedule skips the periods it missed rather than
// racing to catch up, but keeps its phase: frames go on starting on the same grid, so a timer due a
// whole number of frames after the schedule began is met on time rather than up to a frame late.
#include <chrono>

namespace engine::platform {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts the schedule at `origin` (the first frame's start) rather than at the first wait.
  void begin(Clock::time_point origin, int fps);
  // Blocks until the next frame is due at `fps`; returns at once for fps <= 0.
  void wait(int fps);
  // When the next frame is due, given the time now (the end of this frame); advances the schedule.
  Clock::time_point nextDeadline(Clock::time_point now, int fps);

 private:
  Clock::time_point deadline_{};
  int fps_ = 0;
};

}  // namespace engine::platform
