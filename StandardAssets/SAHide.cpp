// SA::Hide: the boot steps, settings and save loading, the privacy-policy prompt and the logs.
#include "engine/core/SceneObject.h"
#include "engine/data/Resources.h"
#include "level/GameManager.h"
#include "StandardAssets/AdScript.h"
#include "StandardAssets/Development.h"
#include "StandardAssets/EventScript.h"
#include "StandardAssets/Initialize.h"
#include "StandardAssets/LoadScript.h"
#include "StandardAssets/OtherSettings.h"
#include "StandardAssets/PlatformServices.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SDKScript.h"
#include "StandardAssets/SaveDataFile.h"
#include "StandardAssets/SettingsData.h"

namespace StandardAssets {

int SA::Hide::debugIndex = 0;
std::string SA::Hide::savePath;
std::unique_ptr<SettingsData> SA::Hide::freshSettings_;

void SA::Hide::Initialize() {
  if (!SA::Init) {
    engine::log::error("SA: the boot steps need the boot component");
    return;
  }
  Load();
  loadPreferences();  // the player's sound and vibration switches, apart from the save record
  SetFrameRate();
  engine::SceneObject& boot = SA::Init->object();
  boot.addComponent<LoadScript>();
  boot.addComponent<EventScript>();
  boot.addComponent<AdScript>();
  boot.addComponent<Development>();
  boot.addComponent<StandardAssets::OtherSettings>();
  boot.addComponent<SDKScript>();
  boot.addComponent<SA>();
  // The prompt needs an address to point to; while it is open the "Privacy Policy" hold keeps the
  // game scene from loading, which is why it comes before the "Init" hold is released.
  if (Settings && !Settings->releaseSettings.privacyPolicyURL.empty()) CheckPrivacyPolicy();
  SA::Init->startSequence(SA::Timer(0.25f, [] { LoadScript::AddLoadOperation(false, "Init"); }));
}

void SA::Hide::SetFrameRate() { setFramePacing(0, 60); }

void SA::Hide::Load() {
  LoadSettings();
  if (Settings->loadSettings.loadSaveData) {
    // A missing file gives a fresh record; a damaged one is moved aside and gives a fresh record too.
    SaveData = std::make_unique<StandardAssets::SaveData>(loadSaveFileOrFresh(SavePathNow()));
  } else {
    SaveData = std::make_unique<StandardAssets::SaveData>();
  }
}

void SA::Hide::LoadSettings() {
  LoadSettingsData();
  LoadTextSettings();
}

void SA::Hide::LoadSettingsData() {
  Settings = engine::Resources::global().load<SettingsData>("SettingsData");
  if (Settings) return;
  std::unique_ptr<engine::Asset> fresh = engine::Resources::createInstance("SettingsData");
  freshSettings_.reset(dynamic_cast<SettingsData*>(fresh.get()));
  if (freshSettings_) fresh.release();
  else freshSettings_ = std::make_unique<SettingsData>();
  Settings = freshSettings_.get();
}

void SA::Hide::LoadTextSettings() { SA::TextSettingsData = Settings ? Settings->uiSettings.textStyles : nullptr; }

void SA::Hide::CheckPrivacyPolicy() {
  if (SaveData && SaveData->privacyPolicyAccepted) return;
  LoadScript::AddLoadOperation(true, "Privacy Policy");
  ShowPrivacyPolicy();
}

void SA::Hide::ShowPrivacyPolicy() {
  const SettingsData::ReleaseSettings release = Settings ? Settings->releaseSettings : SettingsData::ReleaseSettings{};
  auto accept = [] {
    if (!SaveData) SaveData = std::make_unique<StandardAssets::SaveData>();
    SaveData->privacyPolicyAccepted = true;
    SA::Save();
    LoadScript::AddLoadOperation(false, "Privacy Policy");
  };
  auto openPolicy = [url = release.privacyPolicyURL] { openBrowser(url); };
  // Runs whenever the dialog closes: the prompt returns until the player presses "OK".
  auto dismissed = [] {
    if (!SaveData || !SaveData->privacyPolicyAccepted) ShowPrivacyPolicy();
  };
  // A prompt that cannot be shown must not keep the player on the loading screen for ever. The policy
  // was not accepted, so nothing is saved and the next start asks again.
  auto cannotShow = [] {
    engine::log::warning(
        "SA: the privacy policy prompt could not be shown; the game goes on and asks again on the next start");
    LoadScript::AddLoadOperation(false, "Privacy Policy");
  };
  showNativeAlert({release.privacyPolicyTitle, release.privacyPolicyDescription, "OK", accept, "Privacy Policy",
                   openPolicy, dismissed, cannotShow});
}

void SA::Hide::WriteNumbered(engine::LogLevel level, const std::string& message, const engine::SceneObject* context) {
  int n = debugIndex++;
  engine::log::write(level, "SA(" + std::to_string(n) + "): " + message, context);
}

const std::string& SA::Hide::SavePathNow() {
  if (savePath.empty()) savePath = saveFilePath(persistentDataPath()).string();
  return savePath;
}

void SA::Hide::ResetProcessState() {
  SA::Init = nullptr;
  SA::Settings = nullptr;
  SA::SaveData.reset();
  SA::TextSettingsData = nullptr;
  SA::_isGame = false;
  debugIndex = 0;
  savePath.clear();
  freshSettings_.reset();
  LoadScript::ResetProcessState();
  resetPreferences();
  level::GameManager::canPlayHaptic = false;
}

}  // namespace StandardAssets
