/*
 * Creates the platform's services as one owned set and registers them with the engine as plain
 * pointers. Both install functions fill the members first and call install() last, since it
 * registers whatever the members hold at that moment. The engine must outlive the set, because the
 * destructor goes back to it to take the services out. In between, afterFrame() has to run each
 * frame for alerts to be presented.
 */
#include "engine/platform/PlatformServices.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AlertDialog.h"
#include "engine/platform/Browser.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FramePacing.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/HeadlessAlertDialog.h"
#include "engine/platform/SdlAlertDialog.h"
#include "engine/platform/SdlBrowser.h"
#include "engine/platform/SdlHaptics.h"

namespace engine::platform {
namespace {

// Clears the engine's T only while it is still this set's object, so a service installed in its
// place since then stays.
template <class T>
void uninstall(Engine& engine, T* ours) {
  if (engine.service<T>() == ours) engine.setService<T>(nullptr);
}

}  // namespace

PlatformServices::PlatformServices(Engine& engine) : engine_(engine), framePacing_(std::make_unique<FramePacing>()) {}

// The body runs before the members are destroyed, so the engine lets go of each object while it
// still exists. If awaitAudio() was never called, destroying audioAhead_ waits for the worker to
// finish, as futures from std::async do.
PlatformServices::~PlatformServices() {
  uninstall(engine_, dataFolder_.get());
  uninstall(engine_, haptics_.get());
  uninstall(engine_, alerts_.get());
  uninstall(engine_, browser_.get());
  uninstall(engine_, framePacing_.get());
  uninstall(engine_, audio_.get());
}

void PlatformServices::install() {
  engine_.setService<DataFolder>(dataFolder_.get());
  engine_.setService<Haptics>(haptics_.get());
  engine_.setService<AlertDialog>(alerts_.get());
  engine_.setService<Browser>(browser_.get());
  engine_.setService<FramePacing>(framePacing_.get());
  // Null while the device is still opening on the worker; awaitAudio() registers it later.
  engine_.setService<AudioDevice>(audio_.get());
}

void PlatformServices::setAlertParent(SDL_Window* window) {
  // With the headless dialog the cast gives null and the call does nothing.
  if (auto* modal = dynamic_cast<SdlAlertDialog*>(alerts_.get())) modal->setParent(window);
}

bool PlatformServices::awaitAudio() {
  // get() leaves the future invalid, so a second call returns false, as does one without
  // openAudioAhead.
  if (!audioAhead_.valid()) return false;
  audio_ = audioAhead_.get();
  engine_.setService<AudioDevice>(audio_.get());
  return true;
}

void PlatformServices::afterFrame() {
  alerts_->present();
  // The count equals 2 on the second call alone, so start() runs once; the headless set leaves
  // sdlHaptics_ null.
  if (++frames_ == 2 && sdlHaptics_) sdlHaptics_->start();  // the first frame is on screen
}

std::unique_ptr<PlatformServices> installDesktopServices(Engine& engine, const ServiceOptions& options) {
  std::unique_ptr<PlatformServices> s(new PlatformServices(engine));
  std::string folder = options.dataDir;
  if (folder.empty()) folder = DataFolder::platformFolder(options.organisation.c_str(), options.application.c_str());
  if (folder.empty()) log::warning("data folder: none available; saves last until the game closes");
  else log::info("data folder: " + folder);
  s->dataFolder_ = std::make_unique<DataFolder>(folder);
  auto haptics = std::make_unique<SdlHaptics>();
  // Taken before the move empties the local pointer, and kept as the derived type because Haptics
  // has no start().
  s->sdlHaptics_ = haptics.get();
  s->haptics_ = std::move(haptics);
  if (options.modalAlerts) {
    s->alerts_ = std::make_unique<SdlAlertDialog>();
  } else {
    auto alerts = std::make_unique<HeadlessAlertDialog>();
    s->headlessAlerts_ = alerts.get();
    s->alerts_ = std::move(alerts);
  }
  s->browser_ = std::make_unique<SdlBrowser>();
  // The worker holds a reference to the engine's clock, so the engine must stay alive until it is
  // done.
  if (options.openAudioAhead)
    s->audioAhead_ = std::async(std::launch::async, [&clock = engine.time()] { return openAudioDevice(clock); });
  else
    s->audio_ = openAudioDevice(engine.time());
  s->install();
  return s;
}

std::unique_ptr<PlatformServices> installHeadlessServices(Engine& engine, const std::string& dataDir) {
  std::unique_ptr<PlatformServices> s(new PlatformServices(engine));
  s->dataFolder_ = std::make_unique<DataFolder>(dataDir);
  // The base class serves as it is, its rumble() doing nothing; the same goes for Browser below,
  // whose launch() just reports success.
  s->haptics_ = std::make_unique<Haptics>();
  auto alerts = std::make_unique<HeadlessAlertDialog>();
  s->headlessAlerts_ = alerts.get();
  s->alerts_ = std::move(alerts);
  s->browser_ = std::make_unique<Browser>();
  s->audio_ = std::make_unique<NullAudioDevice>(engine.time());
  s->install();
  return s;
}

}  // namespace engine::platform
