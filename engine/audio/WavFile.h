#pragma once
// Reading RIFF WAVE data: integer PCM of 8, 16, 24 or 32 bits or 32-bit float, mono or stereo,
// converted to 16-bit samples.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // interleaved
};

// False, with `error` saying what is wrong, when the bytes are not a WAV file this reader takes.
bool decodeWav(std::span<const std::uint8_t> bytes, WavData& out, std::string& error);

}  // namespace engine
