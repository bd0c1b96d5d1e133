// Walking by the stick, turning, the boost and its gauge.
#include <glm/geometric.hpp>

#include "engine/math/MathUtil.h"
#include "engine/ui/Image.h"
#include "tests/player/PlayerWorld.h"

namespace player {
namespace {

using Peer = PlayerControllerPeer;

// Drops the height, so that speeds and distances are measured along the ground and the fall that
// gravity adds in each step does not disturb them.
glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

TEST_F(PlayerWorld, ADeflectionOfTheDeadZoneOrMoreWalksAtFullSpeed) {
  play();
  struct Row {
    glm::vec2 stick;
    bool walks;
  };
  // The first three rows sit just under and exactly on the limit of 0.05, on either axis; the last
  // two have length 1.
  const Row rows[] = {{{0.0499f, 0}, false}, {{0.05f, 0}, true}, {{0, 0.05f}, true}, {{1, 0}, true}, {{-0.6f, 0.8f}, true}};
  for (const Row& row : rows) {
    stick(row.stick);
    runFrames(1);
    SCOPED_TRACE(testing::Message() << "stick " << row.stick.x << ", " << row.stick.y);
    EXPECT_EQ(player->isMoving, row.walks);
    EXPECT_EQ(anim().getFloat("Speed"), row.walks ? 1.0f : 0.0f);
    EXPECT_EQ(anim().getFloat("pullSpeed"), 5.0f / 20);
    glm::vec2 v = flat(body().velocity());
    if (row.walks) {
      EXPECT_NEAR(glm::length(v), 5.0f, 1e-4f) << "the speed does not depend on the deflection";
      EXPECT_NEAR(glm::dot(v / 5.0f, glm::normalize(row.stick)), 1.0f, 1e-5f) << "x drives x, y drives z";
    } else {
      EXPECT_EQ(v, glm::vec2(0.0f));
    }
  }
  // One step's fall is 9.81 × 0.02 = 0.196 m/s; kept over the five rows it would reach about 0.98.
  EXPECT_NEAR(body().velocity().y, -9.81f * 0.02f, 1e-3f) << "each step starts flat; gravity acts within it";
}

TEST_F(PlayerWorld, TheStickDoesNothingBeforeTheGameStarts) {
  stick({1, 0});
  runSeconds(0.5f);
  EXPECT_LT(glm::length(flat(position())), 1e-4f);
  EXPECT_TRUE(engine::approxEqual(player->transform().forward(), engine::kForward)) << "nor does it turn";
  EXPECT_FALSE(player->isMoving);
}

TEST_F(PlayerWorld, ItTurnsToWhereItWalksAndKeepsThatFacingWhenTheStickIsReleased) {
  play();
  stick({1, 0});
  runFrames(1);
  // A step turns 0.2 of the remaining angle: rotSpeed 10 × the 0.02 s step.
  float firstTurn = engine::angleBetween(player->transform().rotation(), glm::quat(1, 0, 0, 0));
  // From facing +z to facing +x is 90 degrees, so the first step covers 18.
  EXPECT_NEAR(firstTurn, 90.0f * 0.2f, 0.1f);
  // Each step leaves 0.8 of the angle; after 51 steps about 0.001 degrees remain.
  runSeconds(1);
  EXPECT_GT(glm::dot(player->transform().forward(), engine::kRight), 0.9999f);
  glm::vec3 walked = position();
  // 51 steps of 5 × 0.02 m make 5.1 m at most, so 4.5 leaves some room.
  EXPECT_GT(walked.x, 4.5f);

  releaseStick();
  runSeconds(1);
  EXPECT_GT(glm::dot(player->transform().forward(), engine::kRight), 0.9999f);
  EXPECT_FALSE(player->isMoving);
  EXPECT_EQ(anim().getFloat("Speed"), 0.0f);
  // A single step at full speed is 0.1 m, and the tolerance admits no more than that.
  EXPECT_NEAR(position().x, walked.x, 0.11f) << "it stops at once";
}

TEST_F(PlayerWorld, TwoTakesOneSecondApartStackTheBoostUntilTwoSecondsAfterTheLast) {
  play();
  // Far enough away that the walk does not reach either box before the test takes it by a direct
  // call.
  engine::SceneObject* a = object("Box A", {0, 0, 20});
  engine::SceneObject* b = object("Box B", {0, 0, -20});
  auto& gauge = *player->speedImage;
  stick({0, 1});
  runFrames(2);
  player->TakeObject(a);
  EXPECT_FLOAT_EQ(Peer::curSpeed(*player), 5.0f + 2.0f);
  runSeconds(1);
  player->DropObject();
  player->TakeObject(b);
  EXPECT_FLOAT_EQ(Peer::curSpeed(*player), 5.0f + 3.0f);
  runFrames(1);
  EXPECT_NEAR(glm::length(flat(body().velocity())), 8.0f, 1e-4f) << "the next step walks at the boosted speed";
  // With the frame above this makes 50 frames, or 1 s. Half the gauge is left, so the second take
  // restarted the two seconds; the first take's would be over by now.
  runSeconds(0.98f);
  EXPECT_NEAR(gauge.fillAmount(), 0.5f, 1e-4f) << "1 s after the second take";
  runSeconds(0.96f);
  EXPECT_TRUE(Peer::boosting(*player)) << "1.96 s after the last take";
  // Frames 98 and 101 after the take lie on either side of the limit at frame 100, so rounding
  // cannot tip the result.
  runFrames(3);
  EXPECT_FALSE(Peer::boosting(*player)) << "2.02 s after the last take";
  EXPECT_EQ(Peer::curSpeed(*player), 5.0f);
  EXPECT_EQ(gauge.fillAmount(), 0.0f);

  auto boosts = events("boost");
  ASSERT_EQ(boosts.size(), 2u);
  EXPECT_EQ(boosts[0]["level"], 1);
  EXPECT_FLOAT_EQ(boosts[0]["speed"].get<float>(), 7.0f);
  EXPECT_EQ(boosts[1]["level"], 2);
  EXPECT_FLOAT_EQ(boosts[1]["speed"].get<float>(), 8.0f);
}

TEST_F(PlayerWorld, TheGaugeKeepsItsWorldOrientationAndTheBodyIsLeftAloneWhileMovementIsDisabled) {
  play();
  stick({1, 0});
  runSeconds(0.5f);
  // The template turns the gauge by 90 degrees, yet its world rotation must be within about 0.16
  // degrees of none. The absolute value is taken because q and -q are the same rotation.
  EXPECT_GT(std::abs(player->speedObject->transform().rotation().w), 1 - 1e-6f) << "whatever the facing";

  player->DisableMove();
  EXPECT_EQ(anim().getFloat("Speed"), 0.0f);
  EXPECT_EQ(body().velocity(), glm::vec3(0.0f));
  // The stick is still held at this point, so a velocity that lasts shows that the controller has
  // let go of the body.
  body().setVelocity({3, 0, 0});
  runFrames(3);
  EXPECT_NEAR(body().velocity().x, 3.0f, 1e-4f) << "the stick no longer rewrites the velocity";
  EXPECT_TRUE(player->isMoving) << "isMoving keeps its last value";

  player->ActivateMove();
  releaseStick();
  runFrames(1);
  EXPECT_LT(glm::length(flat(body().velocity())), 1e-4f) << "rewritten again";
}

}  // namespace
}  // namespace player
