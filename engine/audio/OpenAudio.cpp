/*
 * Tries OpenAL's default output first and falls back to the null device, the one user of the
 * clock, so the result is never null.
 */
#include "engine/audio/OpenAudio.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AudioDevice> openAudioDevice(const Time& clock) {
  if (auto device = OpenALDevice::open()) return device;
  log::info("audio: playing without sound (null device); ALSOFT_DRIVERS=null gives a silent OpenAL device");
  return std::make_unique<NullAudioDevice>(clock);
}

}  // namespace engine
