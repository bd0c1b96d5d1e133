// The tutorial level's set-up: a controller with its three markers, the four arrow targets in their
// order, and volumes that can only fire at their step.
#include <gtest/gtest.h>

#include "engine/data/Resources.h"
#include "player/ObjectScript.h"
#include "tests/support/GameWorld.h"
#include "tutorial/TutorialArrow.h"
#include "tutorial/TutorialController.h"

namespace tutorial {
namespace {

TEST(TutorialLevel, TheFirstLevelHoldsTheControllerItsMarkersAndTheArrowTargets) {
  testing_support::GameWorld world(50);
  world.useGameAssets();
  engine::TemplateRef level = engine::Resources::global().loadTemplate("Levels/Level 1");
  ASSERT_TRUE(level);
  engine::SceneObject* root = world.engine.instantiate(*level);
  ASSERT_TRUE(root);

  std::vector<TutorialController*> instances;
  root->getComponentsInChildren(instances, true);
  TutorialController* controller = nullptr;
  TutorialController* carSpot = nullptr;
  for (TutorialController* t : instances) {
    if (t->tutorialType == TutorialType::tutorialController) controller = t;
    if (t->tutorialType == TutorialType::goToTheFrontOfTheCarTrigger) carSpot = t;
  }
  ASSERT_TRUE(controller);
  ASSERT_TRUE(controller->boxCanvas && controller->sideCanvas && controller->carWaitCanvas);
  for (engine::SceneObject* marker : {controller->boxCanvas, controller->sideCanvas, controller->carWaitCanvas})
    EXPECT_FALSE(marker->activeSelf()) << marker->name() << ": shown by the steps, not before";
  // Walked into before its step, the car spot would freeze the character with no car to come.
  ASSERT_TRUE(carSpot);
  EXPECT_TRUE(carSpot->transform().isChildOf(controller->carWaitCanvas->transform()))
      << "the car spot's volume lives and dies with its marker";

  auto* arrow = root->getComponentInChildren<TutorialArrow>();
  ASSERT_TRUE(arrow);
  ASSERT_EQ(4u, arrow->targets.size());
  EXPECT_TRUE(arrow->targets[0]->object().getComponent<player::ObjectScript>()) << "0: the object to take";
  EXPECT_EQ(&controller->boxCanvas->transform(), arrow->targets[1]);
  EXPECT_EQ(&controller->sideCanvas->transform(), arrow->targets[2]);
  EXPECT_EQ(&controller->carWaitCanvas->transform(), arrow->targets[3]);
}

}  // namespace
}  // namespace tutorial
