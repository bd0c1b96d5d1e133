#pragma once
// One transparency for an element and everything below it; it can also let touches through and
// make the controls below it inert.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/UiChanges.h"

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;           // multiplies the alpha of every graphic below, nested groups multiply
  bool interactable = true;     // false: controls below ignore touches (they still catch them)
  bool blocksRaycasts = true;   // false: graphics below catch no touches
  bool ignoreParentGroups = false;

  static void describe(Fields<CanvasGroup>& f) {
    f("alpha", &CanvasGroup::alpha)("interactable", &CanvasGroup::interactable)(
        "blocksRaycasts", &CanvasGroup::blocksRaycasts)("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  }

 protected:
  // Showing, hiding or removing it moves what is laid out.
  void onEnabled() override { noteLayoutChange(); }
  void onDisabled() override { noteLayoutChange(); }
  void onDestroyed() override { noteLayoutChange(); }
};

// Whether every enabled group from this object up to its canvas lets controls act.
bool groupsAllowInteraction(const SceneObject& object);

}  // namespace engine::ui
