// The tutorial's steps: the guidance table, the drop area, the crash threshold, the stopped car and
// the health hint.
#include <string>

#include <gtest/gtest.h>

#include "StandardAssets/AnimationPopup.h"
#include "engine/physics/BoxCollider.h"
#include "level/LevelController.h"
#include "tests/player/PlayerWorld.h"
#include "traffic/CarController.h"
#include "traffic/RoadManager.h"
#include "traffic/RoadScript.h"
#include "tutorial/TutorialArrow.h"
#include "tutorial/TutorialController.h"
#include "tutorial/UIManager.h"

namespace tutorial {

// Opens the arrow's current target to the tests, which can then check the choice itself instead of
// inferring it from the arrow's pose. It stands outside the unnamed namespace because a type in
// there would be a different one from the tutorial::TutorialArrowPeer that other code can name.
struct TutorialArrowPeer {
  static engine::Transform* target(const TutorialArrow& a) { return a.target; }
};

namespace {

using player::PlayerControllerPeer;

// The controller with short texts of its own, its three markers and volumes, an arrow with the four
// targets, the HUD, a road whose lane 0 has a car out, and a box to carry.
class Tutorial : public player::PlayerWorld {
 protected:
  // The arrow's targets are ids 5, 2, 3 and 4, so index 0 is the box target, 1 the drop marker, 2
  // the side marker and 3 the front marker; the tests compare arrowIndex() with these. Everything
  // is in place before play() and the two frames at the end, so each test starts with the tutorial
  // already running.
  Tutorial() {
    testing_support::GameWorld::useGameAssets();
    goal = build(R"({"name": "Level", "components": [{"type": "LevelController", "neededCrashPoint": 40}]})")
               ->getComponent<level::LevelController>();
    hud = build(R"({"name": "HUD", "components": [{"type": "UIManager", "tutorialText": 2, "tutorialIndicator": 3}],
        "children": [{"name": "Line", "id": 2, "active": false, "components": [{"type": "Text"}]},
                     {"name": "Pointer", "id": 3, "active": false, "components": [{"type": "Animator"}, {"type": "RectTransform"}]}]})")
              ->getComponent<UIManager>();
    box = object("Box", {-4, 0, 0});
    popup = &box->getComponent<player::ObjectScript>()->fullMesh->addComponent<StandardAssets::AnimationPopup>();
    engine::SceneObject* level = build(R"({"objects": [{"name": "Tutorial", "components": [
        {"type": "TutorialController", "tutorialType": "tutorialController", "boxCanvas": 2, "sideCanvas": 3, "carWaitCanvas": 4,
         "takeTheBoxTxt": "TAKE", "goToTheBoxAreaTxt": "AREA", "dropTheBoxTxt": "DROP", "goToTheSideTxt": "SIDE",
         "goToTheFrontTxt": "FRONT"}], "children": [
        {"name": "Drop Marker", "id": 2, "position": [0, 0.05, 6]},
        {"name": "Side Marker", "id": 3, "position": [6, 0.05, 0]},
        {"name": "Front Marker", "id": 4, "position": [0, 0.05, 12]},
        {"name": "Drop Area", "position": [0, 0, 6], "components": [
          {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [3, 2, 3]},
          {"type": "TutorialController", "tutorialType": "dropTheBoxTrigger"}]},
        {"name": "Side Spot", "position": [6, 0, 0], "components": [
          {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [1.4, 2, 1.4]},
          {"type": "TutorialController", "tutorialType": "goToTheSideTrigger"}]},
        {"name": "Arrow", "components": [{"type": "TutorialArrow", "targets": [5, 2, 3, 4], "mesh": 6}], "children": [
          {"name": "Model", "id": 6}]},
        {"name": "Box Target", "id": 5}]}]})");
    controller = level->getComponent<TutorialController>();
    arrow = level->transform().find("Arrow")->object().getComponent<TutorialArrow>();
    markers[0] = &level->transform().find("Drop Marker")->object();
    markers[1] = &level->transform().find("Side Marker")->object();
    markers[2] = &level->transform().find("Front Marker")->object();

    // The car is put on lane 0 by hand, since this road manager is given no car templates. The 4
    // in the lane info is what the lane's timer counts up to: the tests expect 4 - 1.5 = 2.5 when
    // the next car is due in 1.5 s.
    stoppedCar = car("Car", {-20, 0, 12})->getComponent<traffic::CarController>();
    engine::SceneObject& roadObject = engine.createObject("Road");
    road = &roadObject.addComponent<traffic::RoadScript>();
    road->lanes.resize(1);
    road->lanes[0].activeCars.push_back(stoppedCar);
    auto& manager = engine.createObject("Road Manager").addComponent<traffic::RoadManager>();
    traffic::RoadManager::Road r;
    r.roadScript = road;
    r.firstLaneInfo = {4, 0};
    manager.roads.push_back(r);
    play();
    runFrames(2);
  }

  void carry() {
    stick({0, 1});
    runFrames(1);  // moving: a walk-in takes
    player->TakeObject(box);
    releaseStick();
  }
  // An inactive line reads "(hidden)", which keeps it apart from a line that is shown with empty
  // text, a state the tests compare with "".
  std::string text() { return hud->tutorialText->object().activeSelf() ? hud->tutorialText->text() : "(hidden)"; }
  int arrowIndex() {
    for (size_t i = 0; i < arrow->targets.size(); ++i)
      if (arrow->targets[i] == TutorialArrowPeer::target(*arrow)) return static_cast<int>(i);
    return -1;
  }
  // Each of the first two names carries a trailing space, so the expected strings do too: "drop "
  // for the drop marker alone, "drop side " for two, "drop side front" for all three.
  std::string shown() {
    return std::string(markers[0]->activeSelf() ? "drop " : "") + (markers[1]->activeSelf() ? "side " : "") +
           (markers[2]->activeSelf() ? "front" : "");
  }
  void showMarkers(bool drop, bool side, bool front) {
    markers[0]->setActive(drop);
    markers[1]->setActive(side);
    markers[2]->setActive(front);
  }
  // A jump, not a walk. The frames after it let the trigger volumes notice the new position and
  // the controller act on it before the test looks.
  void moveTo(glm::vec3 p) {
    player->transform().setPosition(p);
    runFrames(2);
  }
  engine::Animator& pointer() { return *hud->tutorialIndicator->getComponent<engine::Animator>(); }
  size_t steps(const std::string& name) {
    size_t n = 0;
    for (auto& e : events("tutorial_step")) n += e["step"] == name ? 1 : 0;
    return n;
  }

  level::LevelController* goal = nullptr;
  UIManager* hud = nullptr;
  engine::SceneObject* box = nullptr;
  StandardAssets::AnimationPopup* popup = nullptr;
  TutorialController* controller = nullptr;
  TutorialArrow* arrow = nullptr;
  engine::SceneObject* markers[3] = {};
  traffic::CarController* stoppedCar = nullptr;
  traffic::RoadScript* road = nullptr;
};

TEST_F(Tutorial, GuidanceFollowsTheTakenFlagAndWhetherTheObjectIsCarried) {
  struct Row {
    const char* name;
    bool takeTheBox, carries;
    bool markersBefore[3];
    bool takeTheBoxAfter;
    const char* markersAfter;
    const char* text;
    int arrow;
  };
  // The rows differ in which markers the controller touches. With nothing taken it hides all
  // three; on the frame of taking it shows the drop marker and hides the other two; while carrying
  // it hides the side marker but leaves the front one as it was; after an early drop it clears the
  // flag and leaves the markers alone.
  const Row rows[] = {
      {"nothing taken, nothing carried", false, false, {true, true, true}, false, "", "TAKE", 0},
      {"just taken", false, true, {false, true, true}, true, "drop ", "AREA", 1},
      {"still carried", true, true, {false, true, true}, true, "drop front", "AREA", 1},
      {"dropped before the area", true, false, {true, true, true}, false, "drop side front", "TAKE", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share one player, so it takes or drops only when its state differs from the row's.
    // This comes before the flag and the markers are set because carry() runs a frame, in which
    // the controller could change them.
    if (player->ControlObject() != row.carries) row.carries ? carry() : player->DropObject();
    controller->takeTheBox = row.takeTheBox;
    showMarkers(row.markersBefore[0], row.markersBefore[1], row.markersBefore[2]);
    runFrames(1);
    EXPECT_EQ(row.takeTheBoxAfter, controller->takeTheBox);
    EXPECT_EQ(row.markersAfter, shown());
    EXPECT_EQ(row.text, text());
    EXPECT_EQ(row.arrow, arrowIndex());
  }
}

TEST_F(Tutorial, TheDropAreaSetsTheBoxOnItsMarkerAndLeavingItWhileCarryingGoesBack) {
  // The middle of the side spot, which is 1.4 m wide around x 6. Reaching it early must neither
  // advance the step nor use up the volume, or the later step could not be completed.
  moveTo({6, 0.5f, 0});
  EXPECT_FALSE(controller->goToTheSide) << "the side spot before the drop: nothing";
  EXPECT_TRUE(controller->object().transform().find("Side Spot")->object().activeSelf()) << "and the volume stays";
  moveTo({0, 0.5f, -3});

  carry();
  runFrames(1);
  moveTo({0, 0.5f, 6});
  EXPECT_TRUE(controller->dropTheBox);
  EXPECT_EQ("DROP", text());
  // The drop area covers z 4.5 to 7.5, so z 0 is well outside it.
  moveTo({0, 0.5f, 0});
  EXPECT_FALSE(controller->dropTheBox) << "left with the object";
  EXPECT_EQ(nullptr, controller->connectedBox);
  EXPECT_EQ("AREA", text());
  EXPECT_EQ(1, arrowIndex());

  // Off the centre on purpose: a box left where the player stands would be near (0.5, 6.5), so
  // finding it at (0, 6) proves that it was moved to the marker. Its height is 0, not the marker's
  // 0.05.
  moveTo({0.5f, 0.5f, 6.5f});
  ASSERT_TRUE(controller->dropTheBox);
  player->DropObject();  // the finger lifts inside the area
  runFrames(1);
  EXPECT_EQ(glm::vec3(0, 0, 6), box->transform().position()) << "set down on the marker, on the ground";
  EXPECT_TRUE(popup->running()) << "it pops again";
  EXPECT_EQ("drop side ", shown());
  EXPECT_EQ("SIDE", text());
  EXPECT_EQ(2, arrowIndex());

  // Taking the box again undoes the step: the side marker goes and the arrow returns to the drop
  // marker, though the player has not left the area.
  carry();
  runFrames(1);
  EXPECT_EQ("DROP", text()) << "picked up again in the area";
  EXPECT_EQ(1, arrowIndex());
  EXPECT_EQ("drop ", shown());
}

TEST_F(Tutorial, OnlyCrashPointsAboveFiveStopTheCarThenTheBarIsHighlightedAndTheFrontStepFollows) {
  // The limit is strict: at exactly 5.0 the controller keeps waiting and the car keeps its script
  // enabled; 5.1 passes on the next frame.
  for (float points : {5.0f, 5.1f}) {
    SCOPED_TRACE(points);
    controller->waitForCarCrash = true;
    goal->curCrashPoint = points;
    runFrames(1);
    const bool passed = points > 5.0f;
    EXPECT_EQ(!passed, controller->waitForCarCrash);
    EXPECT_EQ(!passed, stoppedCar->enabled());
  }
  // Passing the step adds one point of its own: 5.1 becomes 6.1.
  EXPECT_FLOAT_EQ(6.1f, goal->curCrashPoint);
  // Just over the one second between the stop and the highlight; the highlight then lasts two
  // seconds more, which the next wait covers.
  runSeconds(1.02f);
  EXPECT_EQ("FILL THE BAR", text());
  EXPECT_TRUE(hud->tutorialIndicator->activeSelf());
  EXPECT_TRUE(pointer().getBool("ZoomIn"));
  // Movement is switched off here so that the last check can show that the front step switches it
  // back on.
  player->DisableMove();
  runSeconds(2.02f);
  EXPECT_TRUE(pointer().getBool("ZoomOut"));
  EXPECT_FALSE(pointer().getBool("ZoomIn"));
  EXPECT_EQ("FRONT", text());
  EXPECT_EQ(3, arrowIndex());
  EXPECT_TRUE(markers[2]->activeSelf());
  EXPECT_FALSE(markers[1]->activeSelf());
  EXPECT_TRUE(PlayerControllerPeer::canMove(*player)) << "free to walk in front of the car";
}

TEST_F(Tutorial, InFrontOfTheCarItDrivesOnAndTheHealthHintComesOnceASecondAfterTheFirstLoss) {
  controller->waitForCarCrash = true;
  goal->curCrashPoint = 5.1f;
  // Past the one second wait and the two seconds of highlight, so the controller has reached the
  // front step while the car still stands.
  runSeconds(3.1f);
  ASSERT_FALSE(stoppedCar->enabled());
  controller->waitForCarHitPlayer = true;  // as the spot's volume does
  runFrames(1);
  EXPECT_TRUE(stoppedCar->enabled());
  EXPECT_FALSE(PlayerControllerPeer::canMove(*player));
  EXPECT_FALSE(arrow->mesh->activeSelf());
  EXPECT_EQ("", text());

  // Set to zero so that the 2.5 read further down can only come from the end of the highlight.
  road->lanes[0].timer = 0;
  player->UpdateHp(-25);
  // The hint is due one second after the loss: nothing at 0.9 s, shown at 1.1 s.
  runSeconds(0.9f);
  EXPECT_EQ(0u, steps("healthHighlight"));
  runSeconds(0.2f);
  EXPECT_EQ("AVOID THE CARS", text());
  EXPECT_TRUE(pointer().getBool("ZoomIn"));
  player->UpdateHp(-25);  // a second loss
  // Frames are run one by one because the timer has to be read on the very frame the text clears;
  // later it would already have counted on from 2.5. If the text never cleared, the loop would end
  // with frames at 201 and the check below would fail.
  int frames = 0;
  while (text() != "" && frames++ < 200) runFrames(1);
  EXPECT_LT(frames, 200) << "the highlight ends two seconds on";
  EXPECT_FALSE(pointer().getBool("ZoomIn"));
  EXPECT_FLOAT_EQ(4 - 1.5f, road->lanes[0].timer) << "the next car 1.5 s after releases resume";
  runSeconds(3);
  EXPECT_EQ(1u, steps("healthHighlight")) << "once per level";
}

// Thrown by its crash, the stopped car may break, or land past the front spot and drive off after
// recovering; either way no car would come again unless releases resume.
TEST_F(Tutorial, AStoppedCarThatBreaksOrDrivesOffLetsTheRoadReleaseCarsAgain) {
  struct Case {
    const char* step;
    // A plain function pointer is enough, as the lambdas capture nothing. Each sets just the flag
    // that the controller is to notice, without playing out the crash or the drive.
    void (*gone)(traffic::CarController&);
  };
  const Case cases[] = {
      {"stoppedCarBroke", [](traffic::CarController& c) { c.isBroken = true; }},  // came down on its side
      {"stoppedCarLeft", [](traffic::CarController& c) { c.scaleDown = true; }},  // reached its lane's end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Both cases use the same car and controller, so whatever the previous case left is undone
    // first. The points are set again too, as passing the step changes them.
    stoppedCar->isBroken = false;
    stoppedCar->scaleDown = false;
    stoppedCar->setEnabled(true);
    controller->waitForCarCrash = true;
    goal->curCrashPoint = 5.1f;
    // Counted before the case, so the checks look at the increase and not at the total.
    const std::size_t before = steps(c.step);
    runFrames(1);
    ASSERT_FALSE(stoppedCar->enabled());
    // From zero, any release timing during the stop would show up as a timer above 0.
    road->lanes[0].timer = 0;
    runSeconds(0.5f);
    EXPECT_EQ(before, steps(c.step));
    EXPECT_FLOAT_EQ(0, road->lanes[0].timer) << "no releases while the car is stopped";
    c.gone(*stoppedCar);
    runFrames(1);
    EXPECT_EQ(before + 1, steps(c.step));
    runSeconds(0.5f);
    // The timer restarts at 2.5 and half a second of frames brings it to about 3.0, still short of
    // the 4 that would release a car and disturb the reading. The tolerance takes in a frame or
    // two of difference.
    EXPECT_NEAR(4 - 1.5f + 0.5f, road->lanes[0].timer, 0.05f)
        << "releases resume at once (otherwise no car ever comes again), lane 0's next car 1.5 s on";
    // The car stays broken or gone during that half second, yet the step is reported once and not
    // on each frame.
    EXPECT_EQ(before + 1, steps(c.step));
  }
}

}  // namespace
}  // namespace tutorial
