/*
 * Builds the level caption from the saved level index and the settings' words and puts it once
 * into the Text on its own object.
 */
#include "StandardAssets/GetCurrentLevel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SettingsData.h"

namespace StandardAssets {

std::string GetCurrentLevel::Caption(TextType type, std::int32_t savedLevel) {
  const SettingsData::UISettings defaults;
  const SettingsData::UISettings& ui = SA::Settings ? SA::Settings->uiSettings : defaults;
  // The saved index counts from 0 and shows one higher: saved 4 reads "5". For levelCompleted it
  // has already advanced, so saved 5 also reads "5". The 64-bit sum keeps the largest index from
  // overflowing.
  const std::int64_t n = type == TextType::levelCompleted ? savedLevel : std::int64_t{savedLevel} + 1;
  const std::string s = " " + std::to_string(n);
  switch (type) {
    case TextType::levelCompleted: return ui.levelText + s + " " + ui.levelCompletedText;
    case TextType::levelFailed: return ui.levelText + s + " " + ui.levelFailedText;
    default: return ui.levelText + s;
  }
}

void GetCurrentLevel::onFirstFrame() {
  auto* text = object().getComponent<engine::ui::Text>();
  if (!text) return;
  text->setText(Caption(textType, SA::GetLevel()));
}

}  // namespace StandardAssets
