#pragma once
// Haptics through SDL: the first game controller that rumbles, else the first haptic device.
// Devices plugged in later are found on a later play. SDL's controller support starts on start(),
// or at the first play before it: its device scan need not hold up the first frame.
#include <cstdint>

#include "engine/platform/Haptics.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace engine::platform {

class SdlHaptics final : public Haptics {
 public:
  SdlHaptics();
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  bool hasDevice() const override { return controller_ || haptic_; }
  // Starts SDL's controller and haptic support and looks for a device, once.
  void start();

 protected:
  void rumble(const RumblePattern& pattern) override;

 private:
  void findDevice();
  void close();

  bool started_ = false;
  bool subsystems_ = false;
  _SDL_GameController* controller_ = nullptr;
  _SDL_Haptic* haptic_ = nullptr;
  std::uint64_t lastSearch_ = 0;
};

}  // namespace engine::platform
