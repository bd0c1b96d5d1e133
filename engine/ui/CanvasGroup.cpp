/*
 * Walks from the object to the top of its hierarchy; an enabled inert group refuses, and one
 * ignoring its parents ends the walk.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace engine::ui {

bool groupsAllowInteraction(const SceneObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const CanvasGroup* g = t->object().getComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

}  // namespace engine::ui
