/*
 * Plays rumble patterns on one device at a time, held as a controller or as a plain haptic device,
 * never both. Each play first makes sure SDL's support was started, then uses the device found by
 * the last search. A device that turns out to be gone is closed, which lets a later play search
 * again.
 */
#include "engine/platform/SdlHaptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::platform {

SdlHaptics::SdlHaptics() = default;

void SdlHaptics::start() {
  if (started_) return;
  // Set before the attempt, so a failed start is not retried on every play.
  started_ = true;
  subsystems_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) == 0;
  if (!subsystems_) log::info(std::string("haptics: no controller support: ") + SDL_GetError());
  findDevice();
}

SdlHaptics::~SdlHaptics() {
  // Devices are closed before the subsystems they belong to shut down.
  close();
  if (subsystems_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

void SdlHaptics::close() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (haptic_) SDL_HapticClose(haptic_);
  controller_ = nullptr;
  haptic_ = nullptr;
}

void SdlHaptics::findDevice() {
  if (!subsystems_) return;
  lastSearch_ = SDL_GetTicks64();
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (c && SDL_GameControllerHasRumble(c)) controller_ = c;
    else if (c) SDL_GameControllerClose(c);
  }
  for (int i = 0; i < SDL_NumHaptics() && !controller_ && !haptic_; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) haptic_ = h;
    else if (h) SDL_HapticClose(h);
  }
  if (hasDevice()) log::info("haptics: rumbling on " + std::string(controller_ ? SDL_GameControllerName(controller_) : SDL_HapticName(SDL_HapticIndex(haptic_))));
}

void SdlHaptics::rumble(const RumblePattern& pattern) {
  start();
  // Look again for a device now and then, not on every play.
  if (!hasDevice() && SDL_GetTicks64() - lastSearch_ > 2000) findDevice();
  const float strength = std::clamp(pattern.strength, 0.0f, 1.0f);
  // Negative durations become 0 and long ones are cut, so 5000 plays as 2000 ms.
  const auto ms = static_cast<Uint32>(std::clamp(pattern.milliseconds, 0, 2000));
  if (controller_) {
    if (SDL_GameControllerGetAttached(controller_) != SDL_TRUE) {
      close();  // unplugged
      return;
    }
    // Scales 0..1 to SDL's 16-bit range: 0.5 gives 32767, for both motors.
    auto level = static_cast<Uint16>(strength * 0xFFFF);
    SDL_GameControllerRumble(controller_, level, level, ms);
  } else if (haptic_) {
    if (SDL_HapticRumblePlay(haptic_, strength, ms) != 0) close();
  }
}

}  // namespace engine::platform
