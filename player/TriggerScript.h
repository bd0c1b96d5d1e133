#pragma once
// The one dispatcher of contacts between the character, the carryable objects and the cars. It sits
// on the trigger volume of an object or a car; when a collider tagged "Player" or "Car" enters, the
// rows of one table decide what the contact means. Leaving a volume does nothing.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "player/TriggerType.h"

namespace traffic {
class CarController;
}

namespace player {

class ObjectScript;

class TriggerScript : public engine::Component {
 public:
  TriggerType triggerType = TriggerType::none;

  static void describe(engine::Fields<TriggerScript>& f) { f("triggerType", &TriggerScript::triggerType); }

  void onTriggerEnter(engine::Collider& other) override;

  ObjectScript* parentObject() const { return parentObjectScript; }
  traffic::CarController* parentCar() const { return parentCarController; }

 protected:
  void onWake() override;

 private:
  ObjectScript* parentObjectScript = nullptr;
  traffic::CarController* parentCarController = nullptr;
};

}  // namespace player
