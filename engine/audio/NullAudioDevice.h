#pragma once
// The device where there is no sound card (headless runs, CI): nothing is heard, but voices play
// for their clip's length on the given clock, so sources behave as with a real device.
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

struct Time;

class NullAudioDevice final : public AudioDevice {
 public:
  // Voices run on the clock's real time (sound is not slowed by the game's time scale).
  explicit NullAudioDevice(const Time& clock, int maxVoices = 256);

  const char* backendName() const override { return "null"; }
  VoiceId createVoice() override;
  void destroyVoice(VoiceId voice) override;
  void stop(VoiceId voice) override;
  bool isPlaying(VoiceId voice) const override;
  void setVoiceLevels(VoiceId voice, float volume, float pitch) override;
  void prepare(AudioClip& clip) override;
  bool soundsAloud() const override { return false; }

  int liveVoiceCount() const;
  int playingVoiceCount() const;
  // Gain and pitch of what the voice plays now (tests).
  float voiceVolume(VoiceId voice) const;
  float voicePitch(VoiceId voice) const;

 protected:
  void startVoice(VoiceId voice, AudioClip& clip, float volume, float pitch, bool loop) override;
  void applyMute(bool) override {}

 private:
  struct Voice {
    bool live = false;
    bool playing = false;
    bool loop = false;
    double start = 0;       // real time the play began
    double lengthSeconds = 0;  // of the clip at pitch 1
    double playedSeconds = 0;  // clip time played before the last pitch change
    float volume = 0;
    float pitch = 1;
  };
  const Voice* find(VoiceId voice) const;
  Voice* find(VoiceId voice);
  double clipPosition(const Voice& v) const;  // clip seconds played so far

  const Time& clock_;
  int maxVoices_;
  std::vector<Voice> voices_;
};

}  // namespace engine
