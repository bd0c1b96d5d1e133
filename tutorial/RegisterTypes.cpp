#include "tutorial/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "tutorial/TutorialArrow.h"
#include "tutorial/UIManager.h"

namespace tutorial {

void registerTypes() {
  engine::registerType<UIManager>("UIManager");
  engine::registerType<TutorialArrow>("TutorialArrow");
}

}  // namespace tutorial
