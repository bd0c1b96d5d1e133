/*
 * Ties each settings field to the name it is described under. The asset's own describe names the
 * four groups, and each group has a describe for the fields inside it, so a new field needs a line
 * in its group's function as well as its declaration.
 */
#include "StandardAssets/SettingsData.h"

namespace StandardAssets {

void SettingsData::ReleaseSettings::describe(engine::Fields<ReleaseSettings>& f) {
  // Each call on `f` gives back something that can be called again, hence the chain of name and
  // member pairs.
  f("buildType", &ReleaseSettings::buildType)("privacyPolicyTitle", &ReleaseSettings::privacyPolicyTitle)(
      "privacyPolicyURL", &ReleaseSettings::privacyPolicyURL)("privacyPolicyDescription",
                                                              &ReleaseSettings::privacyPolicyDescription);
}

void SettingsData::LoadSettings::describe(engine::Fields<LoadSettings>& f) {
  f("loadSaveData", &LoadSettings::loadSaveData)("loadingType", &LoadSettings::loadingType)(
      "loadingStyle", &LoadSettings::loadingStyle)("loadingColor", &LoadSettings::loadingColor);
}

void SettingsData::OtherSettings::describe(engine::Fields<OtherSettings>& f) {
  f("haptics", &OtherSettings::haptics)("fadeTime", &OtherSettings::fadeTime)(
      "timeDistance", &OtherSettings::timeDistance)("imageFadeInTime", &OtherSettings::imageFadeInTime);
}

void SettingsData::UISettings::describe(engine::Fields<UISettings>& f) {
  f("textStyles", &UISettings::textStyles)("levelText", &UISettings::levelText)(
      "includeCurrentLevel", &UISettings::includeCurrentLevel)("levelCompletedText", &UISettings::levelCompletedText)(
      "levelFailedText", &UISettings::levelFailedText);
}

// These four members are structs with fields of their own; their contents are listed by the
// functions above, not here.
void SettingsData::describe(engine::Fields<SettingsData>& f) {
  f("releaseSettings", &SettingsData::releaseSettings)("loadSettings", &SettingsData::loadSettings)(
      "otherSettings", &SettingsData::otherSettings)("uiSettings", &SettingsData::uiSettings);
}

}  // namespace StandardAssets
