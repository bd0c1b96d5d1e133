#pragma once
// The tutorial's steps: take the object, carry it to the marked area, drop it, step aside and watch a
// car crash into it, see the bar fill, stand in front of a car and get hit, learn that cars cost
// health. One instance of type tutorialController runs the steps every frame; instances of types 4 to
// 6 sit on the level's trigger volumes and raise its step flags when the character enters them.
//
// One class over two files: TutorialController.cpp (the steps and the highlights) and
// TutorialVolumes.cpp (the volumes).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "player/ObjectScript.h"
#include "tutorial/TutorialType.h"

namespace traffic {
class CarController;
}

namespace tutorial {

class TutorialController : public engine::Component {
 public:
  static TutorialController* scr;

  TutorialType tutorialType = TutorialType::none;
  engine::SceneObject* boxCanvas = nullptr;  // the drop area's marker; a dropped box is set down on it
  engine::SceneObject* sideCanvas = nullptr;
  engine::SceneObject* carWaitCanvas = nullptr;
  bool takeTheBox = false;
  bool goToTheBoxArea = false;  // not used by the steps
  bool dropTheBox = false;
  bool goToTheSide = false;            // a one-frame request
  bool goToTheFrontOfTheCar = false;   // a one-frame request
  bool waitForCarCrash = false;
  bool waitForCarHitPlayer = false;    // a one-frame request
  std::string takeTheBoxTxt = "TAKE THE OBJECT";
  std::string goToTheBoxAreaTxt = "GO TO THE AREA";
  std::string dropTheBoxTxt = "DROP THE OBJECT";
  std::string goToTheSideTxt = "GO TO THE AREA";
  std::string goToTheFrontTxt = "GO TO THE AREA";
  player::ObjectScript* connectedBox = nullptr;

  static void describe(engine::Fields<TutorialController>& f) {
    f("tutorialType", &TutorialController::tutorialType)("boxCanvas", &TutorialController::boxCanvas)(
        "sideCanvas", &TutorialController::sideCanvas)("carWaitCanvas", &TutorialController::carWaitCanvas)(
        "takeTheBoxTxt", &TutorialController::takeTheBoxTxt)("goToTheBoxAreaTxt", &TutorialController::goToTheBoxAreaTxt)(
        "dropTheBoxTxt", &TutorialController::dropTheBoxTxt)("goToTheSideTxt", &TutorialController::goToTheSideTxt)(
        "goToTheFrontTxt", &TutorialController::goToTheFrontTxt)("connectedBox", &TutorialController::connectedBox);
  }

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

 protected:
  void onWake() override;
  void onDestroyed() override;

 private:
  void onFrame() override;
  void Guidance();
  void CrashWait();
  void FrontOfTheCar();
  void CarHit();
  void HealthHint();
  void StoppedCarGone();
  void ResumeReleases();
  void BarHighlight();
  void HealthHighlight();

  void ShowText(const std::string& text);
  void ArrowTo(int index);
  void ShowArrowMesh(bool show);
  static void Show(engine::SceneObject* marker, bool show);
  // Lane 0 of road 0 and its first car out, which the tutorial stops and lets go; null (after a
  // warning) when the level has none.
  traffic::CarController* FirstCarOfLaneZero();
  static void Step(const char* name);

  bool showHp = false;
  traffic::CarController* stoppedCar_ = nullptr;  // the car the crash wait stopped, until the hint
};

}  // namespace tutorial
