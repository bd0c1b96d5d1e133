#include "engine/platform/FramePacer.h"

#include <thread>

namespace engine::platform {

void FramePacer::begin(Clock::time_point origin, int fps) {
  fps_ = fps > 0 ? fps : 0;
  deadline_ = origin;
}

FramePacer::Clock::time_point FramePacer::nextDeadline(Clock::time_point now, int fps) {
  if (fps <= 0) {
    fps_ = 0;
    return now;
  }
  if (fps != fps_) {  // the first frame, or a new rate: the schedule starts now
    begin(now, fps);
    return now;
  }
  // Rounded up, so that n periods after the start is never short of n / fps seconds.
  const auto period = std::chrono::ceil<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  deadline_ += period;
  if (deadline_ >= now) return deadline_;
  // Late: start at once. Slightly late keeps the schedule (the average rate holds); far behind
  // drops the frames it missed, keeping the grid.
  if (now - deadline_ > period) deadline_ += (now - deadline_) / period * period;
  return now;
}

void FramePacer::wait(int fps) {
  auto due = nextDeadline(Clock::now(), fps);
  std::this_thread::sleep_until(due);
}

}  // namespace engine::platform
