/*
 * Keeps the player's preferences and the frame pacing in process-wide variables and passes them on
 * to the engine's services. loadPreferences fills the preferences from a file in the data folder;
 * a setter that changes one traces it and writes them all back. A folder of the caller's own has
 * to be set before loading, or the file is sought elsewhere. Services are looked up at each call,
 * so one that appears later is found.
 */
#include "StandardAssets/PlatformServices.h"

#include <filesystem>
#include <system_error>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/AlertDialog.h"
#include "engine/platform/Browser.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FramePacing.h"
#include "engine/platform/Haptics.h"
#include "StandardAssets/PreferencesFile.h"

// The shell reaches the platform through the engine's services; without them (unit tests) the
// trace and a settable alert hook stand in.
namespace StandardAssets {
namespace {
std::string g_dataPath;
int g_vSyncCount = 1;
int g_targetFrameRate = -1;
std::function<void(const NativeAlert&)> g_alertHook;
Preferences g_preferences;

// A failed write is only logged: the new choice holds in memory for this run, and the next change
// tries to write again.
void savePreferences() {
  const std::filesystem::path file = std::filesystem::path(persistentDataPath()) / kPreferencesFileName;
  std::string error;
  if (!writePreferencesFile(file, g_preferences, error))
    engine::log::error("SA: the player's preferences were not saved: " + error);
}
}  // namespace

std::string persistentDataPath() {
  // The folder given on the command line, else the platform's (the user's data folder on desktop).
  std::string dir = g_dataPath;
  if (dir.empty())
    if (engine::Engine* e = engine::Engine::current())
      if (auto* folder = e->service<engine::DataFolder>()) dir = folder->path();
  // The last resort is relative to the working directory.
  if (dir.empty()) dir = "./data";
  std::error_code ec;
  // create_directories returns false for a folder that already exists, so is_directory is asked
  // first. The path is returned even after a failure, which callers then meet when they open a
  // file in it.
  if (!std::filesystem::is_directory(dir, ec) && !std::filesystem::create_directories(dir, ec))
    engine::log::error("SA: cannot create the data folder " + dir + ": " + ec.message());
  return dir;
}

void setPersistentDataPath(std::string dir) { g_dataPath = std::move(dir); }

// The values are kept even without a pacing service, so targetFrameRate() still answers with what
// was last asked for.
void setFramePacing(int vSyncCount, int frameRate) {
  g_vSyncCount = vSyncCount;
  g_targetFrameRate = frameRate;
  if (engine::Engine* e = engine::Engine::current())
    if (auto* pacing = e->service<engine::FramePacing>()) {
      pacing->vSyncCount = vSyncCount;
      pacing->targetFrameRate = frameRate;
    }
}

int targetFrameRate() { return g_targetFrameRate; }

void playPlatformHaptic(HapticTypes type) {
  if (!g_preferences.vibrationOn) return;
  auto index = static_cast<size_t>(type);
  // Guards the name lookup below; a negative value turns into a huge index and is caught as well.
  if (index >= enumNames(type).size()) return;
  engine::Engine* e = engine::Engine::current();
  auto* haptics = e ? e->service<engine::Haptics>() : nullptr;
  // The platform's haptics trace the event themselves; without them the trace still tells.
  if (haptics) haptics->play(static_cast<int>(type), enumNames(type)[index]);
  else engine::trace("haptic", [&] { return engine::TraceFields{{"type", enumNames(type)[index]}}; });
}

void applySound() {
  // The device takes the opposite of the switch. Without a device nothing happens, and the switch
  // keeps its value for the next call.
  if (engine::Engine* e = engine::Engine::current())
    if (auto* audio = e->service<engine::AudioDevice>()) audio->setMuted(!g_preferences.soundOn);
}

void loadPreferences() {
  const std::filesystem::path file = std::filesystem::path(persistentDataPath()) / kPreferencesFileName;
  PreferencesRead read = readPreferencesFile(file);
  if (!read.error.empty())
    engine::log::warning("SA: " + file.string() + ": " + read.error + "; the default switches stand in");
  g_preferences = read.preferences;
  // The device knows nothing of the file, so the switch just read has to be passed on here.
  applySound();
}

bool soundOn() { return g_preferences.soundOn; }

void setSoundOn(bool on) {
  const bool changed = g_preferences.soundOn != on;
  g_preferences.soundOn = on;
  // Runs before the test for a change, so setting the same value again still brings the device in
  // line, without a trace or a write.
  applySound();
  if (!changed) return;
  engine::trace("preference", [&] { return engine::TraceFields{{"sound", on}}; });
  savePreferences();
}

bool vibrationOn() { return g_preferences.vibrationOn; }

// Nothing has to be applied here, since playPlatformHaptic reads the switch on each call.
void setVibrationOn(bool on) {
  if (g_preferences.vibrationOn == on) return;
  g_preferences.vibrationOn = on;
  engine::trace("preference", [&] { return engine::TraceFields{{"vibration", on}}; });
  savePreferences();
}

int chosenLook() { return g_preferences.look; }

void setChosenLook(int look) {
  // A negative or unchanged look leaves preferences, trace and file as they are.
  if (look < 0 || g_preferences.look == look) return;
  g_preferences.look = look;
  engine::trace("preference", [&] { return engine::TraceFields{{"look", look}}; });
  savePreferences();
}

// Resets memory only: the file keeps its content until a setter saves, and the device its muting
// until applySound runs again.
void resetPreferences() { g_preferences = {}; }

void showNativeAlert(NativeAlert alert) {
  // The platform's dialog traces "alert" itself when it presents it; only the other paths trace here.
  auto traceShown = [&] { engine::trace("alert", [&] { return engine::TraceFields{{"title", alert.title}}; }); };
  // The hook takes precedence over the platform's dialog. It receives the whole alert, and none of
  // the alert's actions is called here.
  if (g_alertHook) {
    traceShown();
    g_alertHook(alert);
    return;
  }
  engine::Engine* e = engine::Engine::current();
  auto* dialog = e ? e->service<engine::AlertDialog>() : nullptr;
  if (!dialog) {
    traceShown();
    engine::log::error("SA: no alert dialog to show \"" + alert.title + "\"");
    // Tells the caller that no button press will follow. The action is optional, and calling an
    // empty std::function would throw.
    if (alert.failed) alert.failed();
    return;
  }
  dialog->create(alert.title, alert.message);
  dialog->setPositiveButton(alert.positiveText, alert.positive);
  dialog->setNeutralButton(alert.neutralText, alert.neutral);
  dialog->setDismissAction(alert.dismiss);
  dialog->setFailureAction(alert.failed);
  // Comes last, when the texts and all four actions are in place.
  dialog->show();
}

void setNativeAlertHook(std::function<void(const NativeAlert&)> hook) { g_alertHook = std::move(hook); }

void openBrowser(const std::string& url) {
  // Only web addresses: a file path or another scheme must not reach the system's opener.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    // The prefix test is case-sensitive, so an address that begins with "HTTPS" in capitals also
    // ends here.
    engine::log::error("SA: not opening \"" + url + "\": only http and https addresses are opened");
    return;
  }
  engine::Engine* e = engine::Engine::current();
  if (auto* browser = e ? e->service<engine::Browser>() : nullptr) browser->open(url);  // traces itself
  else engine::trace("browser", [&] { return engine::TraceFields{{"url", url}}; });
}

}  // namespace StandardAssets
