#pragma once
// Every call the shell makes to the platform, in one place: the data folder, frame pacing, haptics,
// the player's sound and vibration switches, the native alert dialog and the external browser.
#include <functional>
#include <string>

#include "StandardAssets/HapticTypes.h"

namespace StandardAssets {

// The app's persistent data folder. Default "./data", created when missing.
std::string persistentDataPath();
void setPersistentDataPath(std::string dir);

// Vertical synchronisation count and target frame rate for the window.
void setFramePacing(int vSyncCount, int targetFrameRate);
int targetFrameRate();

// Plays nothing while the player has switched vibration off.
void playPlatformHaptic(HapticTypes type);

// The player's switches and chosen look, remembered in "preferences.json" in the data folder (not in the save
// record). Read once at boot; each change is written at once. Sound off mutes the audio device.
void loadPreferences();
// Mutes the current engine's audio device while sound is switched off: again for a device that
// came after the preferences were read.
void applySound();
bool soundOn();
void setSoundOn(bool on);
bool vibrationOn();
void setVibrationOn(bool on);
// The character's look the player chose in the settings (an index the game gives meaning to), -1
// until one is chosen; remembered in the same file.
int chosenLook();
void setChosenLook(int look);
// Back to the defaults without touching the file (tests and tools that boot more than once).
void resetPreferences();

// A native alert with a positive and a neutral button; `dismiss` runs whenever it closes. When the
// platform cannot show it (no dialog, or the dialog fails), only `failed` runs.
struct NativeAlert {
  std::string title;
  std::string message;
  std::string positiveText;
  std::function<void()> positive;
  std::string neutralText;
  std::function<void()> neutral;
  std::function<void()> dismiss;
  std::function<void()> failed;
};
void showNativeAlert(NativeAlert alert);
// Stand-in for the dialog in tests: the hook receives each alert shown and may press its buttons
// (run the button's action, then `dismiss`) or fail it (run `failed`); an alert it leaves stays open.
void setNativeAlertHook(std::function<void(const NativeAlert&)> hook);

// Opens an http or https address in the external browser; anything else is refused with an error.
void openBrowser(const std::string& url);

}  // namespace StandardAssets
