/*
 * Makes the text on the same object rebuild when effects change.
 */
#include "engine/ui/TextEffects.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void Shadow::tellText() {
  if (Text* t = object().getComponent<Text>()) t->effectsChanged();
}

}  // namespace engine::ui
