#pragma once
// Sound through OpenAL Soft: one AL source per voice, one AL buffer per clip (uploaded on first use).
// The loopback form mixes into memory on request instead of to a sound card (tests, recordings).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class OpenALDevice final : public AudioDevice {
 public:
  // The system's default output; null, with the reason logged, when there is none.
  static std::unique_ptr<OpenALDevice> open();
  // A device that mixes stereo 16-bit frames at the rate into memory through render();
  // null when the library lacks the loopback extension.
  static std::unique_ptr<OpenALDevice> openLoopback(int sampleRate);
  ~OpenALDevice() override;

  const char* backendName() const override { return loopback_ ? "openal-loopback" : "openal"; }
  VoiceId createVoice() override;
  void destroyVoice(VoiceId voice) override;
  void stop(VoiceId voice) override;
  bool isPlaying(VoiceId voice) const override;
  void setVoiceLevels(VoiceId voice, float volume, float pitch) override;
  void prepare(AudioClip& clip) override;

  // Loopback only: mixes `frames` stereo frames (2 × frames samples) into `out`.
  void render(std::int16_t* out, int frames);

 protected:
  void startVoice(VoiceId voice, AudioClip& clip, float volume, float pitch, bool loop) override;
  void applyMute(bool muted) override;

 private:
  OpenALDevice(void* device, void* context, bool loopback);
  void makeCurrent() const;
  unsigned source(VoiceId voice) const;  // 0 for no live voice
  unsigned bufferFor(AudioClip& clip);

  void* device_;
  void* context_;
  bool loopback_;
  std::vector<unsigned> sources_;  // by voice; 0 = free slot
  std::unordered_map<std::uint64_t, unsigned> buffers_;  // by clip id
};

}  // namespace engine
