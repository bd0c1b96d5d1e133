/*
 * Tests the free function engine::trace, which writes to the live Engine's trace and is switched
 * on here by setCapture. Fields may be passed as a callable, so call sites pay nothing for them
 * while tracing is off. The second test installs and removes a wall clock between lines.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

TEST(Trace, FieldsAreBuiltOnlyWhenTheTraceIsWritten) {
  engine::Engine e;
  int built = 0;
  // Counts its own calls, which shows whether the fields were built.
  auto fields = [&] {
    ++built;
    return engine::TraceFields{{"car", "Taxi/0/1"}};
  };
  engine::trace("car_parked", fields);
  engine::trace("game_started");
  EXPECT_EQ(built, 0);
  EXPECT_FALSE(engine::tracing());

  e.trace().setCapture(true);
  engine::trace("car_parked", fields);
  engine::trace("game_started");
  EXPECT_EQ(built, 1);
  ASSERT_EQ(e.trace().lines().size(), 2u);
  EXPECT_EQ(e.trace().events("car_parked").at(0)["car"], "Taxi/0/1");
  EXPECT_EQ(e.trace().events("game_started").size(), 1u);
}

TEST(Trace, WallClockAddsItsMillisecondsToEveryLineOnlyWhenSet) {
  engine::Engine e;
  e.trace().setCapture(true);
  engine::trace("game_started");
  double ms = 12.34;
  // The clock is called anew for each line, so changing ms changes the next stamp.
  e.trace().setWallClock([&] { return ms; });
  engine::trace("car_parked", [] { return engine::TraceFields{{"car", "Taxi/0/1"}}; });
  ms = 15;
  engine::trace("game_ended");
  e.trace().setWallClock(nullptr);
  engine::trace("game_started");

  ASSERT_EQ(e.trace().lines().size(), 4u);
  EXPECT_EQ(e.trace().lines()[0].find("wall"), std::string::npos);
  // The stamp is rounded to one decimal: 12.34 is written as 12.3.
  EXPECT_EQ(e.trace().lines()[1], R"({"frame":0,"t":0.0,"wall":12.3,"event":"car_parked","car":"Taxi/0/1"})");
  EXPECT_EQ(e.trace().events("game_ended").at(0)["wall"], 15.0);
  EXPECT_EQ(e.trace().lines()[3].find("wall"), std::string::npos);
}
