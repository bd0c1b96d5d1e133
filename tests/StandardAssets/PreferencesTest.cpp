// The player's sound and vibration switches and chosen look: the file, the audio device, the haptics, the switch.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/audio/NullAudioDevice.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "StandardAssets/PlatformServices.h"
#include "StandardAssets/PreferenceSwitch.h"
#include "StandardAssets/PreferencesFile.h"
#include "tests/StandardAssets/ShellWorld.h"

namespace StandardAssets {
namespace {

// Fixture that plays through changes, saving and the next boot with a real file in the world's
// data folder and a silent audio device registered with the engine.
class PreferencesOnDisk : public ::testing::Test, public testing_support::ShellWorld {
 public:
  PreferencesOnDisk() { engine.setService<engine::AudioDevice>(&audio); }
  // The device is a member of this class and is destroyed before the engine in the base class, so
  // the engine must drop its pointer here.
  ~PreferencesOnDisk() { engine.setService<engine::AudioDevice>(nullptr); }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the next load.
  void writeFile(const std::string& text) { std::ofstream(data / kPreferencesFileName) << text; }

  engine::NullAudioDevice audio{engine.time()};
};

TEST_F(PreferencesOnDisk, SwitchesAreWrittenOnChangeAndReadAtTheNextBoot) {
  loadPreferences();
  EXPECT_TRUE(soundOn());
  EXPECT_TRUE(vibrationOn());
  EXPECT_FALSE(std::filesystem::exists(data / kPreferencesFileName)) << "nothing written until something changes";

  setSoundOn(false);
  setVibrationOn(false);
  EXPECT_EQ(-1, chosenLook()) << "no look until the player chooses one";
  setChosenLook(1);
  EXPECT_TRUE(audio.muted()) << "sound off mutes the device";
  // Stands in for a restart: the values in memory are forgotten and the device is unmuted, so what
  // follows can only come from the file.
  resetPreferences();
  audio.setMuted(false);
  loadPreferences();
  EXPECT_FALSE(soundOn());
  EXPECT_FALSE(vibrationOn());
  EXPECT_EQ(1, chosenLook());
  EXPECT_TRUE(audio.muted()) << "applied at boot";
  // One event for each of the three changes; loading the file adds none.
  EXPECT_EQ(3u, events("preference").size());
  EXPECT_FALSE(std::filesystem::exists(data / "save.data")) << "the save record is not involved";
}

TEST_F(PreferencesOnDisk, ABadFileGivesTheDefaultsWithAWarning) {
  struct Row {
    const char* name;
    const char* text;
    bool sound, vibration;
    int look;
  };
  // A file that can't be read as an object gives all the defaults. In a readable one only the bad
  // field falls back: "no" for the sound gives true, while the vibration and look beside it are
  // kept. The missing vibration in the last row counts as on.
  const Row rows[] = {
      {"not JSON", "{sound: off", true, true, -1},
      {"not an object", "[false, false]", true, true, -1},
      {"a field of the wrong kind", R"({"sound": "no", "vibration": false, "look": 1})", true, false, 1},
      {"a look that is no index", R"({"sound": false, "look": -3})", false, true, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row has to produce a warning of its own.
    log.clear();
    writeFile(row.text);
    loadPreferences();
    EXPECT_EQ(row.sound, soundOn());
    EXPECT_EQ(row.vibration, vibrationOn());
    EXPECT_EQ(row.look, chosenLook());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, kPreferencesFileName));
  }
}

// Only the haptic played before the switch went off is recorded, so the check sits in the playing
// itself and not in its callers.
TEST_F(PreferencesOnDisk, VibrationOffStopsHaptics) {
  playPlatformHaptic(HapticTypes::LightImpact);
  setVibrationOn(false);
  playPlatformHaptic(HapticTypes::LightImpact);
  EXPECT_EQ(1u, events("haptic").size());
}

TEST_F(PreferencesOnDisk, TheSwitchFlipsItsPreferenceAndShowsIt) {
  engine::SceneObject& o = engine.createObject("Switch");
  // Kept off while the parts are connected, so that the first enabling finds them and can show the
  // current state.
  o.setActive(false);
  auto& track = o.addComponent<engine::ui::Image>();
  auto& sw = o.addComponent<PreferenceSwitch>();
  engine::SceneObject& knob = engine.createObject("Knob", &o.transform());
  sw.track = &track;
  sw.knob = &knob.addComponent<engine::ui::RectTransform>();
  sw.stateText = &knob.addComponent<engine::ui::Text>();
  sw.preference = Preference::sound;
  o.setActive(true);
  EXPECT_EQ(sw.onColor, track.color());
  EXPECT_EQ("ON", sw.stateText->text());
  // The knob sits at plus the travel when on and at minus the travel when off.
  EXPECT_EQ(sw.knobTravel, sw.knob->anchoredPosition.x);

  sw.Toggle();
  EXPECT_FALSE(soundOn());
  EXPECT_TRUE(vibrationOn());
  EXPECT_EQ(sw.offColor, track.color());
  EXPECT_EQ("OFF", sw.stateText->text());
  EXPECT_EQ(-sw.knobTravel, sw.knob->anchoredPosition.x);
  // Read from the file and not from memory, which shows that Toggle saves at once.
  EXPECT_FALSE(readPreferencesFile(data / kPreferencesFileName).preferences.soundOn);
}

}  // namespace
}  // namespace StandardAssets
