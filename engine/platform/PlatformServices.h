#pragma once
// Installs the platform's services into an engine, owned together and taken out again when the
// owner goes: the data folder, haptics, the alert dialog, the browser, frame pacing and the audio
// device. The desktop set talks to SDL and OpenAL; the headless set has no devices at all.
#include <future>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class Engine;
class DataFolder;
class Haptics;
class AlertDialog;
class Browser;
class AudioDevice;
struct FramePacing;

namespace platform {

class HeadlessAlertDialog;
class SdlHaptics;

struct ServiceOptions {
  std::string dataDir;  // empty: the user's data folder (desktop) or files in memory (headless)
  std::string organisation = "Pileup";
  std::string application = "Pileup";
  // Alerts as modal message boxes; off for runs nobody watches (screenshots), whose alerts then
  // stay open without blocking, as headless ones do.
  bool modalAlerts = true;
  // Desktop: the sound device opens on a worker thread (its mixer takes milliseconds to start)
  // and becomes the engine's audio device at awaitAudio(); until then the engine has none.
  bool openAudioAhead = false;
};

class PlatformServices {
 public:
  ~PlatformServices();
  PlatformServices(const PlatformServices&) = delete;
  PlatformServices& operator=(const PlatformServices&) = delete;

  DataFolder& dataFolder() { return *dataFolder_; }
  Haptics& haptics() { return *haptics_; }
  AlertDialog& alerts() { return *alerts_; }
  Browser& browser() { return *browser_; }
  FramePacing& framePacing() { return *framePacing_; }
  AudioDevice& audio() { return *audio_; }
  // The dialog whose answers tests and scripts give (headless, or desktop without modal alerts).
  HeadlessAlertDialog* headlessAlerts() { return headlessAlerts_; }
  // The window alerts are modal to (desktop).
  void setAlertParent(SDL_Window* window);

  // Once a frame, after the engine's frame: shows an alert the frame asked for and runs its actions.
  // After the first frame it also starts what need not hold that frame up (the controllers' scan).
  void afterFrame();
  // With ServiceOptions::openAudioAhead: waits for the sound device and installs it. True when this
  // call installed it; what the device was told before (its mute) is then the caller's to repeat.
  bool awaitAudio();

 private:
  friend std::unique_ptr<PlatformServices> installDesktopServices(Engine&, const ServiceOptions&);
  friend std::unique_ptr<PlatformServices> installHeadlessServices(Engine&, const std::string&);
  explicit PlatformServices(Engine& engine);
  void install();

  Engine& engine_;
  std::unique_ptr<DataFolder> dataFolder_;
  std::unique_ptr<Haptics> haptics_;
  std::unique_ptr<AlertDialog> alerts_;
  std::unique_ptr<Browser> browser_;
  std::unique_ptr<FramePacing> framePacing_;
  std::unique_ptr<AudioDevice> audio_;
  std::future<std::unique_ptr<AudioDevice>> audioAhead_;
  HeadlessAlertDialog* headlessAlerts_ = nullptr;
  SdlHaptics* sdlHaptics_ = nullptr;  // started after the first frame
  long frames_ = 0;
};

// SDL and OpenAL: the user's data folder (SDL's preference path unless dataDir is given), rumble,
// SDL message boxes, the system browser, the sound card (or the null device when there is none).
std::unique_ptr<PlatformServices> installDesktopServices(Engine& engine, const ServiceOptions& options);
// No devices: files in dataDir (in memory when empty), haptics and browser that only trace, an
// alert dialog answered from a queue, the null audio device on the engine's clock.
std::unique_ptr<PlatformServices> installHeadlessServices(Engine& engine, const std::string& dataDir);

}  // namespace platform
}  // namespace engine
