/*
 * Deactivates its object on wake when the settings name the release build type; without settings
 * the object stays active.
 */
#include "StandardAssets/DisableOnRelease.h"

#include "engine/core/SceneObject.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SettingsData.h"

namespace StandardAssets {

void DisableOnRelease::onWake() {
  if (SA::Settings && SA::Settings->releaseSettings.buildType == SettingsData::ReleaseSettings::BuildType::release)
    object().setActive(false);
}

}  // namespace StandardAssets
