#include "player/ObjectStateCheck.h"

#include <vector>

#include "engine/core/Engine.h"
#include "player/ObjectScript.h"
#include "player/PlayerController.h"

namespace player {

std::string checkObjectStates(const engine::Engine& engine) {
  static std::vector<ObjectScript*> objects;  // kept between frames: the check runs every frame
  objects.clear();
  for (engine::SceneObject* root : engine.roots()) root->getComponentsInChildren(objects, /*includeInactive=*/true);
  const PlayerController* player = PlayerController::scr;
  const engine::SceneObject* carried = player ? player->connectedObject : nullptr;
  for (const ObjectScript* o : objects) {
    const std::string& name = o->object().name();
    // Lying (none set), carried (isAtHand), placed (isPlaced), broken (isBroken): never two at once.
    if (o->isBroken + o->isPlaced + o->isAtHand > 1)
      return name + ": broken " + std::to_string(o->isBroken) + ", placed " + std::to_string(o->isPlaced) +
             ", at hand " + std::to_string(o->isAtHand) + " is no state of an object";
    if (o->isAtHand != (carried == &o->object()))
      return name + (o->isAtHand ? ": at hand but the character carries " + (carried ? carried->name() : std::string("nothing"))
                                 : ": carried by the character but not at hand");
  }
  return {};
}

}  // namespace player
