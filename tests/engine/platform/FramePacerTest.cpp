#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

using engine::platform::FramePacer;
using namespace std::chrono_literals;

namespace {
using Clock = FramePacer::Clock;
Clock::duration periodOf(int fps) {
  return std::chrono::ceil<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
}
const Clock::duration kPeriod = periodOf(60);
}  // namespace

TEST(FramePacer, FramesStartOnePeriodApartWithoutDrift) {
  FramePacer pacer;
  const Clock::time_point start{};
  auto due = pacer.nextDeadline(start, 60);
  EXPECT_EQ(due, start);
  // 5 ms of work a frame and sleeps that overshoot by 2 ms keep the schedule of the first frame.
  for (int i = 1; i <= 600; ++i) {
    due = pacer.nextDeadline(due + 2ms + 5ms, 60);
    ASSERT_EQ(due, start + i * kPeriod) << "frame " << i;
  }
}

TEST(FramePacer, ALateFrameStartsAtOnceAndAVeryLateOneKeepsTheGrid) {
  FramePacer pacer;
  const Clock::time_point start{};
  pacer.nextDeadline(start, 60);
  // A frame 5 ms too long: the next one starts at once, and the one after is back on schedule.
  auto late = start + kPeriod + 5ms;
  EXPECT_EQ(pacer.nextDeadline(late, 60), late);
  EXPECT_EQ(pacer.nextDeadline(late + 1ms, 60), start + 2 * kPeriod);
  // A stall of about a second: the next frame starts at once, then no burst of catch-up frames,
  // but the frames go on at the grid's next point.
  auto stalled = start + 1003ms;
  EXPECT_EQ(pacer.nextDeadline(stalled, 60), stalled);
  EXPECT_EQ(pacer.nextDeadline(stalled + 1ms, 60), start + 61 * kPeriod);
  EXPECT_EQ(pacer.nextDeadline(start + 61 * kPeriod + 2ms, 60), start + 62 * kPeriod);
}

TEST(FramePacer, AMachineTooSlowForTheRateRunsFlatOut) {
  // Frames of 25 ms against 60 a second: none waits (no drop to every other period).
  FramePacer pacer;
  Clock::time_point now{};
  pacer.nextDeadline(now, 60);
  for (int i = 1; i <= 120; ++i) {
    now += 25ms;
    ASSERT_EQ(pacer.nextDeadline(now, 60), now) << "frame " << i;
  }
}

TEST(FramePacer, AScheduleBegunAtTheFirstFrameMeetsATimerAfterSlowFirstFrames) {
  // The first frames are long (the window opening, first draws); a timer due a quarter of a
  // second after the first frame began is met by the frame that starts then, not one up to a
  // period later.
  FramePacer pacer;
  const Clock::time_point origin{};
  pacer.begin(origin, 60);
  auto now = origin + 64ms;
  EXPECT_EQ(pacer.nextDeadline(now, 60), now);
  now += 40ms;
  EXPECT_EQ(pacer.nextDeadline(now, 60), now);
  Clock::time_point frame = now;
  while (frame < origin + 250ms) frame = pacer.nextDeadline(frame + 3ms, 60);
  EXPECT_EQ(frame, origin + 15 * kPeriod);
  EXPECT_GE(frame - origin, 250ms);
}

TEST(FramePacer, ANewRateStartsOverAndNoRateMeansNoWait) {
  FramePacer pacer;
  const Clock::time_point start{};
  pacer.nextDeadline(start, 60);
  auto now = start + 1ms;
  EXPECT_EQ(pacer.nextDeadline(now, 30), now);
  EXPECT_EQ(pacer.nextDeadline(now + 1ms, 30), now + periodOf(30));
  EXPECT_EQ(pacer.nextDeadline(now, 0), now);
  EXPECT_EQ(pacer.nextDeadline(now, -1), now);
}
