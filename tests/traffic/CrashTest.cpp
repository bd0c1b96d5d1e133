// Counting crashes, throwing the car, and what the ground check makes of how it lies.
#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "tests/traffic/TrafficWorld.h"

namespace traffic_test {
namespace {

using traffic::CarController;
using traffic::RoadScript;

// One car driving along +x on lane z = 0, released and under way.
class CrashWorld : public TrafficWorld {
 protected:
  // The road is made in the initialiser list because r is a reference; the car is released one
  // frame later, and each test starts with it half a second into its drive.
  CrashWorld() : r(road({{0, -60, 60}}, {carTemplate()})) {
    runFrames(1);
    car = &release(r);
    runSeconds(0.5);
  }
  RoadScript& r;
  CarController* car = nullptr;
};

// Each case plays a list of crashes on a fresh street. Only the partner of the last counted crash
// is ignored, and a crash without a partner clears that memory: 0, -1, 0 counts three times. With
// 100 health and 25 damage a crash, the fourth breaks the car, and from then on nothing counts.
TEST(TrafficCrash, CountsEveryCrashButARepeatedPartnerOrABrokenCar) {
  struct Call {
    float damage;
    int partner;  // -1 none, 0 the car itself, 1 another car
  };
  struct Case {
    const char* what;
    std::vector<Call> calls;
    int counted;
    bool broken;
  };
  const Case cases[] = {
      {"the same partner twice counts once", {{25, 0}, {25, 0}}, 1, false},
      {"an object crash is never ignored", {{25, 0}, {25, -1}, {25, -1}}, 3, false},
      {"after an object crash the partner counts again", {{25, 0}, {25, -1}, {25, 0}}, 3, false},
      {"another partner counts", {{25, 0}, {25, 1}}, 2, false},
      {"the fourth car crash breaks it", {{25, 0}, {25, 1}, {25, 0}, {25, 1}}, 4, true},
      {"a broken car ignores everything", {{100, -1}, {25, -1}, {25, 0}}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Street s;
    RoadScript& r = s.road({{0}, {5}}, {s.carTemplate()});
    s.runFrames(1);
    CarController& car = s.release(r, 0);
    CarController& other = s.release(r, 1);
    s.runFrames(1);
    // No frame runs between the calls, so neither contacts nor the ground check can add a crash of
    // their own.
    for (const Call& call : c.calls) car.CrashControl(call.damage, call.partner < 0 ? nullptr : call.partner ? &other : &car);
    EXPECT_EQ(s.events("car_crashed").size(), static_cast<std::size_t>(c.counted));
    // Five points a crash, so the case with four counted crashes ends at 20.
    EXPECT_EQ(s.goal->curCrashPoint, 5.0f * static_cast<float>(c.counted)) << "each counted crash, the breaking one too";
    EXPECT_EQ(car.isBroken, c.broken);
  }
}

TEST_F(CrashWorld, ACrashDentsSlowsThrowsAndTracesTheCar) {
  // The car is its own partner here, just as when two cars touch.
  car->CrashControl(25, car);
  EXPECT_TRUE(car->isCrashed);
  EXPECT_FALSE(car->isMoving);
  EXPECT_EQ(car->curSpeed, 10);
  EXPECT_EQ(car->hp, 75);
  EXPECT_EQ(car->fullMesh->getComponent<engine::MeshRenderer>()->blendShapeWeight(0), 50);
  // Forces move only a body that is not kinematic, so the throw depends on this switch.
  EXPECT_FALSE(car->rb->isKinematic());
  EXPECT_TRUE(car->rb->useGravity());
  const auto crashed = events("car_crashed");
  ASSERT_EQ(crashed.size(), 1u);
  EXPECT_EQ(crashed[0]["car"], "Car/0/0");
  EXPECT_EQ(crashed[0]["hp"], 75);
  EXPECT_EQ(crashed[0]["points"], 5);
  EXPECT_EQ(crashed[0]["partner"], "Car/0/0");
  EXPECT_EQ(events("car_thrown").size(), 1u);
  EXPECT_EQ(events("particle", "type", "carCrash").size(), 1u);
  EXPECT_EQ(events("sound", "type", "carCrash").size(), 1u);
  // Picks the four events out of the whole trace; equality also shows that none of them came
  // before the crash.
  std::vector<std::string> order;
  for (const std::string& line : engine.trace().lines()) {
    const std::string event = nlohmann::json::parse(line)["event"];
    if (event == "car_crashed" || event == "particle" || event == "car_thrown" || event == "sound") order.push_back(event);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"car_crashed", "particle", "car_thrown", "sound"}))
      << "in the order things happen: the effect, the forces, then the sound";
  // Without a partner the crash is not taken for a repeat, so the dent grows by another 50, from
  // 50 to 100.
  car->CrashControl(25);
  EXPECT_EQ(car->fullMesh->getComponent<engine::MeshRenderer>()->blendShapeWeight(0), 100);
  EXPECT_EQ(events("car_crashed")[1]["partner"], nullptr);
}

TEST_F(CrashWorld, DamageThatReachesTheHealthBreaksAtOnceWithoutAThrow) {
  car->CrashControl(100);
  EXPECT_TRUE(car->isBroken);
  EXPECT_TRUE(car->rb->isKinematic());
  EXPECT_FALSE(car->fullMesh->activeSelf());
  EXPECT_TRUE(car->brokenMesh->activeSelf());
  // Both must be off: either one still enabled makes the condition true and fails the check.
  EXPECT_FALSE(car->carCollider->enabled() || car->carTrigger->enabled());
  EXPECT_EQ(events("car_thrown").size(), 0u);
  EXPECT_EQ(events("particle", "type", "carCrash").size(), 0u);
  EXPECT_EQ(events("sound", "type", "carCrash").size(), 0u);
  EXPECT_EQ(events("particle", "type", "carBreak").size(), 1u);
  EXPECT_EQ(events("sound", "type", "gasExplosion").size(), 1u);
  // Read before a frame runs, so these are the launch speeds themselves, without any gravity in
  // them.
  for (engine::SceneObject* piece : car->pieces()) {
    EXPECT_TRUE(piece->activeSelf());
    const glm::vec3 v = piece->getComponent<engine::RigidBody>()->velocity();
    EXPECT_TRUE(v.y >= 3 && v.y <= 4 && std::abs(v.x) <= 4 && std::abs(v.z) <= 4) << "launched up and about";
  }
}

// The level's strengths, and the draws in their order: the praise colour, then up and side at the
// back point, then up and side at the front point.
TEST(TrafficThrow, TheLevelSetsTheStrengthOfTheTwoForces) {
  // The expected velocity is rebuilt by replaying the random draws from the same seed. Any draw
  // added, dropped or moved in the crash code shifts the later ones and makes the comparison fail,
  // even if the forces are right.
  struct Case {
    int savedLevel;
    float up, side;
  };
  for (const Case c : {Case{0, 50, 50}, Case{1, 150, 100}, Case{7, 150, 100}}) {
    SCOPED_TRACE(c.savedLevel);
    Street s;
    StandardAssets::SA::SaveData = std::make_unique<StandardAssets::SaveData>();
    StandardAssets::SA::SaveData->level = c.savedLevel;
    RoadScript& r = s.road({{0}}, {s.carTemplate()});
    s.runFrames(1);
    CarController& car = s.release(r);
    s.runSeconds(0.5);
    car.transform().setPosition({0, 3, 0});  // in the air: nothing but the forces and gravity
    s.runFrames(1);
    // Kept from before the throw, as forces at the front and back points can turn the car.
    const glm::vec3 right = car.transform().right();
    engine::Random::seed(99);
    car.CrashControl(25);
    s.runFrames(1);  // the forces act over this step; then the frame adds the extra fall while rising

    engine::Random::seed(99);
    // The value is not needed, but the draw must be made so that the following ones line up.
    engine::Random::range(2, 5);  // the praise colour
    const int upArray[] = {1, 2}, sideArray[] = {-2, -1, 1, 2};
    float ups = 0, sides = 0;
    for (int point = 0; point < 2; ++point) {
      // The draws give an index into the array, not the factor itself: index 1 of sideArray means
      // -1.
      ups += static_cast<float>(upArray[engine::Random::range(0, 2)]);
      sides += static_cast<float>(sideArray[engine::Random::range(0, 4)]);
    }
    const glm::vec3 v = car.rb->velocity();
    // The strengths act as accelerations, with no mass in the sum. At level 0, draws of 1 and 2
    // give 50 × 3 = 150 upwards, from which gravity and half the car's speed are taken before
    // multiplying by the step.
    EXPECT_NEAR(v.y, (c.up * ups - 9.81f - car.speed * 0.5f) * kStep, 0.01);
    // The two side draws add up with their signs, so -2 and 2 cancel out while the car still
    // rises.
    EXPECT_NEAR(glm::dot(v, right), c.side * sides * kStep, 0.01);
  }
}

TEST_F(TrafficWorld, TwoCarsTouchingCrashOnceEachWithTheOthersDamage) {
  RoadScript& r = road({{0, -30, 60}, {0, 30, -60}}, {carTemplate("Car")});
  // Both lanes share the line z = 0, so the second car has to start at the far end and come head
  // on.
  r.lanes[1].spawnP->setPosition({30, 0, 0});
  runFrames(1);
  CarController& a = release(r, 0);
  CarController& b = release(r, 1);
  b.damageToCar = 40;
  runSeconds(2);  // they meet at x = 0 after 1.5 s
  // Contact may last for several frames, but each car reports itself as partner, so its later
  // touches are repeats and do not count.
  const auto crashed = events("car_crashed");
  ASSERT_EQ(crashed.size(), 2u);
  EXPECT_EQ(a.hp, 60) << "hit with the other car's damage";
  EXPECT_EQ(b.hp, 75);
  EXPECT_EQ(crashed[0]["partner"], crashed[0]["car"]) << "each car is named as its own partner";
  EXPECT_EQ(crashed[1]["partner"], crashed[1]["car"]);
  EXPECT_EQ(goal->curCrashPoint, 10);
}

TEST_F(CrashWorld, ACarOnItsRoofBreaksAfterOneSecondAndCountsAgain) {
  car->CrashControl(25);
  lieStill(*car, {0, 0.5f, 0}, {0, 90, 180});
  // The waits end at 0.98 s and 1.04 s, on either side of the one-second limit.
  runSeconds(0.98);
  EXPECT_FALSE(car->isBroken);
  runSeconds(0.06);
  EXPECT_TRUE(car->isBroken);
  // Five points for the first crash and five for the break, which is traced as a crash that takes
  // the remaining 75 health.
  EXPECT_EQ(goal->curCrashPoint, 10);
  const auto crashed = events("car_crashed");
  ASSERT_EQ(crashed.size(), 2u);
  EXPECT_EQ(crashed[1]["hp"], 0) << "the rest of its health";
}

TEST_F(CrashWorld, ACarOnItsWheelsRecoversAndSteersBackOntoItsLane) {
  car->CrashControl(25);
  // At rest 6 m beside its lane, turned away from it; a fast car, whose wheels turn fast enough to
  // reach the lock.
  lieStill(*car, {10, 0, 6}, {0, 50, 4});
  car->speed = 60;
  runSeconds(1.5);
  EXPECT_FALSE(car->isMoving) << "1.5 s on its wheels are not yet more than 1.5 s";
  // Caps the wait at ten frames, so a recovery that never starts fails the assertion below and
  // does not hang the test.
  int frames = 0;
  while (!car->isRunning(car->afterCrashCoro) && frames++ < 10) runFrames(1);
  ASSERT_TRUE(car->isRunning(car->afterCrashCoro));
  EXPECT_TRUE(car->isCrashed) << "the recovery starts on the next frame";
  runFrames(1);
  EXPECT_FALSE(car->isCrashed);
  EXPECT_TRUE(car->isMoving && car->isCorrectingPath);
  // The 4 degrees of tilt it was laid down with are gone as soon as the recovery begins.
  EXPECT_NEAR(car->transform().eulerAngles().x, 0, 1e-3);
  EXPECT_NEAR(car->transform().eulerAngles().z, 0, 1e-3);
  EXPECT_TRUE(car->rb->isKinematic());
  EXPECT_EQ(events("car_recovering").size(), 1u);
  // The start of the clock for both the two-second minimum and the ten-second cap below.
  const double recovered = engine.time().time;

  glm::vec3 last = car->transform().position();
  runFrames(1);
  EXPECT_NEAR(glm::distance(car->transform().position(), last), car->speed * kStep * 0.5f, 1e-4) << "half speed";

  // The steering lock holds all the way; the second front wheel follows the first.
  engine::Transform* wheels = &car->wheelParent->transform();
  bool locked = false;
  // If the car never gets back, the cap ends the loop and the check on isCorrectingPath below
  // fails.
  while (car->isCorrectingPath && engine.time().time - recovered < 10) {
    runFrames(1);
    const float yaw = wheels->child(0)->localEulerAngles().y;
    // Euler angles are read here from 0 to 360, so a turn of -35 shows as 325. The lock therefore
    // forbids everything between 35 and 325, with a little tolerance.
    EXPECT_TRUE(yaw <= 35.001f || yaw >= 324.999f) << yaw;
    locked |= std::abs(yaw - 35) < 0.01f || std::abs(yaw - 325) < 0.01f;
    EXPECT_LT(engine::angleBetween(wheels->child(0)->rotation(), wheels->child(1)->rotation()), 1e-3f);
  }
  EXPECT_TRUE(locked) << "the wheel wanted to turn further";
  EXPECT_FALSE(car->isCorrectingPath);
  EXPECT_GE(engine.time().time - recovered, 2.0) << "not before the control flags are set";
  EXPECT_LT(std::abs(car->transform().position().z), 1) << "back on its lane's line";
  EXPECT_EQ(events("car_on_lane").size(), 1u);
  last = car->transform().position();
  runFrames(1);
  EXPECT_GT(car->transform().position().x, last.x) << "and along it again";
}

TEST_F(CrashWorld, BrokenPiecesFlyFreezeShrinkVanishAndTheCarParksAtFiveSeconds) {
  car->CrashControl(100);
  // Taken while the car is whole in number, so the same three pieces can be followed after they
  // are hidden.
  const std::vector<engine::SceneObject*> pieces = car->pieces();
  ASSERT_EQ(pieces.size(), 3u);
  auto collider = [](engine::SceneObject* p) { return p->getComponent<engine::Collider>(); };
  auto body = [](engine::SceneObject* p) { return p->getComponent<engine::RigidBody>(); };
  // The pieces freeze at 3 s: this looks just before, at 2.9 s, and the next wait just after, at
  // 3.1 s.
  runSeconds(2.9);
  for (auto* p : pieces) EXPECT_TRUE(p->activeSelf() && collider(p)->enabled() && !body(p)->isKinematic());
  runSeconds(0.2);
  for (auto* p : pieces) {
    EXPECT_TRUE(p->activeSelf());
    EXPECT_FALSE(collider(p)->enabled()) << "frozen where it lies";
    EXPECT_TRUE(body(p)->isKinematic());
  }
  EXPECT_LT(pieces[2]->transform().localScale().x, 0.5f) << "shrinking from its own scale";
  runSeconds(0.3);  // 3.4 s
  for (auto* p : pieces) {
    EXPECT_FALSE(p->activeSelf());
    // Collider and body are restored although the piece is hidden, so it is ready for another
    // launch.
    EXPECT_TRUE(collider(p)->enabled() && !body(p)->isKinematic()) << "back at rest";
  }
  // The scale returns to the piece's own 0.5, not to 1.
  EXPECT_EQ(pieces[2]->transform().localScale(), glm::vec3(0.5f));
  EXPECT_TRUE(car->object().activeSelf());
  runSeconds(1.56);  // 4.96 s
  EXPECT_TRUE(car->object().activeSelf());
  // 4.96 s and 5.02 s enclose the moment of parking.
  runSeconds(0.06);
  EXPECT_FALSE(car->object().activeSelf());
  ASSERT_EQ(events("car_parked").size(), 1u);
  EXPECT_NEAR(events("car_parked")[0]["t"].get<double>() - events("car_broken")[0]["t"].get<double>(), 5, 0.021);
  // The pieces flew off and tumbled, so this pose has to be put back; position and rotation are
  // both relative to the parent.
  EXPECT_EQ(pieces[1]->transform().localPosition(), glm::vec3(0, 1.0f, 1.4f));
  EXPECT_LT(engine::angleBetween(pieces[1]->transform().localRotation(), engine::eulerRotation({10, 0, 0})), 1e-3f);
}

}  // namespace
}  // namespace traffic_test
