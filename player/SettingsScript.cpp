/*
 * Publishes the component that woke last as instance, sets the shared screen factors and copies
 * the example fields into a map on request.
 */
#include "player/SettingsScript.h"

#include "engine/core/Engine.h"

namespace player {

void SettingsScript::onWake() {
  instance = this;
  // The flag is static, so the first wake's screen counts for the whole run: 1440 pixels across
  // give mulX 0.5.
  if (once) return;
  const engine::Screen& screen = engine().screen();
  if (screen.width > 0) mulX = 720.0f / static_cast<float>(screen.width);
  if (screen.height > 0) mulY = 1280.0f / static_cast<float>(screen.height);
  once = true;
}

void SettingsScript::onDestroyed() {
  if (instance == this) instance = nullptr;
}

void SettingsScript::AddValues() {
  values.clear();
  values["exampleInt"] = exampleInt;
  values["exampleFloat"] = exampleFloat;
  values["exampleString"] = exampleString;
}

}  // namespace player
