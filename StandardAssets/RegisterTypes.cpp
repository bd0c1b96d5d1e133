#include "StandardAssets/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "StandardAssets/AdScript.h"
#include "StandardAssets/Development.h"
#include "StandardAssets/DirectlyLoad.h"
#include "StandardAssets/DisableOnRelease.h"
#include "StandardAssets/EventScript.h"
#include "StandardAssets/FadeScript.h"
#include "StandardAssets/Initialize.h"
#include "StandardAssets/LoadScript.h"
#include "StandardAssets/OtherSettings.h"
#include "StandardAssets/PanelManager.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SDKData.h"
#include "StandardAssets/SDKScript.h"
#include "StandardAssets/SettingsData.h"
#include "StandardAssets/TextSettingsData.h"

namespace StandardAssets {

void registerTypes() {
  engine::registerType<SA>("SA");
  engine::registerType<Initialize>("Initialize");
  engine::registerType<LoadScript>("LoadScript");
  engine::registerType<DirectlyLoad>("DirectlyLoad");
  engine::registerType<FadeScript>("FadeScript");
  engine::registerType<EventScript>("EventScript");
  engine::registerType<AdScript>("AdScript");
  engine::registerType<SDKScript>("SDKScript");
  engine::registerType<Development>("Development");
  engine::registerType<OtherSettings>("OtherSettings");
  engine::registerType<DisableOnRelease>("DisableOnRelease");
  engine::registerType<PanelManager>("PanelManager");

  engine::registerType<SettingsData>("SettingsData");
  engine::registerType<TextSettingsData>("TextSettingsData");
  engine::registerType<SDKData>("SDKData");
}

}  // namespace StandardAssets
