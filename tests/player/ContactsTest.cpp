// The contact dispatcher's rows between the character, objects and cars, through real trigger volumes.
#include "engine/math/MathUtil.h"
#include "tests/player/PlayerWorld.h"

namespace player {
namespace {

std::vector<std::string> names(const std::vector<nlohmann::json>& events, const char* field) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e[field]);
  return out;
}

TEST_F(PlayerWorld, CarsBreakPlacedAndCarriedObjectsButPassLyingOnes) {
  play();
  engine::SceneObject* lying = object("Lying", {-6, 0, 0});
  engine::SceneObject* placed = object("Placed", {0, 0, 3});
  engine::SceneObject* car1 = car("Car 1", {0, 0, -30});
  engine::SceneObject* car2 = car("Car 2", {0, 0, -40});
  runFrames(1);

  // A car over an object where the level put it: nothing.
  car1->transform().setPosition({-6, 0, 0});
  runFrames(2);
  EXPECT_FALSE(lying->getComponent<ObjectScript>()->isBroken);
  car1->transform().setPosition({0, 0, -30});

  // Carried and put down, then run into: broken.
  ASSERT_TRUE(walkUntil({0, 1}, [&] { return player->ControlObject(); }));
  stick({1, 0});
  runSeconds(0.4f);
  liftFinger();
  const glm::vec3 spot = placed->transform().position();
  stick({-1, 0});
  runSeconds(0.6f);  // out of the way
  releaseStick();
  car1->transform().setPosition(spot);
  runFrames(2);
  EXPECT_TRUE(placed->getComponent<ObjectScript>()->isBroken);
  car1->transform().setPosition({0, 0, -30});

  // Walking through the pieces takes nothing: the volume is off while broken.
  ASSERT_TRUE(walkUntil({1, 0}, [&] { return position().x > spot.x + 1.5f; }));
  EXPECT_FALSE(player->ControlObject());

  // Carried and run into: dropped, then broken.
  engine::SceneObject* carried = object("Carried", position() + glm::vec3(0, 0, 4));
  ASSERT_TRUE(walkUntil({0, 1}, [&] { return player->ControlObject(); }));
  ASSERT_EQ(player->connectedObject, carried);
  releaseStick();
  runFrames(1);
  // A high car that meets the object overhead and not the character.
  car2->transform().setPosition(position() + glm::vec3(1.2f, 2.5f, 0));
  runFrames(2);
  EXPECT_FALSE(player->ControlObject());
  EXPECT_TRUE(carried->getComponent<ObjectScript>()->isBroken);
  EXPECT_NEAR(carried->transform().position().y, 0.0f, 1e-5f);

  EXPECT_EQ(names(events("object_broken"), "object"), (std::vector<std::string>{"Placed", "Carried"}));
  EXPECT_EQ(names(events("object_broken"), "car"), (std::vector<std::string>{"Car 1", "Car 2"}));
  EXPECT_EQ(names(events("object_dropped"), "object"), (std::vector<std::string>{"Placed", "Carried"}));
  EXPECT_TRUE(events("player_hit").empty());
}

TEST_F(PlayerWorld, TwoCarsTouchingCrashOnceEachWithTheOthersDamageThoughBothVolumesReport) {
  play();
  // Nose to nose: each one's volume reaches into the other's body.
  car("Car A", {0, 0, 0});
  car("Car B", {0, 0, 4.4f}, 25)->transform().setRotation(engine::eulerRotation({0, 180, 0}));
  runFrames(2);
  auto crashes = events("car_crashed");
  ASSERT_EQ(crashes.size(), 2u);
  EXPECT_NE(crashes[0]["car"], crashes[1]["car"]) << "one crash each, whichever volume reported first";
  for (const auto& c : crashes) {
    EXPECT_EQ(c["partner"], c["car"]) << "each names itself";
    EXPECT_EQ(c["hp"], 100 - 30.0) << c["car"];
  }
}

}  // namespace
}  // namespace player
