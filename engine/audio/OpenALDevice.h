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
  // How a loopback device hands out its mix: 16-bit, held to full scale as a sound card's output
  // is, or float with nothing held, so a measure sees how far a loud mix goes past full scale.
  enum class LoopbackSamples { Int16, Float };
  // A device that mixes stereo frames at the rate into memory through render(); null when the
  // library lacks the loopback extension.
  static std::unique_ptr<OpenALDevice> openLoopback(int sampleRate, LoopbackSamples samples = LoopbackSamples::Int16);
  ~OpenALDevice() override;

  const char* backendName() const override { return loopback_ ? "openal-loopback" : "openal"; }
  VoiceId createVoice() override;
  void destroyVoice(VoiceId voice) override;
  void stop(VoiceId voice) override;
  bool isPlaying(VoiceId voice) const override;
  void setVoiceLevels(VoiceId voice, float volume, float pitch) override;
  void prepare(AudioClip& clip) override;

  // Loopback only: mixes `frames` stereo frames (2 × frames samples) into `out`, in the device's
  // own sample type (the other form writes silence).
  void render(std::int16_t* out, int frames);
  void render(float* out, int frames);

 protected:
  void startVoice(VoiceId voice, AudioClip& clip, float volume, float pitch, bool loop) override;
  void applyMute(bool muted) override;

 private:
  OpenALDevice(void* device, void* context, bool loopback, bool floatSamples = false);
  void makeCurrent() const;
  unsigned source(VoiceId voice) const;  // 0 for no live voice
  unsigned bufferFor(AudioClip& clip);

  void* device_;
  void* context_;
  bool loopback_;
  bool floatSamples_;
  std::vector<unsigned> sources_;  // by voice; 0 = free slot
  std::unordered_map<std::uint64_t, unsigned> buffers_;  // by clip id
};

}  // namespace engine
