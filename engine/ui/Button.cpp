/*
 * Gates presses and clicks on the button's own flag and its groups; both are asked again at click
 * time.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

bool Button::isInteractable() const { return interactable && groupsAllowInteraction(object()); }

void Button::onPointerDown(const PointerEvent&) {
  if (isInteractable()) pressed_ = true;
}

void Button::onPointerClick(const PointerEvent&) {
  if (isInteractable()) onClick.invoke();
}

}  // namespace engine::ui
