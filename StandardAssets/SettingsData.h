#pragma once
// The shell's settings asset ("SettingsData" in the resource store). When it is absent a fresh
// instance with these defaults stands in, so every field always has a value.
#include <cstdint>
#include <span>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "StandardAssets/TextSettingsData.h"

namespace StandardAssets {

class SettingsData : public engine::Asset {
 public:
  struct ReleaseSettings {
    enum class BuildType : std::int32_t { release = 0, development = 1 };
    BuildType buildType = BuildType::development;  // release hides DisableOnRelease objects
    std::string privacyPolicyTitle;
    std::string privacyPolicyURL;
    std::string privacyPolicyDescription;
    static void describe(engine::Fields<ReleaseSettings>& f);
  };

  struct LoadSettings {
    enum class LoadingType : std::int32_t { directly = 0, async = 1 };
    enum class LoadingStyle : std::int32_t { black = 0, loadingScreen = 1 };
    bool loadSaveData = true;  // false: the save file is neither read nor written
    LoadingType loadingType = LoadingType::directly;
    LoadingStyle loadingStyle = LoadingStyle::black;
    glm::vec4 loadingColor{0, 0, 0, 1};
    static void describe(engine::Fields<LoadSettings>& f);
  };

  struct OtherSettings {
    bool haptics = true;          // carried; haptics follow the throttle alone
    float fadeTime = 0.375f;      // seconds of one screen fade
    float timeDistance = 0.5f;    // carried
    float imageFadeInTime = 0.25f;
    static void describe(engine::Fields<OtherSettings>& f);
  };

  struct UISettings {
    TextSettingsData* textStyles = nullptr;
    std::string levelText = "LEVEL";
    bool includeCurrentLevel = false;  // carried
    std::string levelCompletedText = "COMPLETED!";
    std::string levelFailedText = "FAILED!";
    static void describe(engine::Fields<UISettings>& f);
  };

  ReleaseSettings releaseSettings;
  LoadSettings loadSettings;
  OtherSettings otherSettings;
  UISettings uiSettings;

  static void describe(engine::Fields<SettingsData>& f);
};

inline std::span<const char* const> enumNames(SettingsData::ReleaseSettings::BuildType) {
  static const char* const names[] = {"release", "development"};
  return names;
}
inline std::span<const char* const> enumNames(SettingsData::LoadSettings::LoadingType) {
  static const char* const names[] = {"directly", "async"};
  return names;
}
inline std::span<const char* const> enumNames(SettingsData::LoadSettings::LoadingStyle) {
  static const char* const names[] = {"black", "loadingScreen"};
  return names;
}

}  // namespace StandardAssets
