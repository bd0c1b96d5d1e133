// Driving a lane: the first heading, turning, the end of the lane, and parking from any state.
#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "tests/traffic/TrafficWorld.h"

namespace traffic_test {
namespace {

using traffic::CarController;
using traffic::RoadScript;

float headingChange(glm::quat a, glm::quat b) { return engine::angleBetween(a, b); }

TEST_F(TrafficWorld, ACarFirstFacesTheLaneEndThenTurnsAtMost135DegreesASecond) {
  RoadScript& r = road({{0, -60, 60}}, {carTemplate()});
  // Only the end point moves; the path points stay along X. The car therefore starts 90 degrees
  // off its path and has to turn, which at 135 degrees a second takes about 0.67 s, well inside
  // the 100 frames measured below.
  r.lanes[0].endP->setPosition({-60, 0, 50});  // straight ahead of the spawn point along +z
  runFrames(1);
  CarController& car = release(r);
  EXPECT_TRUE(engine::approxEqual(car.transform().forward(), engine::kForward));
  float largest = 0;
  glm::quat last = car.transform().rotation();
  for (int i = 0; i < 100; ++i) {
    runFrames(1);
    largest = std::max(largest, headingChange(last, car.transform().rotation()));
    last = car.transform().rotation();
  }
  // Taking the largest step checks both sides of the limit: one faster frame would push it over,
  // and a car that never turned at the full rate would leave it under.
  EXPECT_NEAR(largest, 135 * kStep, 0.01f) << "turning as fast as allowed, no faster";
  EXPECT_GT(car.transform().forward().x, 0.99f) << "now heading for the path points";
  EXPECT_NEAR(car.transform().position().y, 0, 1e-4);
}

TEST_F(TrafficWorld, ACarStopsWithin3MetresOfTheLastPointShrinksAwayAndParks) {
  RoadScript& r = road({{0, -20, 20, 2}}, {carTemplate()});
  runFrames(1);
  CarController& car = release(r);
  while (car.isMoving) runFrames(1);
  const glm::vec3 stop = car.transform().position();
  EXPECT_GT(stop.x, 17);
  EXPECT_LT(stop.x, 20);
  ASSERT_EQ(events("car_leaving").size(), 1u);
  int frames = 0;
  // The position is compared before each step, so the car's place after parking is not held
  // against the stopping point. The cap of 100 frames turns a car that never parks into a failed
  // count instead of an endless loop.
  while (car.object().activeSelf() && frames < 100) {
    EXPECT_EQ(car.transform().position(), stop) << "shrinks on the spot";
    runFrames(1);
    ++frames;
  }
  // √3 at speed × 0.5 a second: 9 frames to nothing, one to start parking, parked the next.
  EXPECT_EQ(frames, 11);
  EXPECT_EQ(car.transform().localScale(), engine::kOne3);
  EXPECT_EQ(r.lanes[0].deactiveCars, std::vector<CarController*>{&car});
  EXPECT_TRUE(r.lanes[0].activeCars.empty());
  EXPECT_EQ(events("car_parked").size(), 1u);
}

TEST_F(TrafficWorld, ASwitchedOffCarStandsStillButStillTakesCrashes) {
  RoadScript& r = road({{0}}, {carTemplate()});
  runFrames(1);
  CarController& car = release(r);
  runSeconds(0.5);
  // This switches off the component, not the object: the car stops driving, while a direct call to
  // CrashControl still lowers its health, here from 100 to 70.
  car.setEnabled(false);
  const glm::vec3 at = car.transform().position();
  runSeconds(1);
  EXPECT_EQ(car.transform().position(), at);
  car.CrashControl(30);
  EXPECT_EQ(car.hp, 70);
  EXPECT_TRUE(car.isCrashed);
  car.setEnabled(true);
  car.ContinueTheCar();
  runFrames(1);
  EXPECT_NE(car.transform().position(), at);
}

// Parking from every state puts the car back as the template has it, in its pool only.
TEST(TrafficParking, FromEveryStateTheCarComesBackWhole) {
  struct Case {
    const char* state;
    // Takes a car that has been released and driven for one frame into the state under test. It
    // may also leave the car already parked, as the last case does.
    std::function<void(Street&, CarController&)> reach;
  };
  const Case cases[] = {
      {"driving", [](Street& s, CarController&) { s.runSeconds(0.5); }},
      {"crashed", [](Street& s, CarController& car) {
         car.CrashControl(25);
         s.runSeconds(0.3);
       }},
      {"recovering", [](Street& s, CarController& car) {
         car.CrashControl(25);
         s.lieStill(car, {0, 0, 1}, {0, 90, 0});
         s.runSeconds(1.6);
         ASSERT_TRUE(car.isCorrectingPath);
       }},
      {"broken", [](Street& s, CarController& car) {
         car.CrashControl(100);
         s.runSeconds(0.5);
       }},
      {"thrown while leaving", [](Street& s, CarController& car) {
         while (!car.scaleDown) s.runFrames(1);
         car.CrashControl(25);
         // It finishes shrinking and parks by itself.
         while (car.object().activeSelf()) s.runFrames(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // A new street for each case starts the trace and the pool afresh, so the checks for one
    // car_parked event and one parked car count this case alone.
    Street s;
    RoadScript& r = s.road({{0, -10, 30, 2}}, {s.carTemplate()});
    s.runFrames(1);
    CarController& car = s.release(r);
    s.runFrames(1);
    c.reach(s, car);
    // The last case has already parked by itself, and a second parking would upset the single one
    // expected below. For the others the sequence needs two frames: one to start, one to park.
    if (car.object().activeSelf()) {
      car.startSequence(car.DeactivateCar(0));
      s.runFrames(2);
    }
    EXPECT_FALSE(car.object().activeSelf());
    EXPECT_EQ(r.lanes[0].deactiveCars, std::vector<CarController*>{&car});
    EXPECT_TRUE(r.lanes[0].activeCars.empty());
    EXPECT_EQ(car.transform().localScale(), engine::kOne3);
    EXPECT_EQ(car.hp, 100);
    EXPECT_FALSE(car.isMoving || car.isCrashed || car.isBroken || car.isCorrectingPath);
    EXPECT_TRUE(car.fullMesh->activeSelf());
    EXPECT_FALSE(car.brokenMesh->activeSelf());
    EXPECT_EQ(car.fullMesh->getComponent<engine::MeshRenderer>()->blendShapeWeight(0), 0);
    EXPECT_TRUE(car.carCollider->enabled() && car.carTrigger->enabled());
    for (engine::SceneObject* piece : car.pieces()) EXPECT_FALSE(piece->activeSelf());
    EXPECT_EQ(s.events("car_parked").size(), 1u);

    // Out again, it drives level along its lane.
    s.release(r);
    // The pool holds just this one car, so the release brings the same one back. Starting near x
    // -10 it must cover more than 5 m in the second, and y and z near 0 show that no shift is left
    // from its last trip.
    s.runSeconds(1);
    EXPECT_NEAR(car.transform().position().y, 0, 1e-3);
    EXPECT_NEAR(car.transform().position().z, 0, 1e-3);
    EXPECT_GT(car.transform().position().x, -5);
  }
}

}  // namespace
}  // namespace traffic_test
