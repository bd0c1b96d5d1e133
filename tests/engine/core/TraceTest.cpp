#include <gtest/gtest.h>

#include "engine/core/Engine.h"

TEST(Trace, FieldsAreBuiltOnlyWhenTheTraceIsWritten) {
  engine::Engine e;
  int built = 0;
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
