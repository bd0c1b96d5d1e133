#pragma once
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

struct Time;

// The sound card when there is one, else the null device (sounds accounted for, not heard).
std::unique_ptr<AudioDevice> openAudioDevice(const Time& clock);

}  // namespace engine
