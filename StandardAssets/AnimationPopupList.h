#pragma once
// Switches on a panel's elements one group after another, 0.125 s of real time apart.
// List mode (onlyAnimationList): every enabling shows all groups again from the first; disabling
// hides them all. Staged mode: each group is shown once per scene and the showing holds after a
// break-point group until RemoveLastBreakPoint releases it; disabling hides only the groups not yet
// shown, and the next enabling goes on where it stood.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace StandardAssets {

class AnimationPopupList : public engine::Component {
 public:
  struct ChildList {
    std::vector<engine::SceneObject*> child;
    bool isBreakPoint = false;
    bool activated = false;  // shown by the staged step: stays on when the list is disabled
    static void describe(engine::Fields<ChildList>& f) {
      f("child", &ChildList::child)("isBreakPoint", &ChildList::isBreakPoint);
    }
  };
  struct Parent {
    std::vector<ChildList> childList;
    static void describe(engine::Fields<Parent>& f) { f("childList", &Parent::childList); }
  };

  bool onlyAnimationList = true;
  Parent parentList;

  // Lists holding at a break point, the latest last; shared by all lists and kept across scenes.
  static std::vector<AnimationPopupList*>& breakPoints();
  // Releases the latest holding list, which goes on with its next group.
  static void RemoveLastBreakPoint();
  void AddBreakPoint();
  // Runs the staged step at the current group, if this list's object is active.
  void RemoveBreakPoint();

  int index() const { return currentIndex; }

  static void describe(engine::Fields<AnimationPopupList>& f) {
    f("onlyAnimationList", &AnimationPopupList::onlyAnimationList)("parentList", &AnimationPopupList::parentList);
  }

 protected:
  void onEnabled() override;
  void onDisabled() override;
  void onDestroyed() override;

 private:
  void ActivateElement();
  void ShowGroup(const ChildList& group);
  void ScheduleNext();

  int currentIndex = 0;
};

}  // namespace StandardAssets
