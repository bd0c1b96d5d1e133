/*
 * Ties each class to the text name by which the engine can find it. One function makes all the
 * calls, first for the components and then for the data assets. The names are plain strings that
 * the compiler does not compare with the class, so renaming a class leaves its string as it was,
 * and scene files that use the string depend on that spelling.
 */
#include "StandardAssets/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "StandardAssets/AdScript.h"
#include "StandardAssets/AnimationPopup.h"
#include "StandardAssets/AnimationPopupList.h"
#include "StandardAssets/AsyncLoad.h"
#include "StandardAssets/ButtonClick.h"
#include "StandardAssets/CanvasModifier.h"
#include "StandardAssets/Development.h"
#include "StandardAssets/DirectlyLoad.h"
#include "StandardAssets/DisableOnRelease.h"
#include "StandardAssets/EventScript.h"
#include "StandardAssets/FadeScript.h"
#include "StandardAssets/FontSettings.h"
#include "StandardAssets/GameSounds.h"
#include "StandardAssets/GetCurrentLevel.h"
#include "StandardAssets/ImageFadeIn.h"
#include "StandardAssets/Initialize.h"
#include "StandardAssets/LoadBlackImage.h"
#include "StandardAssets/LoadFillBar.h"
#include "StandardAssets/LoadScript.h"
#include "StandardAssets/OtherSettings.h"
#include "StandardAssets/PanelManager.h"
#include "StandardAssets/PanelSafeArea.h"
#include "StandardAssets/PanelTypeHolder.h"
#include "StandardAssets/PreferenceSwitch.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SDKData.h"
#include "StandardAssets/SDKScript.h"
#include "StandardAssets/SettingsData.h"
#include "StandardAssets/TextScript.h"
#include "StandardAssets/TextSettingsData.h"

namespace StandardAssets {

// A new type needs both its header included above and a line here, since the template argument
// must be a known class.
void registerTypes() {
  // The boot code adds SA, LoadScript, EventScript and some others to the boot object by class, so
  // those calls do not go through these strings.
  engine::registerType<SA>("SA");
  engine::registerType<GameSounds>("GameSounds");
  engine::registerType<Initialize>("Initialize");
  engine::registerType<LoadScript>("LoadScript");
  engine::registerType<DirectlyLoad>("DirectlyLoad");
  engine::registerType<AsyncLoad>("AsyncLoad");
  engine::registerType<FadeScript>("FadeScript");
  engine::registerType<LoadFillBar>("LoadFillBar");
  engine::registerType<LoadBlackImage>("LoadBlackImage");
  engine::registerType<EventScript>("EventScript");
  engine::registerType<AdScript>("AdScript");
  engine::registerType<SDKScript>("SDKScript");
  engine::registerType<Development>("Development");
  engine::registerType<OtherSettings>("OtherSettings");
  engine::registerType<DisableOnRelease>("DisableOnRelease");
  engine::registerType<PanelManager>("PanelManager");
  engine::registerType<PanelTypeHolder>("PanelTypeHolder");
  engine::registerType<AnimationPopupList>("AnimationPopupList");
  engine::registerType<AnimationPopup>("AnimationPopup");
  engine::registerType<ImageFadeIn>("ImageFadeIn");
  engine::registerType<ButtonClick>("ButtonClick");
  engine::registerType<TextScript>("TextScript");
  engine::registerType<GetCurrentLevel>("GetCurrentLevel");
  engine::registerType<CanvasModifier>("CanvasModifier");
  engine::registerType<PanelSafeArea>("PanelSafeArea");
  // Only the class name is given here; the fields and the Toggle method are listed in the class's
  // own describe.
  engine::registerType<PreferenceSwitch>("PreferenceSwitch");

  // SA::Hide::LoadSettingsData uses this same string when it asks Resources to create an instance,
  // so change both together.
  engine::registerType<SettingsData>("SettingsData");
  engine::registerType<TextSettingsData>("TextSettingsData");
  engine::registerType<FontSettings>("FontSettings");
  engine::registerType<SDKData>("SDKData");
}

}  // namespace StandardAssets
