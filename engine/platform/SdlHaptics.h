#pragma once
// Haptics through SDL: the first game controller that rumbles, else the first haptic device.
// Devices plugged in later are found on a later play.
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

 protected:
  void rumble(const RumblePattern& pattern) override;

 private:
  void findDevice();
  void close();

  bool subsystems_ = false;
  _SDL_GameController* controller_ = nullptr;
  _SDL_Haptic* haptic_ = nullptr;
  std::uint64_t lastSearch_ = 0;
};

}  // namespace engine::platform
