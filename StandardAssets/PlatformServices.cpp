#include "StandardAssets/PlatformServices.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

// Headless stand-ins until the platform layer's services are wired in here.
namespace StandardAssets {
namespace {
std::string g_dataPath;
int g_vSyncCount = 1;
int g_targetFrameRate = -1;
std::function<void(const NativeAlert&)> g_alertHook;
}  // namespace

std::string persistentDataPath() {
  std::string dir = g_dataPath.empty() ? std::string("./data") : g_dataPath;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec) && !std::filesystem::create_directories(dir, ec))
    engine::log::error("SA: cannot create the data folder " + dir + ": " + ec.message());
  return dir;
}

void setPersistentDataPath(std::string dir) { g_dataPath = std::move(dir); }

void setFramePacing(int vSyncCount, int frameRate) {
  g_vSyncCount = vSyncCount;
  g_targetFrameRate = frameRate;
}

int targetFrameRate() { return g_targetFrameRate; }

void playPlatformHaptic(HapticTypes type) {
  auto index = static_cast<size_t>(type);
  if (index >= enumNames(type).size()) return;
  engine::trace("haptic", {{"type", enumNames(type)[index]}});
}

void showNativeAlert(std::string title, std::string message, std::string positiveText,
                     std::function<void()> positive, std::string neutralText, std::function<void()> neutral,
                     std::function<void()> dismiss) {
  NativeAlert alert{std::move(title),       std::move(message), std::move(positiveText), std::move(positive),
                    std::move(neutralText), std::move(neutral), std::move(dismiss)};
  engine::trace("alert", {{"title", alert.title}});
  if (g_alertHook) g_alertHook(alert);
}

void setNativeAlertHook(std::function<void(const NativeAlert&)> hook) { g_alertHook = std::move(hook); }

void openBrowser(const std::string& url) {
  // Only web addresses: a file path or another scheme must not reach the system's opener.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    engine::log::error("SA: not opening \"" + url + "\": only http and https addresses are opened");
    return;
  }
  engine::trace("browser", {{"url", url}});
}

}  // namespace StandardAssets
