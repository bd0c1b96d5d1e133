// The prompt towards a road that opens later: the arrow and "GO TO THE NEW ROAD" until the character
// gets within 15 m; a marked first road shuts its lanes 0 and 1 and leaves the list.
#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "player/PlayerController.h"
#include "tests/traffic/TrafficWorld.h"
#include "tutorial/TutorialArrow.h"
#include "tutorial/UIManager.h"

namespace traffic_test {
namespace {

using traffic::RoadManager;
using traffic::RoadScript;

// Adds what the new-road prompt acts on to the traffic world: a character whose distance ends it,
// the text and arrow it shows, and a second road to lead to. The tests then vary the opening
// percentage, the mark on the first road and the character's place.
class NewRoad : public TrafficWorld {
 protected:
  NewRoad() {
    character = world.instantiate(R"({"name": "Player", "components": [
        {"type": "RigidBody", "isKinematic": true}, {"type": "PlayerController"}]})");
    // The numbers in the component's fields are the ids of children in the same template. Both
    // children start switched off, so a visible text later proves that the prompt switched it on.
    hud = world.instantiate(R"({"name": "HUD", "components": [{"type": "UIManager", "tutorialText": 2, "tutorialIndicator": 3}],
        "children": [{"name": "Line", "id": 2, "active": false, "components": [{"type": "Text"}]},
                     {"name": "Pointer", "id": 3, "active": false}]})")
              ->getComponent<tutorial::UIManager>();
    arrow = world.instantiate(R"({"name": "Arrow", "components": [{"type": "TutorialArrow", "mesh": 2, "yOffset": 2}],
        "children": [{"name": "Model", "id": 2}]})")
                ->getComponent<tutorial::TutorialArrow>();
  }

  // The first road along X at z -2 and 2, and a second, far one along X at z 40 opening at `percent`.
  RoadScript& twoRoads(float percent, bool stopFirst) {
    RoadScript& first = road({{-2}, {2, 60, -60}}, {carTemplate("Taxi"), carTemplate("Van")},
                             {{2, 0}, {2, 0}});
    // This entry exists only once road() has filled the list. The reference first stays good when
    // the list grows below, because it refers to the road's component and not to the list entry.
    manager->roads[0].stopSpawnAfterNewRoad = stopFirst;
    engine::SceneObject& o = engine.createObject("Far Road");
    o.transform().setPosition({0, 0, 40});
    auto& second = o.addComponent<RoadScript>();
    RoadScript::Lane lane;
    lane.carPath = {&point("Path", {-60, 0, 40}, o), &point("Path", {60, 0, 40}, o)};
    lane.spawnP = lane.carPath[0];
    lane.endP = lane.carPath[1];
    second.lanes.push_back(lane);
    RoadManager::Road r;
    r.roadScript = &second;
    // A release delay of 3 s, then the share of crash points at which the lane opens; 0 opens it
    // at once.
    r.firstLaneInfo = {3, percent};
    manager->roads.push_back(r);
    farRoad = &second;
    return first;
  }
  bool textShown() { return hud->tutorialText->object().activeSelf(); }

  engine::SceneObject* character = nullptr;
  tutorial::UIManager* hud = nullptr;
  tutorial::TutorialArrow* arrow = nullptr;
  RoadScript* farRoad = nullptr;
};

TEST_F(NewRoad, ASingleRoadNeverPrompts) {
  road({{-2}}, {carTemplate()});
  runSeconds(3);
  EXPECT_TRUE(events("new_road").empty());
  EXPECT_FALSE(textShown());
  EXPECT_FALSE(arrow->object().activeSelf()) << "no targets: hidden from its first frame";
}

TEST_F(NewRoad, ASecondRoadAtZeroPercentPromptsOnTheFirstPlayedFrame) {
  twoRoads(0, false);
  runFrames(1);
  ASSERT_EQ(1u, events("new_road").size());
  EXPECT_EQ(1, events("new_road")[0]["road"]);
  EXPECT_TRUE(textShown());
  EXPECT_EQ("GO TO THE NEW ROAD", hud->tutorialText->text());
  EXPECT_FALSE(hud->tutorialIndicator->activeSelf()) << "without the pointer";
  EXPECT_TRUE(arrow->object().activeSelf());
  ASSERT_EQ(1u, arrow->targets.size());
  EXPECT_EQ(&farRoad->transform(), arrow->targets[0]);
  runSeconds(1);
  EXPECT_EQ(2u, manager->roads.size()) << "an unmarked first road stays";
  EXPECT_EQ(1u, events("new_road").size()) << "raised again each frame, said once";
}

TEST_F(NewRoad, AMarkedFirstRoadShutsItsLanesWhenTheNewOneOpensAndItsCarsOutDriveOn) {
  RoadScript& first = twoRoads(20, true);
  // Cars first come out 1 s after a lane opens and then about every 2 s here, so 1.1 s gives
  // exactly one car on each of the two lanes.
  runSeconds(1.1);  // a car out on each lane
  ASSERT_EQ(1u, first.lanes[0].activeCars.size());
  traffic::CarController* out = first.lanes[0].activeCars[0];
  EXPECT_TRUE(events("new_road").empty()) << "not before its percentage";
  goal->curCrashPoint = 20;  // 20 %
  runFrames(1);
  ASSERT_EQ(1u, events("new_road").size());
  EXPECT_FALSE(first.lanes[0].isLaneActive);
  EXPECT_FALSE(first.lanes[1].isLaneActive);
  ASSERT_EQ(1u, manager->roads.size());
  EXPECT_EQ(farRoad, manager->roads[0].roadScript) << "the new road is now road 0";
  const float x = out->transform().position().x;
  // Were the lanes still open, their second cars would be due about 3 s from the start. This wait
  // runs to about 4.1 s, so a further release would show in the count.
  runSeconds(3);
  size_t releasedOnFirst = 0;
  for (auto& e : events("car_released")) releasedOnFirst += e["road"] == 0 ? 1 : 0;
  EXPECT_EQ(2u, releasedOnFirst) << "no more releases on the first road";
  EXPECT_GT(out->transform().position().x, x + 10) << "its car out drives on";
}

TEST_F(NewRoad, ThePromptEndsForGoodWithinFifteenMetres) {
  twoRoads(0, false);
  runFrames(2);
  ASSERT_TRUE(textShown());
  // The far road's origin is at z 40, so the character stands at z 24.9 here and at z 25.1 in the
  // next step, just either side of the 15 m limit.
  character->transform().setPosition({0, 0, 40 - 15.1f});
  runFrames(2);
  EXPECT_TRUE(textShown()) << "15.1 m away: still showing";
  character->transform().setPosition({0, 0, 40 - 14.9f});
  runFrames(1);
  EXPECT_FALSE(textShown());
  EXPECT_FALSE(arrow->object().activeSelf());
  EXPECT_EQ(1u, events("new_road_reached").size());
  // Now 70 m from the road, far outside the limit, for 100 frames. The hidden text shows that the
  // prompt did not return, and the single new_road event that it was not announced afresh.
  character->transform().setPosition({0, 0, -30});
  runSeconds(2);
  EXPECT_FALSE(textShown()) << "it never comes back in the level";
  EXPECT_EQ(1u, events("new_road").size());
}

}  // namespace
}  // namespace traffic_test
