#include "StandardAssets/AnimationPopupList.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "StandardAssets/SA.h"

namespace StandardAssets {
namespace {
constexpr float kGroupDelay = 0.125f;
}

std::vector<AnimationPopupList*>& AnimationPopupList::breakPoints() {
  static std::vector<AnimationPopupList*> lists;
  return lists;
}

void AnimationPopupList::ShowGroup(const ChildList& group) {
  for (engine::SceneObject* o : group.child) {
    if (!o || o->isDestroyed()) {
      engine::log::warning("SA: AnimationPopupList - Null GameObject", &object());
      continue;
    }
    o->setActive(true);
  }
}

void AnimationPopupList::ScheduleNext() {
  // Hosted here, so switching the list's object off drops the pending step.
  startSequence(SA::Timer(kGroupDelay, [this] { ActivateElement(); }));
}

void AnimationPopupList::onEnabled() {
  if (!onlyAnimationList) {
    ActivateElement();
    return;
  }
  auto& groups = parentList.childList;
  if (currentIndex >= 0 && currentIndex < static_cast<int>(groups.size())) ShowGroup(groups[currentIndex]);
  ++currentIndex;
  ScheduleNext();
}

void AnimationPopupList::ActivateElement() {
  auto& groups = parentList.childList;
  if (currentIndex >= static_cast<int>(groups.size())) return;
  ChildList& group = groups[currentIndex];
  group.activated = true;
  ShowGroup(group);
  if (group.isBreakPoint) {
    AddBreakPoint();
    return;
  }
  ++currentIndex;
  ScheduleNext();
}

void AnimationPopupList::onDisabled() {
  for (ChildList& group : parentList.childList) {
    if (!onlyAnimationList && group.activated) continue;
    for (engine::SceneObject* o : group.child)
      if (o && !o->isDestroyed()) o->setActive(false);
  }
  if (onlyAnimationList) currentIndex = 0;
}

void AnimationPopupList::AddBreakPoint() { breakPoints().push_back(this); }

void AnimationPopupList::RemoveBreakPoint() {
  if (object().activeInHierarchy()) ActivateElement();
}

void AnimationPopupList::RemoveLastBreakPoint() {
  auto& lists = breakPoints();
  if (lists.empty()) return;
  AnimationPopupList* list = lists.back();
  ++list->currentIndex;
  list->RemoveBreakPoint();
  // When the next group holds too, the step has just added the list again: that entry goes, so the
  // list stays registered once.
  lists.pop_back();
}

void AnimationPopupList::onDestroyed() {
  // A list of an unloaded scene can no longer be released.
  std::erase(breakPoints(), this);
}

}  // namespace StandardAssets
