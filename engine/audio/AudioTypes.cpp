/*
 * Makes the audio component and clip types known to the type registry by name.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerAudioTypes() {
  registerType<AudioSource>("AudioSource");
  registerType<AudioClip>("AudioClip");
}

}  // namespace engine
