/*
 * Plays a two-layer pose set on a small hierarchy and compares the transforms with angles worked
 * out by hand. The fixture parses the set from JSON, builds Pose with its children Leg and Arm,
 * and only then activates their parent. Tests set Animator parameters, advance the world at 50
 * frames a second and read the transforms back. Walk time carries over from one run to the next
 * within a test, so changing the length of one run shifts the expected angles after it.
 */
#include "engine/core/PoseAnimator.h"

#include <gtest/gtest.h>

#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Linear keys, so the expected angles are plain arithmetic.
const char* kPoses = R"({"layers": [
  {"name": "Body", "blendTime": 0.2, "states": [
    {"name": "Fall", "when": [{"parameter": "Death", "above": 0.5}], "loop": false, "tracks": [
      {"target": "Pose", "property": "rotation", "x": [{"time": 0, "value": 0, "out": -200}, {"time": 0.5, "value": -100, "in": -200}]}]},
    {"name": "Walk", "when": [{"parameter": "Speed", "above": 0.5}], "speedParameter": "pullSpeed", "speed": 2, "tracks": [
      {"target": "Pose/Leg", "property": "rotation", "x": [{"time": 0, "value": 0, "out": 40}, {"time": 1, "value": 40, "in": 40}]},
      {"target": "Pose/Arm", "property": "rotation", "z": [{"time": 0, "value": 0, "out": 20}, {"time": 1, "value": 20, "in": 20}]}]},
    {"name": "Idle", "tracks": [
      {"target": "Pose", "property": "position", "y": [[0, 0.1], [1, 0.1]]}]}]},
  {"name": "Arms", "blendTime": 0.2, "states": [
    {"name": "Hold", "when": [{"parameter": "objectAtHand", "above": 0.5}], "tracks": [
      {"target": "Pose/Arm", "property": "rotation", "x": [[0, -160]]}]},
    {"name": "Free"}]}]})";

// q and -q are the same rotation, hence the absolute value. The dot product is the cosine of half
// the angle between the two, so the margin admits about 0.07 degrees.
bool sameRotation(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 1.0f - 2e-7f; }

// readFields needs a context to resolve references. The pose set holds only names, numbers and
// curves, so null answers are enough.
struct NoReferences : LoadContext {
  SceneObject* objectById(std::int64_t) override { return nullptr; }
  TemplateRef loadTemplate(const std::string&) override { return nullptr; }
  Asset* loadAsset(const std::string&) override { return nullptr; }
};

class PoseAnimatorTest : public ::testing::Test {
 protected:
  PoseAnimatorTest() {
    SceneObject& look = world.engine.createObject("Look");
    // Stays inactive until the pose set and the children are in place, because the first test
    // expects the pose to be applied on activation.
    look.setActive(false);
    animator = &look.addComponent<Animator>();
    poses = &look.addComponent<PoseAnimator>();
    NoReferences ctx;
    readFields(fieldsOf<PoseSet>(), &set, Json::parse(kPoses), ctx);
    poses->poses = &set;
    pose = &world.engine.createObject("Pose", &look.transform()).transform();
    pose->setLocalPosition({0, 1, 0});
    leg = &world.engine.createObject("Leg", pose).transform();
    arm = &world.engine.createObject("Arm", pose).transform();
    arm->setLocalRotation(eulerRotation({0, 0, 10}));  // rest pose the tracks add to
    look.setActive(true);
  }
  // Rounds to whole frames of 0.02 s, so a float product just below a whole number does not lose a
  // frame.
  void run(float seconds) { world.runFrames(static_cast<int>(std::lround(seconds * 50))); }
  float legAngle() const { return eulerAngles(leg->localRotation()).x; }

  PoseSet set, wave;  // outlive the world
  testing_support::TestWorld world{50};
  Animator* animator = nullptr;
  PoseAnimator* poses = nullptr;
  Transform *pose = nullptr, *leg = nullptr, *arm = nullptr;
};

TEST_F(PoseAnimatorTest, TheFirstStateThatHoldsPlaysAtTheRateItsParameterGives) {
  EXPECT_NEAR(pose->localPosition().y, 1.1f, 1e-5f) << "posed when switched on, before its first frame is drawn";
  run(0.2f);
  // States are indexed in list order: Fall 0, Walk 1, Idle 2.
  EXPECT_EQ(poses->currentState(0), 2) << "no condition holds but the default's";
  EXPECT_NEAR(pose->localPosition().y, 1.1f, 1e-5f) << "offsets add to the rest pose";

  animator->setFloat("Speed", 1);
  animator->setFloat("pullSpeed", 0.5f);
  run(0.4f);  // walk time 0.4 × 2 × 0.5 = 0.4: past the 0.2 s blend
  EXPECT_EQ(poses->currentState(0), 1);
  // The leg turns 40 degrees per unit of walk time: 0.4 × 40 = 16.
  EXPECT_NEAR(legAngle(), 16.0f, 1e-3f);
  EXPECT_NEAR(pose->localPosition().y, 1.0f, 1e-5f) << "what the walk leaves alone returns to rest";
  animator->setFloat("pullSpeed", 1);
  run(0.2f);  // 0.4 more
  EXPECT_NEAR(legAngle(), 32.0f, 1e-3f);
  run(0.2f);  // 1.2 wraps to 0.2
  EXPECT_NEAR(legAngle(), 8.0f, 1e-3f);

  animator->setBool("Death", true);  // listed first: it wins over the walk
  // Speed is still 1, so the conditions of Fall and Walk both hold. One second outlasts the 0.5 s
  // clip, whose last key is -100.
  run(1.0f);
  EXPECT_EQ(poses->currentState(0), 0);
  EXPECT_TRUE(sameRotation(pose->localRotation(), eulerRotation({-100, 0, 0}))) << "a clip that does not loop holds its end";
}

TEST_F(PoseAnimatorTest, ALayerBlendsInOverItsTargetsOnlyAndBlendsOutToWhatIsBelow) {
  animator->setFloat("Speed", 1);
  animator->setFloat("pullSpeed", 0.25f);
  run(0.4f);  // walk time 0.2: arm z at 10 + 4
  animator->setBool("objectAtHand", true);
  run(0.1f);  // half the blend; the walk below has moved on to 0.25 (arm z 5 over rest)
  // Offsets blend axis by axis and then multiply the rest rotation from the right: x halfway from
  // 0 to -160 is -80, z halfway from the walk's 5 to 0 is 2.5.
  glm::quat half = eulerRotation({0, 0, 10}) * eulerRotation({-80, 0, 2.5f});
  EXPECT_TRUE(sameRotation(arm->localRotation(), half));
  run(0.2f);
  EXPECT_TRUE(sameRotation(arm->localRotation(), eulerRotation({0, 0, 10}) * eulerRotation({-160, 0, 0})))
      << "the upper layer owns the whole rotation of its target";
  float walkLeg = legAngle();
  // One frame adds 0.02 × 2 × 0.25 = 0.01 of walk time, which is 0.4 degrees at the leg.
  run(0.02f);
  EXPECT_GT(legAngle(), walkLeg) << "the legs keep walking under it";

  animator->setBool("objectAtHand", false);
  run(0.2f);  // blended out: the walk's arm swing again, at walk time 0.36 + 0.1
  // The arm swings 20 degrees per unit of walk time: 20 × 0.46 = 9.2.
  EXPECT_TRUE(sameRotation(arm->localRotation(), eulerRotation({0, 0, 10}) * eulerRotation({0, 0, 9.2f})));
}

// A pose that stands still is not written again, yet one moved by other code since is put back.
TEST_F(PoseAnimatorTest, AStillPoseIsPutBackAfterOtherCodeMovesItsTarget) {
  animator->setBool("objectAtHand", true);
  run(0.4f);  // the held arm's key does not move
  const glm::quat held = arm->localRotation();
  EXPECT_TRUE(sameRotation(held, eulerRotation({0, 0, 10}) * eulerRotation({-160, 0, 0})));
  // Speed is unset, so no track is playing on the leg, yet its rotation must come back too.
  // Position is compared only for pose, the one target with a position track.
  for (Transform* t : {arm, leg, pose}) {
    const glm::quat was = t->localRotation();
    const glm::vec3 at = t->localPosition();
    t->setLocalRotation(eulerRotation({0, 45, 0}));
    t->setLocalPosition(at + glm::vec3(0, 3, 0));
    run(0.02f);
    EXPECT_EQ(t->localRotation(), was) << t->object().name() << ": the rotation its layers give, to the bit";
    if (t == pose) {
      EXPECT_EQ(t->localPosition(), at) << "the idle's held position";
    }
  }
}

TEST_F(PoseAnimatorTest, ADataTypoWarnsAndTheRestStillPlays) {
  LogCapture log;
  SceneObject& other = world.engine.createObject("Other");
  other.setActive(false);
  // One layer without blend time and one unconditional state. Its first track names a child that
  // does not exist; the second has keys on x only.
  wave.layers = {{"Body", 0, {{"Wave", {}, {{"Hand", PoseProperty::Rotation, Curve(), Curve(), Curve::smooth({{0, 30}})}}}}}};
  wave.layers[0].states[0].tracks.push_back({"Kept", PoseProperty::Scale, Curve::smooth({{0, 2}}), {}, {}});
  other.addComponent<PoseAnimator>().poses = &wave;
  Transform& kept = world.engine.createObject("Kept", &other.transform()).transform();
  other.setActive(true);
  run(0.1f);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "no child \"Hand\""));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "no Animator"));
  EXPECT_EQ(kept.localScale(), glm::vec3(2, 1, 1)) << "an axis without keys stays at rest";
}

}  // namespace
}  // namespace engine
