#pragma once
// The character: walks by the joystick, carries one object at a time, is hit and thrown by cars.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace traffic {
class CarController;
}

namespace player {

class PlayerController : public engine::Component {
 public:
  static PlayerController* scr;

  // Carrying.
  void TakeObject(engine::SceneObject* other);
  void DropObject();
  bool ControlObject() const { return hasObject; }

  // Hits: pos is the hitting car's trigger volume, value the (negative) health change.
  void TakeHit(glm::vec3 pos, traffic::CarController* car, float value);

  static void describe(engine::Fields<PlayerController>&) {}

 protected:
  void onWake() override;
  void onDestroyed() override;

 private:
  bool hasObject = false;
};

}  // namespace player
