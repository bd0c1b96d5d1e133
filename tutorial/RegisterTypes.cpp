/*
 * Makes the tutorial's component classes known to the engine's type registry; a class missing here
 * cannot be created by its name.
 */
#include "tutorial/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "tutorial/TutorialArrow.h"
#include "tutorial/TutorialController.h"
#include "tutorial/UIManager.h"

namespace tutorial {

void registerTypes() {
  engine::registerType<UIManager>("UIManager");
  engine::registerType<TutorialArrow>("TutorialArrow");
  engine::registerType<TutorialController>("TutorialController");
}

}  // namespace tutorial
