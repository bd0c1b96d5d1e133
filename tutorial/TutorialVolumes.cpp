// The tutorial's volumes: the drop area, the side spot and the spot in front of the stopped car.
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "player/ObjectScript.h"
#include "player/PlayerController.h"
#include "tutorial/TutorialController.h"

namespace tutorial {
namespace {

// Null when nothing is held or the held object has no ObjectScript.
player::ObjectScript* carried() {
  player::PlayerController* p = player::PlayerController::scr;
  return p && p->ControlObject() && p->connectedObject ? p->connectedObject->getComponent<player::ObjectScript>() : nullptr;
}

}  // namespace

void TutorialController::onTriggerEnter(engine::Collider& other) {
  // Flags go to the controller instance; a volume's own copies are never read, since its onFrame
  // returns at once.
  TutorialController* c = scr;
  if (!c || !other.compareTag("Player")) return;
  switch (tutorialType) {
    case TutorialType::dropTheBoxTrigger:
      // Guidance sets takeTheBox once it sees the character carrying, so entering before that does
      // nothing.
      if (player::ObjectScript* box = carried(); box && c->takeTheBox) {
        c->connectedBox = box;
        c->dropTheBox = true;
        Step("dropTheBox");
      }
      break;
    case TutorialType::goToTheSideTrigger:
      if (c->takeTheBox && c->dropTheBox) {
        c->goToTheSide = true;
        // Guidance clears the request when it handles it; switching the volume off keeps a second
        // entry from raising it again.
        object().setActive(false);
      }
      break;
    case TutorialType::goToTheFrontOfTheCarTrigger:
      c->waitForCarHitPlayer = true;
      object().setActive(false);
      break;
    default:
      break;
  }
}

void TutorialController::onTriggerExit(engine::Collider& other) {
  TutorialController* c = scr;
  if (!c || tutorialType != TutorialType::dropTheBoxTrigger || !other.compareTag("Player")) return;
  // Leaving with the box in hand takes the drop step back, so Guidance leads to the area again;
  // leaving empty-handed keeps dropTheBox, which the side spot requires.
  if (carried() && c->dropTheBox) {
    c->connectedBox = nullptr;
    c->dropTheBox = false;
  }
}

}  // namespace tutorial
