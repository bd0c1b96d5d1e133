/*
 * Binds each interface component class to the name it is registered under, all in one function, so
 * a new component type needs a line of its own here.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffects.h"

namespace engine {

void registerUiTypes() {
  using namespace ui;
  // The names are plain literals, independent of the class names: renaming a class leaves its
  // registered name as it was.
  registerType<Canvas>("Canvas");
  registerType<CanvasScaler>("CanvasScaler");
  registerType<RectTransform>("RectTransform");
  registerType<CanvasGroup>("CanvasGroup");
  registerType<Image>("Image");
  registerType<Text>("Text");
  registerType<Outline>("Outline");
  registerType<Shadow>("Shadow");
  registerType<Button>("Button");
  registerType<Dropdown>("Dropdown");
  registerType<InputField>("InputField");
  registerType<FloatingJoystick>("FloatingJoystick");
}

}  // namespace engine
