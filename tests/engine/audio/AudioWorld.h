#pragma once
// A test world with the null audio device installed and a few clips of known length.
#include <cmath>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDevice.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

// A silent-but-non-empty mono clip of the given length at 1000 Hz sample rate.
inline std::unique_ptr<engine::AudioClip> clipOfSeconds(const char* name, float seconds) {
  auto frames = static_cast<std::size_t>(std::lround(seconds * 1000));
  return std::make_unique<engine::AudioClip>(name, 1000, 1, std::vector<std::int16_t>(frames, 100));
}

class AudioWorld : public TestWorld {
 public:
  AudioWorld() : TestWorld(50), device(engine.time()) { engine.setService<engine::AudioDevice>(&device); }
  ~AudioWorld() { engine.setService<engine::AudioDevice>(nullptr); }

  engine::NullAudioDevice device;
};

}  // namespace testing_support
