#include "player/TriggerScript.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "player/ObjectScript.h"
#include "player/PlayerController.h"
#include "traffic/CarController.h"

namespace player {
namespace {

using traffic::CarController;

PlayerController* playerOf(engine::Collider& c) { return c.object().getComponentInParent<PlayerController>(); }
CarController* carOf(engine::Collider& c) { return c.object().getComponentInParent<CarController>(); }

// One row of the dispatch: the volume's type, the other collider's tag, a condition and an effect.
// Rows are evaluated in table order, each condition at its turn, so an effect of an earlier row is
// seen by the conditions of the later ones (an object broken by one row is not handled twice).
struct Row {
  TriggerType volume;
  const char* tag;
  bool (*condition)(TriggerScript& self, engine::Collider& other);
  void (*effect)(TriggerScript& self, engine::Collider& other);
};

bool always(TriggerScript&, engine::Collider&) { return true; }

const Row kRows[] = {
    // The character walks into an object while carrying nothing: it takes it (if it is moving).
    {TriggerType::crashObject, "Player",
     [](TriggerScript&, engine::Collider&) { return PlayerController::scr && !PlayerController::scr->ControlObject(); },
     [](TriggerScript& self, engine::Collider&) {
       PlayerController::scr->TakeObject(&self.parentObject()->object());
     }},
    // A car runs into a placed object: the object breaks, the car crashes.
    {TriggerType::crashObject, "Car",
     [](TriggerScript& self, engine::Collider&) { return !self.parentObject()->isBroken && self.parentObject()->isPlaced; },
     [](TriggerScript& self, engine::Collider& other) {
       CarController* car = carOf(other);
       self.parentObject()->BreakTheObject(car ? &car->object() : nullptr);
       if (car) car->CrashControl(self.parentObject()->damageToCar, nullptr);
     }},
    // A car runs into the carried object: dropped, broken, and the car crashes.
    {TriggerType::crashObject, "Car",
     [](TriggerScript& self, engine::Collider&) { return !self.parentObject()->isBroken && self.parentObject()->isAtHand; },
     [](TriggerScript& self, engine::Collider& other) {
       CarController* car = carOf(other);
       if (PlayerController::scr) PlayerController::scr->DropObject();
       self.parentObject()->BreakTheObject(car ? &car->object() : nullptr);
       if (car) car->CrashControl(self.parentObject()->damageToCar, nullptr);
     }},
    // A car hits the character.
    {TriggerType::car, "Player", always,
     [](TriggerScript& self, engine::Collider& other) {
       if (PlayerController* p = playerOf(other))
         p->TakeHit(self.transform().position(), self.parentCar(), -self.parentCar()->damageToPlayer);
     }},
    // Two cars touch: each crashes once, naming itself as its partner, so a second report of the
    // same contact (from the other car's volume) is ignored by both.
    {TriggerType::car, "Car", [](TriggerScript& self, engine::Collider&) { return !self.parentCar()->isBroken; },
     [](TriggerScript& self, engine::Collider& other) {
       CarController* me = self.parentCar();
       CarController* them = carOf(other);
       if (!them || them == me) return;
       me->CrashControl(them->damageToCar, me);
       them->CrashControl(me->damageToCar, them);
     }},
};

}  // namespace

void TriggerScript::onWake() {
  if (triggerType == TriggerType::car) parentCarController = object().getComponentInParent<CarController>();
  if (triggerType == TriggerType::crashObject) parentObjectScript = object().getComponentInParent<ObjectScript>();
}

void TriggerScript::onTriggerEnter(engine::Collider& other) {
  // A volume whose owner is missing is scene content out of place; it does nothing.
  if (triggerType == TriggerType::car && !parentCarController) return;
  if (triggerType == TriggerType::crashObject && !parentObjectScript) return;
  for (const Row& row : kRows)
    if (row.volume == triggerType && other.compareTag(row.tag) && row.condition(*this, other)) row.effect(*this, other);
}

}  // namespace player
