// The bot's decisions on small streets built in code: a two-lane road along x (the near lane at
// z = -2 heading +x, the far one at z = +2 heading -x), a character on the near sidewalk and cars
// put where each case needs them.
#include <random>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "bot/CarForecast.h"
#include "bot/DropPlan.h"
#include "bot/PlayPlan.h"
#include "bot/Steering.h"

namespace bot {
namespace {

LaneView lane(Ground start, Ground end) {
  LaneView l;
  l.start = start;
  l.end = end;
  l.length = glm::length(end - start);
  l.dir = (end - start) / l.length;
  l.open = true;
  return l;
}

CarView driving(Ground pos, Ground velocity) {
  CarView c;
  c.pos = pos;
  c.velocity = velocity;
  c.forward = glm::normalize(velocity);
  return c;
}

StreetView street(Ground character) {
  StreetView v;
  v.playing = true;
  v.character.present = true;
  v.character.pos = character;
  v.lanes = {lane({-70, -2}, {70, -2}), lane({70, 2}, {-70, 2})};
  return v;
}

// Walks the character by the steering for `seconds`, the cars driving on; true if it touched one.
bool walk(StreetView& v, Ground goal, float seconds, float dt = 1.0f / 60) {
  for (float t = 0; t < seconds; t += dt) {
    const Steer s = steerTowards(v, goal, Berth{});
    v.character.pos += s.stick * v.character.speed * dt;
    for (CarView& c : v.cars) c.pos += c.velocity * dt;
    for (const CarView& c : v.cars)
      if (touches(c, v.character.pos, 0, v.character.radius, Berth{0, 0, 0})) return true;
  }
  return false;
}

TEST(BotSteering, WaitsAtTheRoadsideForACarAndCrossesBehindIt) {
  StreetView v = street({0, -6});
  v.cars = {driving({-18, -2}, {20, 0})};  // at the crossing point before the character is across
  const Steer first = steerTowards(v, {0, 6}, Berth{});
  EXPECT_LT(first.stick.y, 0.5f) << "not straight into the lane ahead of the car";
  EXPECT_FALSE(walk(v, {0, 6}, 4.0f)) << "never touched";
  EXPECT_GT(v.character.pos.y, 5.0f) << "and across once it had passed";
}

TEST(BotSteering, StepsAwayFromACrashedCarLyingTooNear) {
  StreetView v = street({0, -5});
  CarView wreck = driving({1.5f, -3.5f}, {0.1f, 0});
  wreck.velocity = {0, 0};
  wreck.crashed = true;
  v.cars = {wreck};
  const Steer s = steerTowards(v, v.character.pos, Berth{});
  ASSERT_FALSE(s.arrived) << "standing there is not safe";
  EXPECT_LT(glm::dot(s.stick, glm::normalize(wreck.pos - v.character.pos)), -0.3f) << "away from it";
}

TEST(BotForecast, ACarSteeringBackOntoItsLaneTurnsAlongAnArcUpToARightAngle) {
  CarView c = driving({0, 0}, {10, 0});
  c.turnRate = 1.0f;  // rad/s towards +z
  const auto half = carAt(c, 0.5f);
  ASSERT_TRUE(half);
  EXPECT_NEAR(half->pos.x, 10 * std::sin(0.5f), 1e-3f);
  EXPECT_NEAR(half->pos.y, 10 * (1 - std::cos(0.5f)), 1e-3f);
  const auto late = carAt(c, 3.0f);  // the turn stops at pi/2 (after 1.571 s), then straight on
  ASSERT_TRUE(late);
  EXPECT_NEAR(late->forward.x, 0, 1e-3f);
  EXPECT_NEAR(late->forward.y, 1, 1e-3f);
  EXPECT_NEAR(late->pos.x, 10, 1e-2f);
  EXPECT_NEAR(late->pos.y, 10 + 10 * (3.0f - 1.5707963f), 1e-2f);

  CarView next = driving({-70, -2}, {20, 0});
  next.appearsIn = 1.0f;
  EXPECT_FALSE(carAt(next, 0.5f)) << "a car the lane has not released yet is nowhere";
  EXPECT_NEAR(carAt(next, 1.5f)->pos.x, -60, 1e-3f);
}

// contact() skips the cars and the looks that cannot touch a walk; what it finds must be what asking
// touches() at every look (one each 0.04 s) finds, over walks and cars of every kind near each other.
TEST(BotForecast, AWalksContactsAreTheLooksAtWhichItTouchesACar) {
  std::mt19937 rng(7);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  const Berth berths[] = {Berth{}, Berth{0.1f}};
  int met = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<CarView> cars;
    for (int i = 0, n = 1 + round % 6; i < n; ++i) {
      const float heading = uniform(0, 6.2831853f);
      CarView c = driving({uniform(-8, 8), uniform(-8, 8)}, Ground(std::cos(heading), std::sin(heading)) * uniform(0.5f, 14));
      if (i % 3 == 1) c.turnRate = uniform(-1.5f, 1.5f);
      if (i % 4 == 2) c.crashed = true;
      if (i % 5 == 3) c.appearsIn = uniform(0, 1.2f);
      cars.push_back(c);
    }
    Trajectory w(Ground(uniform(-3, 3), uniform(-3, 3)));
    w.walkTo({uniform(-6, 6), uniform(-6, 6)}, 7, uniform(0, 0.5f)).walkTo({uniform(-6, 6), uniform(-6, 6)}, 7);
    const float horizon = round % 2 ? 1.5f : w.duration();
    const Berth& berth = berths[round % 2];
    std::optional<Contact> expected;
    for (float t = 0; t <= horizon + 1e-4f; t += 0.04f)
      for (const CarView& c : cars)
        if (touches(c, w.at(t), t, 0.5f, berth)) {
          if (!expected) expected = Contact{t, 0};
          expected->total += 0.04f;
        }
    const auto found = contact(cars, w, horizon, 0.5f, berth);
    ASSERT_EQ(found.has_value(), expected.has_value()) << "round " << round;
    if (!found) continue;
    ++met;
    EXPECT_EQ(found->first, expected->first) << "round " << round;
    EXPECT_NEAR(found->total, expected->total, 1e-4f) << "round " << round;
  }
  EXPECT_GT(met, 100) << "the cases should touch often enough to mean something";
  EXPECT_LT(met, 380);
}

TEST(BotDropPlan, PutsTheObjectOnTheNearLaneAwayFromCrossingsAndWaitingObjects) {
  StreetView v = street({3, -6});
  const PlayArea area{{-10, -10}, {10, 10}};
  auto spot = chooseDropSpot(v, area);
  ASSERT_TRUE(spot);
  EXPECT_EQ(spot->lane, 0);
  EXPECT_NEAR(spot->drop.y, -2, 1e-4f);
  EXPECT_NEAR(spot->drop.x, 3, 1.0f) << "straight ahead of the character";
  EXPECT_LT(spot->standby.y, -2 - 1.1f - 0.5f) << "the standby point is off the lane, on the near side";
  EXPECT_LT(spot->rest.y, spot->standby.y);
  EXPECT_FALSE(onAnyLane(v.lanes, spot->standby, v.character.radius));

  // A one-way road crossing at x = 3, and an object already waiting at x = -1.
  v.lanes.push_back(lane({3, -50}, {3, 6}));
  v.objects.push_back({nullptr, {-1, -2}, true, true, false});
  spot = chooseDropSpot(v, area);
  ASSERT_TRUE(spot);
  for (size_t other = 0; other < v.lanes.size(); ++other) {
    if (static_cast<int>(other) != spot->lane) {
      EXPECT_FALSE(onLane(v.lanes[other], spot->drop, v.character.radius)) << "not in the crossing";
    }
  }
  EXPECT_GT(glm::length(spot->drop - Ground(-1, -2)), 2.9f) << "apart from the waiting object";

  for (LaneView& l : v.lanes) l.open = false;
  EXPECT_FALSE(chooseDropSpot(v, area)) << "no open lane, no spot";
}

TEST(BotDropPlan, TheRunIsClearOnlyWhenNoCarComesWhileTheCharacterIsOnTheLane) {
  StreetView v = street({0, -3.6f});
  const DropSpot spot{0, {0, -2}, {0, -3.6f}, {0, -5.6f}};
  struct Case {
    Ground car;
    bool clear;
  };
  const Case cases[] = {{{-12, -2}, false},  // reaches the drop point while the character stands there
                        {{-40, -2}, true},   // two seconds off
                        {{8, -2}, true},     // already past
                        {{-12, 2}, true}};   // on the far lane
  for (const Case& c : cases) {
    v.cars = {driving(c.car, c.car.y < 0 ? Ground(20, 0) : Ground(-20, 0))};
    EXPECT_EQ(c.clear, dropRunIsClear(v, spot, v.character.pos, Berth{})) << c.car.x << ", " << c.car.y;
  }
}

TEST(BotPlan, TapsTheEndPanelsButtonThenCarriesToTheLaneDropsThereAndStepsAside) {
  PlayPlan plan;
  StreetView v = street({0, -6});
  v.playing = false;
  v.panel.kind = PanelView::Kind::win;
  EXPECT_EQ(plan.decide(v).kind, Action::Kind::lift) << "NEXT has not popped in yet";
  v.panel.button = glm::vec2(360, 900);
  const Action tap = plan.decide(v);
  EXPECT_EQ(tap.kind, Action::Kind::tap);
  EXPECT_EQ(tap.tapAt, glm::vec2(360, 900));
  EXPECT_EQ(plan.decide(v).kind, Action::Kind::lift) << "one tap, then a pause before another";

  v.panel = {};
  v.playing = true;
  v.character.carrying = true;
  v.objects = {{nullptr, {0, -6}, true, false, true}};
  const float dt = 1.0f / 60;
  bool dropped = false;
  for (int frame = 0; frame < 240 && !dropped; ++frame) {
    v.time += dt;
    const Action a = plan.decide(v);
    if (a.kind == Action::Kind::lift) {
      dropped = true;
      break;
    }
    ASSERT_EQ(a.kind, Action::Kind::steer) << "the finger stays down while carrying";
    v.character.pos += a.stick * v.character.speed * dt;
  }
  ASSERT_TRUE(dropped);
  EXPECT_TRUE(onLane(v.lanes[0], v.character.pos, 0)) << "dropped on the near lane";
  EXPECT_EQ(plan.step(), PlayPlan::Step::pause);

  v.character.carrying = false;
  v.objects = {{nullptr, v.character.pos, true, true, false}};
  EXPECT_EQ(plan.decide(v).kind, Action::Kind::lift) << "stands a breath, so the object is not taken again";
  v.time += 0.2;
  v.guidance.arrowShown = true;  // a new road opens just now, far along the lane
  v.guidance.arrowTarget = {40, -2};
  const Action away = plan.decide(v);
  EXPECT_EQ(plan.step(), PlayPlan::Step::stepAside) << "off the lane first, then to the new road";
  EXPECT_LT(away.stick.y, -0.9f) << "back off the road";
}

// The guidance on screen, followed as a person follows it: the arrow leads, an arrow over an object
// means take it, a line that says drop means lift the finger, and an arrow stood at for a while
// with nothing changing is done with.
TEST(BotPlan, FollowsTheArrowAndTheLineUntilTheyStopChanging) {
  PlayPlan plan;
  StreetView v = street({0, -6});
  v.objects = {{nullptr, {-6, -6}, true, false, false}, {nullptr, {6, -9}, true, false, false}};
  v.guidance.arrowShown = true;
  v.guidance.arrowTarget = {6, -9};
  v.guidance.arrowOnObject = true;
  Action a = plan.decide(v);
  EXPECT_EQ(plan.step(), PlayPlan::Step::guided);
  EXPECT_GT(a.stick.x, 0.8f) << "to the object under the arrow, not the nearer one";

  v.guidance.arrowOnObject = false;
  v.guidance.arrowTarget = {0, 7};  // across the road
  a = plan.decide(v);
  EXPECT_GT(a.stick.y, 0.9f) << "over the road where the arrow points (no car in sight)";

  v.character.carrying = true;
  v.guidance.textShown = true;
  v.guidance.text = "DROP THE OBJECT";
  EXPECT_EQ(plan.decide(v).kind, Action::Kind::lift) << "asked to drop it, the finger lifts";

  v.character.carrying = false;
  v.guidance.text = "WAIT";
  v.character.pos = v.guidance.arrowTarget;
  const float dt = 1.0f / 60;
  for (int frame = 0; frame < 150; ++frame) {
    v.time += dt;
    plan.decide(v);
    ASSERT_EQ(plan.step(), PlayPlan::Step::guided) << "stands at the arrow a while";
  }
  for (int frame = 0; frame < 60 && plan.step() == PlayPlan::Step::guided; ++frame) {
    v.time += dt;
    plan.decide(v);
  }
  EXPECT_EQ(plan.step(), PlayPlan::Step::fetch) << "the arrow stays where it is: the bot plays on";
  v.guidance.arrowTarget = {0, -9};
  plan.decide(v);
  EXPECT_EQ(plan.step(), PlayPlan::Step::guided) << "a new place to go is followed again";
}

// The lesson may stop the car that crashed into the box before it recovered, then point in front
// of it: once it is at rest the bot walks up to it, however it came to lie; while it still moves
// the bot keeps clear.
TEST(BotPlan, InTheLessonWalksUpToTheFrontOfACarAtRestAfterACrash) {
  struct Case {
    Ground car, forward, character;
    float speed;
    bool walks;
  };
  for (const Case& c : {Case{{-1.7f, -3.6f}, {1, 0.08f}, {2.5f, -8.5f}, 0, true},
                        Case{{-2.4f, -5.4f}, {0.88f, 0.47f}, {3.3f, -6.5f}, 0, true},
                        Case{{-1.7f, -3.6f}, {1, 0.08f}, {2.5f, -8.5f}, 3, false}}) {
    PlayPlan plan;
    StreetView v = street(c.character);
    CarView stopped = driving(c.car, glm::normalize(c.forward));
    stopped.velocity *= c.speed;
    stopped.crashed = true;
    v.cars = {stopped};
    v.guidance = {true, "STAND IN FRONT OF THE CAR", true, {4.5f, -2.3f}, false, true};
    const float dt = 1.0f / 60;
    for (int frame = 0; frame < 120; ++frame) {
      v.time += dt;
      v.character.pos += plan.decide(v).stick * v.character.speed * dt;
    }
    const float left = glm::length(v.guidance.arrowTarget - v.character.pos);
    if (c.walks)
      EXPECT_LT(left, 0.5f) << "at the spot in front of the car at rest, from " << c.character.x;
    else
      EXPECT_GT(left, 1.5f) << "not up to a car still thrown about";
  }
}

TEST(BotPlan, AWalkThatGetsNowhereStepsToTheSideAndLetsAnUnreachableArrowGo) {
  PlayPlan plan;
  StreetView v = street({0, -6});
  v.objects = {{nullptr, {0, -12}, true, false, false}};
  const float dt = 1.0f / 60;
  for (int frame = 0; frame < 130 && plan.step() != PlayPlan::Step::sidestep; ++frame) {
    v.time += dt;
    plan.decide(v);  // the character does not move: a wall between it and the object
  }
  ASSERT_EQ(plan.step(), PlayPlan::Step::sidestep);
  const Action side = plan.decide(v);
  EXPECT_LT(std::abs(side.stick.y), 0.3f) << "across the blocked way, not along it";

  PlayPlan guided;
  v.guidance.arrowShown = true;
  v.guidance.arrowTarget = {0, -30};
  for (int frame = 0; frame < 130 && guided.step() != PlayPlan::Step::sidestep; ++frame) {
    v.time += dt;
    guided.decide(v);
  }
  EXPECT_EQ(guided.step(), PlayPlan::Step::sidestep) << "the arrow is let go";
}

}  // namespace
}  // namespace bot
