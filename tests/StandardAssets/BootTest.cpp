// The boot: the shell's home object, the settings, the hold on the game scene, the prompt.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/platform/HeadlessAlertDialog.h"
#include "StandardAssets/DisableOnRelease.h"
#include "StandardAssets/Initialize.h"
#include "StandardAssets/LoadScript.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SaveDataFile.h"
#include "StandardAssets/SettingsData.h"
#include "tests/StandardAssets/ShellWorld.h"

namespace StandardAssets {
namespace {

// Adds to ShellWorld what the boot tests read and set: the components of an object, the frames of
// scene loads, and the settings the boot will find.
class Boot : public ::testing::Test, public testing_support::ShellWorld {
 public:
  // Names come in the order the components sit on the object, so a comparison checks the order
  // too. An unregistered type shows as "?" and fails the comparison instead of crashing it.
  std::vector<std::string> componentsOf(const engine::SceneObject& o) {
    std::vector<std::string> names;
    for (const auto& c : o.components()) {
      const engine::TypeInfo* info = engine::TypeRegistry::global().findFor(*c);
      names.push_back(info ? info->name : "?");
    }
    return names;
  }
  // Reads the trace, so the size of the result counts the loads of that scene and its values tell
  // when they happened.
  std::vector<long> sceneLoadFrames(int index) {
    std::vector<long> frames;
    for (const auto& e : events("scene_loaded"))
      if (e["index"] == index) frames.push_back(e["frame"]);
    return frames;
  }
  // Puts the defaults, with edit applied, in place of the stored asset, which takes ownership.
  // Call it before SA::Hide::Load or the load of the boot scene, since the settings are read
  // there.
  void useSettings(const std::function<void(SettingsData&)>& edit) {
    auto settings = std::make_unique<SettingsData>();
    edit(*settings);
    engine::Resources::global().put("SettingsData", std::move(settings));
  }
};

TEST_F(Boot, TheBootObjectCarriesTheShellAndTheGameSceneLoadsAQuarterSecondAndAFadeLater) {
  addGameScenes();
  engine.loadSceneNow(0);
  ASSERT_NE(nullptr, SA::Init);
  engine::SceneObject& boot = SA::Init->object();
  EXPECT_TRUE(boot.survivesSceneLoads());
  EXPECT_EQ((std::vector<std::string>{"Initialize", "LoadScript", "EventScript", "AdScript", "Development",
                                      "OtherSettings", "SDKScript", "SA"}),
            componentsOf(boot));
  EXPECT_NE(nullptr, SA::instance);
  EXPECT_EQ(60, targetFrameRate());
  EXPECT_EQ(1, LoadScript::LoadOperationCount()) << "the \"Init\" hold";

  // At 60 frames a second 0.25 s is 15 frames, so after 14 no fade to black may have begun; an
  // empty trace or a fade the other way is accepted.
  runFrames(14);
  EXPECT_TRUE(events("fade").empty() || !events("fade").back()["toBlack"].get<bool>());
  runFrame();
  ASSERT_FALSE(events("fade").empty());
  EXPECT_TRUE(events("fade").back()["toBlack"].get<bool>()) << "the load begins at 0.25 s: 60 frames a second";
  runSeconds(0.5);
  EXPECT_EQ(1, engine.activeScene().buildIndex);
  // Hold and fade together take 0.625 s, or 37.5 frames, and the load is expected on frame 37.
  // Comparing the whole vector also proves that the scene loaded just once.
  EXPECT_EQ((std::vector<long>{37}), sceneLoadFrames(1)) << "one fade of 0.375 s later, at the end of its frame";
  EXPECT_EQ(&boot, &SA::Init->object()) << "the boot object carried over";
  EXPECT_EQ(8u, boot.components().size());
}

// Takes the boot object and the count of initialisations as a baseline, reloads, and compares. The
// 0.4 s leave room for one fade of 0.375 s.
TEST_F(Boot, ReloadingTheGameSceneNeverBootsAgain) {
  bootIntoGame();
  engine::SceneObject* boot = &SA::Init->object();
  const size_t initialisations = analyticsNames("initialize").size();
  EXPECT_EQ(4u, initialisations) << "two kits, at the boot scene's wake and at the game scene's";

  SA::ReloadScene(1);
  runSeconds(0.4);
  EXPECT_EQ(boot, &SA::Init->object());
  EXPECT_EQ(8u, boot->components().size());
  int bootObjects = 0;
  // Adds 1 for each root of that name. The pointer check above would miss a second boot object
  // standing beside the first.
  for (const engine::SceneObject* root : engine.roots()) bootObjects += root->name() == "Boot";
  EXPECT_EQ(1, bootObjects) << "the game scene's own boot object destroyed itself";
  EXPECT_EQ(initialisations + 2, analyticsNames("initialize").size()) << "only the kits are initialised again";
}

// Init is still null after the direct load, so the run is sent to scene 0 and back. One load of
// scene 0 and two of scene 1 show that the detour does not repeat.
TEST_F(Boot, StartingInTheGameSceneGoesThroughTheBootSceneOnce) {
  addGameScenes();
  engine.loadSceneNow(1);
  EXPECT_EQ(nullptr, SA::Init);
  runSeconds(1);
  EXPECT_EQ(1, engine.activeScene().buildIndex);
  EXPECT_EQ(1u, sceneLoadFrames(0).size());
  EXPECT_EQ(2u, sceneLoadFrames(1).size()) << "the first, then the one after boot";
  ASSERT_NE(nullptr, SA::Init);
  EXPECT_EQ(8u, SA::Init->object().components().size());
}

TEST_F(Boot, NoSettingsAssetMeansTheDefaults) {
  testing_support::TempFolder emptyStore;
  // An empty folder as the root leaves no asset to find, so Load has to fall back on the defaults
  // in the code. The text settings have no such fallback and stay null.
  engine::Resources::global().setRoot(emptyStore.path().string());
  SA::Hide::Load();
  ASSERT_NE(nullptr, SA::Settings);
  const SettingsData& s = *SA::Settings;
  EXPECT_TRUE(s.loadSettings.loadSaveData);
  EXPECT_EQ(SettingsData::LoadSettings::LoadingType::directly, s.loadSettings.loadingType);
  EXPECT_EQ(SettingsData::LoadSettings::LoadingStyle::black, s.loadSettings.loadingStyle);
  EXPECT_EQ(glm::vec4(0, 0, 0, 1), s.loadSettings.loadingColor);
  EXPECT_EQ(SettingsData::ReleaseSettings::BuildType::development, s.releaseSettings.buildType);
  EXPECT_FLOAT_EQ(0.375f, s.otherSettings.fadeTime);
  EXPECT_EQ("LEVEL", s.uiSettings.levelText);
  EXPECT_EQ("COMPLETED!", s.uiSettings.levelCompletedText);
  EXPECT_EQ("FAILED!", s.uiSettings.levelFailedText);
  EXPECT_EQ(nullptr, SA::TextSettingsData);
}

TEST_F(Boot, TheShippedSettingsAssetIsReadFromTheStore) {
  SA::Hide::Load();
  ASSERT_NE(nullptr, SA::Settings);
  // Compares pointers: Settings must be the very object the store hands out, not a copy of it.
  EXPECT_EQ(SA::Settings, engine::Resources::global().load<SettingsData>("SettingsData"));
  EXPECT_TRUE(SA::Settings->releaseSettings.privacyPolicyURL.empty()) << "no prompt until the policy exists";
}

// The settings are replaced and loaded before the component is added, and no frame is run before
// the check, so the component has to decide as soon as it is added.
TEST_F(Boot, DisableOnReleaseHidesItsObjectInReleaseBuildsOnly) {
  for (auto type : {SettingsData::ReleaseSettings::BuildType::release, SettingsData::ReleaseSettings::BuildType::development}) {
    useSettings([type](SettingsData& s) { s.releaseSettings.buildType = type; });
    SA::Hide::Load();
    engine::SceneObject& o = engine.createObject("Dev Only");
    o.addComponent<DisableOnRelease>();
    EXPECT_EQ(type == SettingsData::ReleaseSettings::BuildType::development, o.activeSelf());
  }
}

// The two silent calls must not use up a number: the first written line is still SA(0). The three
// that follow also cover text, a double and a std::string as the message.
TEST_F(Boot, NumberedLogLinesShareOneCounter) {
  SA::Hide::Log("silent");
  SA::Hide::LogError(42);
  EXPECT_TRUE(log.entries().empty()) << "the silent log writes nothing";
  SA::Hide::EventLog("first");
  SA::Hide::EventLogWarning(2.5);
  SA::Hide::EventLogError(std::string("third"));
  ASSERT_EQ(3u, log.entries().size());
  EXPECT_EQ(engine::LogLevel::Info, log.entries()[0].level);
  EXPECT_EQ("SA(0): first", log.entries()[0].message);
  EXPECT_EQ(engine::LogLevel::Warning, log.entries()[1].level);
  EXPECT_EQ("SA(1): 2.5", log.entries()[1].message);
  EXPECT_EQ("SA(2): third", log.entries()[2].message);
}

// A boot with a policy address in its settings, which is what brings up the prompt. The hook
// records each alert instead of showing it, and the test answers through press.
class PrivacyPolicy : public Boot {
 public:
  PrivacyPolicy() {
    useSettings([](SettingsData& s) {
      s.releaseSettings.privacyPolicyTitle = "Your data";
      s.releaseSettings.privacyPolicyDescription = "We keep your progress.";
      s.releaseSettings.privacyPolicyURL = "https://example.org/privacy";
    });
    setNativeAlertHook([this](const NativeAlert& a) { alerts.push_back(a); });
    addGameScenes();
  }
  // Presses a button of the dialog shown last: its action, then the dialog closes.
  void press(bool ok) {
    // A copy, because the button or the closing may show the prompt again and so grow alerts,
    // which could leave a reference to its last element dangling.
    NativeAlert a = alerts.back();
    (ok ? a.positive : a.neutral)();
    a.dismiss();
  }
  std::vector<NativeAlert> alerts;
};

TEST_F(PrivacyPolicy, HoldsTheGameSceneUntilAccepted) {
  engine.loadSceneNow(0);
  ASSERT_EQ(1u, alerts.size());
  EXPECT_EQ("Your data", alerts[0].title);
  EXPECT_EQ("We keep your progress.", alerts[0].message);
  EXPECT_EQ("OK", alerts[0].positiveText);
  EXPECT_EQ("Privacy Policy", alerts[0].neutralText);

  // Without a hold 1 s would be plenty, as the game scene normally loads after 0.625 s.
  runSeconds(1);
  EXPECT_EQ(0, engine.activeScene().buildIndex) << "held by \"Privacy Policy\"";
  press(false);
  ASSERT_EQ(1u, events("browser").size());
  EXPECT_EQ("https://example.org/privacy", events("browser")[0]["url"]);
  EXPECT_EQ(2u, alerts.size()) << "shown again once closed";
  runSeconds(1);
  EXPECT_EQ(0, engine.activeScene().buildIndex);

  press(true);
  EXPECT_EQ(2u, alerts.size());
  EXPECT_TRUE(SA::SaveData->privacyPolicyAccepted);
  // Looks at the file as well as the memory, since only what is on disk can spare the player the
  // prompt at the next start.
  EXPECT_TRUE(readSaveFile(data / "save.data").data.privacyPolicyAccepted);
  runSeconds(0.4);
  EXPECT_EQ(1, engine.activeScene().buildIndex) << "in one fade after the acceptance";
}

TEST_F(PrivacyPolicy, AnAcceptedPolicyIsNotShownAgain) {
  std::string error;
  // Written before the boot scene loads, because the prompt is decided during that load.
  ASSERT_TRUE(writeSaveFile(data / "save.data", {true, 2, 0, 0}, error)) << error;
  engine.loadSceneNow(0);
  EXPECT_TRUE(alerts.empty());
  runSeconds(0.7);
  EXPECT_EQ(1, engine.activeScene().buildIndex);
}

TEST_F(PrivacyPolicy, APromptThePlatformCannotShowDoesNotHoldTheBoot) {
  // The platform's own dialog, failing as SDL's does when no message box can be opened.
  setNativeAlertHook({});
  engine::platform::HeadlessAlertDialog dialog;
  engine.setService<engine::AlertDialog>(&dialog);
  // Queued before the load so that the answer is ready when the boot asks; present, called after
  // each frame below, lets the dialog deliver it.
  dialog.queueAnswer(engine::AlertAnswer::Failed);
  engine.loadSceneNow(0);
  // Stops as soon as the game scene is active. The limit of 120 frames, 2 s, turns a boot that
  // stays held into a failed check instead of an endless loop.
  for (int i = 0; i < 120 && engine.activeScene().buildIndex != 1; ++i) {
    runFrame();
    dialog.present();
  }
  EXPECT_EQ(1, engine.activeScene().buildIndex) << "the game scene loads all the same";
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "SA: the privacy policy prompt could not be shown"));
  EXPECT_EQ(1, dialog.askedCount()) << "not asked again in this run";
  EXPECT_EQ(1u, engine.trace().events("alert").size()) << "one alert, traced once";
  EXPECT_FALSE(SA::SaveData->privacyPolicyAccepted) << "not accepted: the next start asks again";
  EXPECT_FALSE(std::filesystem::exists(data / "save.data"));
  // The dialog is a local object and the engine outlives it, so its pointer is withdrawn before
  // the test returns.
  engine.setService<engine::AlertDialog>(nullptr);
}

// With the hook cleared and no dialog set, the prompt has nowhere to go. The 0.7 s barely exceed
// the usual 0.625 s, so the failure may hardly delay the boot.
TEST_F(PrivacyPolicy, WithoutADialogThePromptDoesNotHoldTheBootEither) {
  setNativeAlertHook({});
  engine.loadSceneNow(0);
  runSeconds(0.7);
  EXPECT_EQ(1, engine.activeScene().buildIndex);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "SA: the privacy policy prompt could not be shown"));
  EXPECT_FALSE(SA::SaveData->privacyPolicyAccepted);
}

// Each refused address must leave one error in the log and no browser event: two calls, two
// errors.
TEST_F(PrivacyPolicy, OnlyWebAddressesAreOpened) {
  openBrowser("file:///etc/passwd");
  openBrowser("javascript:alert(1)");
  EXPECT_TRUE(events("browser").empty());
  EXPECT_EQ(2, log.count(engine::LogLevel::Error));
}

}  // namespace
}  // namespace StandardAssets
