#pragma once

namespace engine {
// Registers AudioSource and the AudioClip asset for data files and templates.
void registerAudioTypes();
}  // namespace engine
