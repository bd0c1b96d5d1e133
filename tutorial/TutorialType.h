#pragma once
#include <cstdint>
#include <span>

namespace tutorial {

// What a TutorialController instance is: the controller itself, or one of the level's volumes that
// raise its step flags when the character enters them.
enum class TutorialType : std::int32_t {
  none = 0,
  tutorialController = 1,
  takeTheBoxTrigger = 2,
  goToTheBoxAreaTrigger = 3,
  dropTheBoxTrigger = 4,
  goToTheSideTrigger = 5,
  goToTheFrontOfTheCarTrigger = 6,
};

inline std::span<const char* const> enumNames(TutorialType) {
  static const char* const names[] = {"none", "tutorialController", "takeTheBoxTrigger", "goToTheBoxAreaTrigger",
                                      "dropTheBoxTrigger", "goToTheSideTrigger", "goToTheFrontOfTheCarTrigger"};
  return names;
}

}  // namespace tutorial
