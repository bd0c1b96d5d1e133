#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

using engine::platform::FramePacer;
using namespace std::chrono_literals;

namespace {
using Clock = FramePacer::Clock;
Clock::duration periodOf(int fps) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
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

TEST(FramePacer, ALateFrameStartsAtOnceAndAVeryLateOneStartsANewSchedule) {
  FramePacer pacer;
  const Clock::time_point start{};
  pacer.nextDeadline(start, 60);
  // A frame 5 ms too long: the next one starts at once, and the one after is back on schedule.
  auto late = start + kPeriod + 5ms;
  EXPECT_EQ(pacer.nextDeadline(late, 60), late);
  EXPECT_EQ(pacer.nextDeadline(late + 1ms, 60), start + 2 * kPeriod);
  // A second-long stall: no burst of catch-up frames but a new schedule from then on.
  auto stalled = start + 1s;
  EXPECT_EQ(pacer.nextDeadline(stalled, 60), stalled);
  EXPECT_EQ(pacer.nextDeadline(stalled + 1ms, 60), stalled + kPeriod);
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
