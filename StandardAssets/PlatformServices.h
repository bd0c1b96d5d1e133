#pragma once
// Every call the shell makes to the platform, in one place: the data folder, frame pacing, haptics,
// the native alert dialog and the external browser.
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

void playPlatformHaptic(HapticTypes type);

// A native alert with a positive and a neutral button; `dismiss` runs whenever it closes.
struct NativeAlert {
  std::string title;
  std::string message;
  std::string positiveText;
  std::function<void()> positive;
  std::string neutralText;
  std::function<void()> neutral;
  std::function<void()> dismiss;
};
void showNativeAlert(std::string title, std::string message, std::string positiveText,
                     std::function<void()> positive, std::string neutralText, std::function<void()> neutral,
                     std::function<void()> dismiss);
// Headless stand-in for the dialog: the hook receives each alert shown and may press its buttons
// (run the button's action, then `dismiss`). Without a hook an alert stays open.
void setNativeAlertHook(std::function<void(const NativeAlert&)> hook);

// Opens an http or https address in the external browser; anything else is refused with an error.
void openBrowser(const std::string& url);

}  // namespace StandardAssets
