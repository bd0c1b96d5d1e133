/*
 * Copies the loading style and colour from the settings into the Image on its own object.
 */
#include "StandardAssets/LoadBlackImage.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SettingsData.h"

namespace StandardAssets {

void LoadBlackImage::Apply() {
  // Without settings the image stays as the scene has it, and the next of the three calls tries
  // again; the one from onFrame is the last.
  if (!SA::Settings) return;
  auto* image = object().getComponent<engine::ui::Image>();
  if (!image) return;
  const SettingsData::LoadSettings& load = SA::Settings->loadSettings;
  image->setEnabled(load.loadingStyle == SettingsData::LoadSettings::LoadingStyle::black);
  image->setColor(load.loadingColor);
}

void LoadBlackImage::onFrame() {
  Apply();
  setEnabled(false);
}

}  // namespace StandardAssets
