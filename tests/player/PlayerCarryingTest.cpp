// Taking an object by walking into it, carrying it overhead and putting it down.
#include "effects/ParticleManager.h"
#include "engine/math/MathUtil.h"
#include "tests/player/PlayerWorld.h"

namespace player {
namespace {

// Takes, carries, drops, breaks and restores objects in a running engine. The tests steer with the
// stick or call the player and the object's script directly, let frames pass, and then compare the
// script's flags, the object's transform and the traced events. Rotations go through this helper:
// a quaternion and its negative are the same turn, so the absolute value of their dot product is
// what must be close to 1.
bool sameRotation(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f; }

TEST_F(PlayerWorld, OnlyACharacterWalkingIntoAnObjectTakesIt) {
  play();
  engine::SceneObject* under = object("Box A", {0, 0, 0});  // the character stands in its volume
  engine::SceneObject* ahead = object("Box B", {4, 0, 0});
  runSeconds(0.5f);
  EXPECT_FALSE(player->ControlObject()) << "standing";

  // Walking out of the first volume does not take it: that contact began while standing.
  ASSERT_TRUE(walkUntil({1, 0}, [&] { return player->ControlObject(); }));
  EXPECT_EQ(player->connectedObject, ahead);
  EXPECT_FALSE(under->getComponent<ObjectScript>()->isAtHand);

  auto* script = ahead->getComponent<ObjectScript>();
  EXPECT_TRUE(script->isAtHand);
  EXPECT_FALSE(script->isPlaced);
  EXPECT_EQ(ahead->transform().parent(), &player->transform());
  EXPECT_EQ(ahead->transform().localPosition(), glm::vec3(0, 2.4f + 0.5f, 0)) << "the carry point plus the offset";
  EXPECT_EQ(ahead->transform().localRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(anim().getBool("objectAtHand"));
  auto taken = events("object_taken");
  // A single event, naming Box B, also shows that Box A was not taken on the way.
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0]["object"], "Box B");
}

TEST_F(PlayerWorld, LiftingTheFingerPutsTheObjectDownBelowItKeepingTheFacing) {
  play();
  engine::SceneObject* box = object("Box", {0, 0, 3});
  ASSERT_TRUE(walkUntil({0, 1}, [&] { return player->ControlObject(); }));
  stick({1, 0});
  runSeconds(1);  // turned to +x, carrying
  // Read before the finger lifts, because the drop detaches the object and changes its height.
  const glm::vec3 carried = box->transform().position();
  const glm::quat facing = player->transform().rotation();
  liftFinger();

  EXPECT_EQ(box->transform().parent(), nullptr);
  // The drop keeps x and z and sets y to 0, so the carrying height is gone and the object stands
  // on the ground.
  EXPECT_TRUE(engine::approxEqual(box->transform().position(), {carried.x, 0, carried.z}));
  EXPECT_TRUE(sameRotation(box->transform().rotation(), facing));
  EXPECT_TRUE(sameRotation(facing, engine::lookRotation(engine::kRight)));
  auto* script = box->getComponent<ObjectScript>();
  EXPECT_TRUE(script->isPlaced);
  EXPECT_FALSE(script->isAtHand);
  EXPECT_FALSE(player->ControlObject());
  EXPECT_EQ(player->connectedObject, nullptr);
  EXPECT_FALSE(anim().getBool("objectAtHand"));
  auto dropped = events("object_dropped");
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0]["object"], "Box");
  EXPECT_NEAR(dropped[0]["pos"][0].get<float>(), carried.x, 1e-4f);
  EXPECT_EQ(dropped[0]["pos"][1], 0.0);

  // It lies in the character's volume now; walking on does not take it back.
  stick({1, 0});
  runSeconds(1);
  EXPECT_FALSE(player->ControlObject());
}

TEST_F(PlayerWorld, ABrokenObjectIgnoresASecondBreakAndIsWholeAgainAtItsStartFiveSecondsLater) {
  play();
  auto& particles = engine.createObject("Particle Manager").addComponent<effects::ParticleManager>();
  // An entry with an empty list of systems is enough here: the break still traces the particle
  // event checked below.
  particles.particleClasses = {{"carCrash", effects::ParticleManager::ParticleType::carCrash, {}}};
  engine::SceneObject* box = object("Box", {3, 0, 4}, 30);
  auto* script = box->getComponent<ObjectScript>();
  engine::Transform& pieces = *box->transform().find("Broken");
  ASSERT_EQ(pieces.childCount(), 3);
  // The break throws the pieces about, so the third one's local pose is kept to compare with after
  // the restore.
  const glm::vec3 piece3Pos = pieces.child(2)->localPosition();
  const glm::quat piece3Rot = pieces.child(2)->localRotation();
  runFrames(1);
  // Carried elsewhere and put down.
  stick({1, 0});
  runFrames(1);
  // Taken by a direct call, without walking into its volume. Half a second of carrying moves it
  // off its start, so finding it at {3, 0, 4} later proves a return and not that it never left.
  player->TakeObject(box);
  runSeconds(0.5f);
  releaseStick();
  player->DropObject();
  ASSERT_TRUE(script->isPlaced);

  script->BreakTheObject();
  EXPECT_TRUE(script->isBroken);
  EXPECT_FALSE(script->isPlaced);
  const std::vector<std::string>& lines = engine.trace().lines();
  ASSERT_GE(lines.size(), 2u);
  // Read from the end of the trace: the break is the last line but one, the effect the last, which
  // fixes their order.
  EXPECT_EQ(nlohmann::json::parse(lines[lines.size() - 2])["event"], "object_broken") << "then the effect it plays";
  EXPECT_EQ(nlohmann::json::parse(lines.back())["event"], "particle");
  EXPECT_FALSE(box->transform().find("Full")->object().activeSelf());
  EXPECT_FALSE(box->transform().find("Eyes")->object().activeSelf());
  EXPECT_TRUE(pieces.object().activeSelf());
  EXPECT_FALSE(script->objTrigger->enabled());
  for (engine::Transform* piece : pieces.children()) {
    SCOPED_TRACE(piece->object().name());
    EXPECT_TRUE(piece->object().activeInHierarchy());
    auto* rb = piece->object().getComponent<engine::RigidBody>();
    glm::vec3 v = rb->velocity();
    // Each piece is thrown up at 8 to 10 and sideways at up to 7 either way. Its spin is half its
    // velocity on each axis: a velocity of (4, 9, -2) gives (2, 4.5, -1).
    EXPECT_GE(v.y, 8.0f);
    EXPECT_LE(v.y, 10.0f);
    EXPECT_LE(std::abs(v.x), 7.0f);
    EXPECT_LE(std::abs(v.z), 7.0f);
    EXPECT_TRUE(engine::approxEqual(rb->angularVelocity(), 0.5f * v));
  }

  runSeconds(2);
  // Comes 2 s into the wait. If it started the wait anew, the object would still be broken at 5.02
  // s and the check below would fail.
  script->BreakTheObject();
  EXPECT_EQ(events("object_broken").size(), 1u) << "ignored while broken";
  runSeconds(2.96f);
  EXPECT_TRUE(script->isBroken) << "4.96 s after the first break";
  // Three frames of 0.02 s carry the time from 4.96 s past the 5 s mark.
  runFrames(3);
  EXPECT_FALSE(script->isBroken) << "5.02 s after the first break";
  EXPECT_FALSE(script->isPlaced);
  EXPECT_TRUE(engine::approxEqual(box->transform().position(), {3, 0, 4})) << "back where the level began with it";
  EXPECT_TRUE(sameRotation(box->transform().rotation(), engine::eulerRotation({0, 30, 0})));
  EXPECT_TRUE(box->transform().find("Full")->object().activeSelf());
  EXPECT_TRUE(box->transform().find("Eyes")->object().activeSelf());
  EXPECT_FALSE(pieces.object().activeSelf());
  EXPECT_TRUE(script->objTrigger->enabled());
  // activeSelf looks at the piece's own switch, which must be off too; being hidden through the
  // parent is not enough.
  for (engine::Transform* piece : pieces.children()) EXPECT_FALSE(piece->object().activeSelf());
  EXPECT_TRUE(engine::approxEqual(pieces.child(2)->localPosition(), piece3Pos));
  EXPECT_TRUE(sameRotation(pieces.child(2)->localRotation(), piece3Rot));
  EXPECT_EQ(events("object_restored").size(), 1u);
}

}  // namespace
}  // namespace player
