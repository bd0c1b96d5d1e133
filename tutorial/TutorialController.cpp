#include "tutorial/TutorialController.h"

#include "StandardAssets/AnimationPopup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "level/LevelController.h"
#include "player/ObjectScript.h"
#include "player/PlayerController.h"
#include "traffic/CarController.h"
#include "traffic/RoadManager.h"
#include "traffic/RoadScript.h"
#include "tutorial/TutorialArrow.h"
#include "tutorial/UIManager.h"

namespace tutorial {
namespace {

constexpr float kCrashThreshold = 5;

using player::PlayerController;

bool carries() { return PlayerController::scr && PlayerController::scr->ControlObject(); }

}  // namespace

TutorialController* TutorialController::scr = nullptr;

void TutorialController::onWake() {
  if (tutorialType == TutorialType::tutorialController) scr = this;
}

void TutorialController::onDestroyed() {
  if (scr == this) scr = nullptr;
}

// The steps in their order; every one of them runs whatever the game state.
void TutorialController::onFrame() {
  if (tutorialType != TutorialType::tutorialController) return;
  Guidance();
  CrashWait();
  FrontOfTheCar();
  CarHit();
  HealthHint();
  StoppedCarGone();
}

// Leads from the object to the drop area and on to the side spot, until a wait starts or the crash
// points reach the threshold.
void TutorialController::Guidance() {
  level::LevelController* goal = level::LevelController::scr;
  if (waitForCarCrash || goToTheFrontOfTheCar || !goal || goal->curCrashPoint >= kCrashThreshold) return;
  if (dropTheBox) {
    if (!carries()) {
      if (connectedBox) {
        // Set down on the area's marker, on the ground, and popped again.
        engine::Transform& box = connectedBox->transform();
        glm::vec3 p = boxCanvas ? boxCanvas->transform().position() : box.position();
        p.y = 0;
        box.setPosition(p);
        if (connectedBox->fullMesh)
          if (auto* pop = connectedBox->fullMesh->getComponent<StandardAssets::AnimationPopup>()) {
            pop->setEnabled(false);
            pop->setEnabled(true);
          }
        connectedBox = nullptr;
      }
      Show(sideCanvas, true);
      Show(boxCanvas, true);
      Show(carWaitCanvas, false);
      ShowText(goToTheSideTxt);
      ArrowTo(2);
    }
    if (carries()) {
      if (!connectedBox) {
        Show(sideCanvas, false);
        Show(boxCanvas, true);
        Show(carWaitCanvas, false);
        ArrowTo(1);
      }
      ShowText(dropTheBoxTxt);
    }
  } else if (takeTheBox && carries()) {
    Show(sideCanvas, false);
    Show(boxCanvas, true);
    ShowText(goToTheBoxAreaTxt);
    ArrowTo(1);
  } else if (takeTheBox) {
    takeTheBox = false;
    ShowText(takeTheBoxTxt);
    ArrowTo(0);
  } else if (carries()) {
    takeTheBox = true;
    Step("takeTheBox");
    Show(sideCanvas, false);
    Show(boxCanvas, true);
    Show(carWaitCanvas, false);
    ShowText(goToTheBoxAreaTxt);
    ArrowTo(1);
  } else {
    Show(sideCanvas, false);
    Show(boxCanvas, false);
    Show(carWaitCanvas, false);
    ShowText(takeTheBoxTxt);
    ArrowTo(0);
  }

  if (goToTheSide) {
    goToTheSide = false;
    Step("goToTheSide");
    if (PlayerController::scr) PlayerController::scr->DisableMove();
    ShowArrowMesh(false);
    goal->curCrashPoint += 0.1f;
    waitForCarCrash = true;
  }
}

// Once crashes pass the threshold: the first road stops releasing cars and the first car of its lane
// 0 stands still; the bar is highlighted a second later.
void TutorialController::CrashWait() {
  level::LevelController* goal = level::LevelController::scr;
  if (!goal || !(goal->curCrashPoint > kCrashThreshold) || !waitForCarCrash) return;
  waitForCarCrash = false;
  Step("waitForCarCrash");
  if (traffic::CarController* car = FirstCarOfLaneZero()) {
    traffic::RoadManager::scr->roads[0].roadScript->DisableSpawn();
    car->setEnabled(false);
    stoppedCar_ = car;
  }
  goal->curCrashPoint += 1;
  invoke("BarHighlight", 1, [this] { BarHighlight(); });
}

void TutorialController::FrontOfTheCar() {
  if (!goToTheFrontOfTheCar) return;
  goToTheFrontOfTheCar = false;
  Step("goToTheFrontOfTheCar");
  if (PlayerController::scr) PlayerController::scr->ActivateMove();
  ShowArrowMesh(true);
  Show(sideCanvas, false);
  Show(carWaitCanvas, true);
  ShowText(goToTheFrontTxt);
  ArrowTo(3);
}

// In front of the stopped car: the character stands still and the car drives on into it.
void TutorialController::CarHit() {
  if (!waitForCarHitPlayer) return;
  waitForCarHitPlayer = false;
  Step("waitForCarHitPlayer");
  if (PlayerController::scr) PlayerController::scr->DisableMove();
  ShowArrowMesh(false);
  Show(carWaitCanvas, false);
  ShowText("");
  if (traffic::CarController* car = FirstCarOfLaneZero()) car->setEnabled(true);
}

void TutorialController::HealthHint() {
  if (showHp || !PlayerController::scr || !(PlayerController::scr->currentHealth < 100)) return;
  showHp = true;
  Step("showHp");
  invoke("HealthHighlight", 1, [this] { HealthHighlight(); });
}

// The stopped car is the one that ran into the box, stopped while it is thrown. When it lands on its
// side it breaks once it is let go (or before); when it lands past the spot in front of it, it
// recovers onto its lane beyond the frozen character and drives off. Either way no car would ever hit
// the character or come again, so releases resume at once: lane 0's next car takes its part and the
// level can still be won.
void TutorialController::StoppedCarGone() {
  if (!stoppedCar_ || showHp) {
    if (showHp) stoppedCar_ = nullptr;
    return;
  }
  const bool broke = stoppedCar_->isBroken;
  if (!broke && !stoppedCar_->scaleDown) return;
  stoppedCar_ = nullptr;
  Step(broke ? "stoppedCarBroke" : "stoppedCarLeft");
  ResumeReleases();
}

// The first road releases cars again; lane 0's next one comes 1.5 s on.
void TutorialController::ResumeReleases() {
  traffic::RoadManager* roads = traffic::RoadManager::scr;
  if (roads && !roads->roads.empty() && roads->roads[0].roadScript && !roads->roads[0].roadScript->lanes.empty()) {
    traffic::RoadScript::Lane& lane = roads->roads[0].roadScript->lanes[0];
    lane.timer = lane.spawnDelay - 1.5f;
    roads->roads[0].roadScript->ActivateSpawn();
  }
}

void TutorialController::BarHighlight() {
  Step("barHighlight");
  if (UIManager* hud = UIManager::scr) {
    hud->ShowTutorialText("FILL THE BAR", true);
    hud->StartZoom();
  }
  invoke("BarHighlightEnd", 2, [this] {
    goToTheFrontOfTheCar = true;
    if (UIManager* hud = UIManager::scr) {
      hud->ShowTutorialText("", true);
      hud->DoneZoom();
    }
  });
}

void TutorialController::HealthHighlight() {
  Step("healthHighlight");
  if (UIManager* hud = UIManager::scr) {
    hud->ShowTutorialText("AVOID THE CARS", true);
    // The pointer goes to where the health bar is on screen now.
    engine::Camera* camera = engine::Camera::mainOf(&engine());
    PlayerController* p = PlayerController::scr;
    auto* pointer = hud->tutorialIndicator ? hud->tutorialIndicator->getComponent<engine::ui::RectTransform>() : nullptr;
    if (camera && p && p->healthbar && pointer)
      pointer->setScreenPosition(glm::vec2(camera->worldToScreenPoint(p->healthbar->transform().position())));
    hud->StartZoom();
  }
  invoke("HealthHighlightEnd", 2, [this] {
    if (UIManager* hud = UIManager::scr) {
      hud->ShowTutorialText("", true);
      hud->DoneZoom();
    }
    ResumeReleases();
  });
}

void TutorialController::ShowText(const std::string& text) {
  if (UIManager::scr) UIManager::scr->ShowTutorialText(text, false);
}

void TutorialController::ArrowTo(int index) {
  if (TutorialArrow::scr) TutorialArrow::scr->ChangeTarget(index, false);
}

void TutorialController::ShowArrowMesh(bool show) {
  if (TutorialArrow::scr && TutorialArrow::scr->mesh) TutorialArrow::scr->mesh->setActive(show);
}

void TutorialController::Show(engine::SceneObject* marker, bool show) {
  if (marker) marker->setActive(show);
}

traffic::CarController* TutorialController::FirstCarOfLaneZero() {
  traffic::RoadManager* roads = traffic::RoadManager::scr;
  traffic::RoadScript* road = roads && !roads->roads.empty() ? roads->roads[0].roadScript : nullptr;
  if (!road || road->lanes.empty() || road->lanes[0].activeCars.empty()) {
    // The tutorial level is built so that one is on the road; without it the step goes on carless.
    engine::log::warning("TutorialController: no car out on lane 0 of road 0 to stop or let go", &object());
    return nullptr;
  }
  return road->lanes[0].activeCars[0];
}

void TutorialController::Step(const char* name) {
  engine::trace("tutorial_step", [&] { return engine::TraceFields{{"step", name}}; });
}

}  // namespace tutorial
