#pragma once
// A canvas that shows every kind of element at once, for the screenshot and the renderer test:
// texts in two fonts with outline and shadow, rounded and textured images, straight and radial
// fills, a group at half alpha, a focused input field, an open dropdown and the joystick mid-drag.
#include "tests/engine/ui/UiWorld.h"

namespace testing_support {

struct UiTestScene {
  explicit UiTestScene(UiWorld& world);
  engine::ui::Canvas* canvas = nullptr;
  engine::ui::Image* button = nullptr;   // green rounded rectangle
  engine::ui::Image* levelFill = nullptr;
  engine::ui::FloatingJoystick* joystick = nullptr;
};

}  // namespace testing_support
