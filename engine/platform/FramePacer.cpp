#include "engine/platform/FramePacer.h"

#include <thread>

namespace engine::platform {

FramePacer::Clock::time_point FramePacer::nextDeadline(Clock::time_point now, int fps) {
  if (fps <= 0) {
    fps_ = 0;
    return now;
  }
  if (fps != fps_) {  // the first frame, or a new rate: the schedule starts now
    fps_ = fps;
    deadline_ = now;
    return now;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  deadline_ += period;
  if (deadline_ >= now) return deadline_;
  // Late: start at once. Slightly late keeps the schedule (the average rate holds); far behind
  // starts a new one rather than rushing a burst of frames.
  if (now - deadline_ > period) deadline_ = now;
  return now;
}

void FramePacer::wait(int fps) {
  auto due = nextDeadline(Clock::now(), fps);
  std::this_thread::sleep_until(due);
}

}  // namespace engine::platform
