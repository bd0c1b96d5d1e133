// The target arrow: over a target on screen, at the view's side for one off screen, lifted over
// obstacles, and hidden when it has nothing to point at.
#include <string>

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "tests/player/PlayerWorld.h"
#include "tutorial/TutorialArrow.h"

namespace tutorial {
namespace {

// Each test places an arrow and its target in the player's world, lets it settle for a few seconds
// and compares its pose with the character, the target and the camera's view. The camera stands at
// a fixed place, 13 m up and pitched 30 degrees down, so whether a target is on screen depends on
// its coordinates alone.
class Arrow : public player::PlayerWorld {
 protected:
  Arrow() {
    testing_support::GameWorld::useGameAssets();  // the layer names
    camera = build(R"({"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]})",
                   {0, 13, -19}, engine::eulerRotation({30, 0, 0}))
                 ->getComponent<engine::Camera>();
    camera->setPixelSize(720, 1280);
  }

  // An arrow aiming at one target placed at `at` (none when `at` is null), 2 m up, its model 1 m back.
  TutorialArrow* arrow(const glm::vec3* at, const std::string& targetParts = "") {
    // The target is written as a child so that the arrow can refer to it by id 3, then detached:
    // as a child it would move along with the arrow that is chasing it. With a null `at` it still
    // exists, but the targets list is empty.
    std::string json = R"({"objects": [{"name": "Arrow", "components": [
        {"type": "TutorialArrow", "targets": )" + std::string(at ? "[3]" : "[]") +
                       R"(, "mask": ["Car"], "mesh": 2, "zOffset": 1, "yOffset": 2}],
      "children": [{"name": "Model", "id": 2}, {"name": "Target", "id": 3, "children": [)" + targetParts + "]}]}]}";
    engine::SceneObject* root = build(json);
    engine::Transform* target = root->transform().find("Target");
    target->setParent(nullptr);
    if (at) target->setPosition(*at);
    return root->getComponent<TutorialArrow>();
  }
  // A 2 m cube centred on `at`, on the Car layer because that is the one layer in the arrow's
  // mask. Given a parent, it counts as part of that object, which is how a test makes the target's
  // own collider.
  engine::SceneObject* obstacle(glm::vec3 at, engine::Transform* parent = nullptr) {
    engine::SceneObject& o = engine.createObject("Obstacle", parent);
    o.setLayer(engine::Layers::fromName("Car"));
    o.transform().setPosition(at);
    o.addComponent<engine::BoxCollider>().setSize({2, 2, 2});
    return &o;
  }
  glm::vec3 model(TutorialArrow* a) { return a->mesh->transform().localPosition(); }
  // Degrees between the arrow's forward and the level direction from the character, not from the
  // arrow, to the target. Rounding can push the dot product just above 1, where acos returns NaN
  // and the comparison would fail, hence the min.
  float headingTo(TutorialArrow* a, glm::vec3 target) {
    glm::vec3 to = target - position();
    const float cosine = glm::dot(a->transform().forward(), glm::normalize(glm::vec3(to.x, 0, to.z)));
    return glm::degrees(std::acos(std::min(1.0f, cosine)));
  }

  engine::Camera* camera = nullptr;
};

TEST_F(Arrow, OnScreenItSettlesOverTheTargetAtItsTravelHeightTurnedTowardsIt) {
  const glm::vec3 at{4, 0, 6};
  TutorialArrow* a = arrow(&at);
  runSeconds(3);
  EXPECT_LT(glm::distance(a->transform().position(), glm::vec3(4, 2, 6)), 0.01f);
  EXPECT_LT(headingTo(a, at), 0.1f);
  EXPECT_TRUE(engine::approxEqual(a->transform().up(), engine::kUp)) << "it turns only about the vertical";
  EXPECT_LT(glm::distance(model(a), glm::vec3(0, 0, -1)), 0.01f) << "the model sits zOffset behind";
  // One event for three seconds of frames: the choice of a target is traced, not each frame of
  // aiming at it.
  auto traced = events("arrow_target");
  ASSERT_EQ(1u, traced.size());
  EXPECT_EQ(0, traced[0]["index"]);
  EXPECT_EQ(true, traced[0]["visible"]);

  const glm::vec3 moved{-4, 0, 6};  // after frames of aiming the same way
  a->targets[0]->setPosition(moved);
  runSeconds(3);
  EXPECT_LT(headingTo(a, moved), 0.1f);
}

TEST_F(Arrow, FarOffTheLeftEdgeItSettlesOnTheViewsLeftSideOnTheLineToTheTarget) {
  const glm::vec3 at{-80, 0, 2};
  TutorialArrow* a = arrow(&at);
  runSeconds(4);
  const glm::vec3 p = a->transform().position();
  EXPECT_NEAR(2.0f, p.y, 1e-3f);
  // The border is measured at ground level, below the arrow: its own position is 2 m higher and
  // would project to another pixel.
  const glm::vec3 ground{p.x, 0, p.z};
  EXPECT_NEAR(0.0f, camera->worldToScreenPoint(ground).x, 2.0f) << "at the left border of the view";
  const glm::vec3 along = glm::normalize(ground - position()), toTarget = glm::normalize(at - position());
  // A cosine of 0.9999 allows about 0.8 degrees between the two directions.
  EXPECT_GT(glm::dot(along, toTarget), 0.9999f) << "on the line from the character to the target";
  EXPECT_LT(headingTo(a, at), 0.1f);
}

TEST_F(Arrow, AnObstacleAheadLiftsTheModelButTheTargetItselfDoesNot) {
  const glm::vec3 at{0, 0, 4};
  {
    SCOPED_TRACE("an obstacle 3 m ahead, short of the target");
    TutorialArrow* a = arrow(&at);
    // The cube fills z 2 to 4, between the character's side and the target at z 4, and belongs to
    // no target, so it counts as an obstacle.
    engine::SceneObject* o = obstacle({0, 1, 3});
    runSeconds(2);
    EXPECT_NEAR(4.0f, model(a).y, 0.01f);
    o->setActive(false);
    runSeconds(2);
    EXPECT_NEAR(0.0f, model(a).y, 0.01f) << "once clear it sinks back";
    // The arrow and the cube of this block are both inactive before the next one, so there only
    // the target's own collider can lift a model.
    a->object().setActive(false);
  }
  {
    SCOPED_TRACE("the target's own collider in the way");
    TutorialArrow* a = arrow(&at);
    obstacle({0, 1, 4}, a->targets[0]);
    runSeconds(2);
    EXPECT_NEAR(0.0f, model(a).y, 0.01f);
  }
}

TEST_F(Arrow, WithoutTargetsItHidesOnItsFirstFrameAndDoesNothing) {
  TutorialArrow* a = arrow(nullptr);
  // The position is taken before the first frame, so the comparison also covers the frame on which
  // the arrow hides.
  const glm::vec3 before = a->transform().position();
  runFrames(3);
  EXPECT_FALSE(a->object().activeSelf());
  EXPECT_EQ(before, a->transform().position());
  EXPECT_TRUE(events("arrow_target").empty());
}

}  // namespace
}  // namespace tutorial
