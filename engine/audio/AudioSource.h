#pragma once
// Plays clips for a scene object: play() starts the source's own clip (restarting it), and
// playOneShot() plays any clip once, mixed over what the source still plays. A source keeps a few
// voices from its wake on; a one-shot takes a free one, or the oldest when all are busy.
#include <array>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
 public:
  static constexpr int kMaxVoices = 16;

  AudioClip* clip = nullptr;  // what play() plays
  float volume = 1;           // 0..1, scales every play of this source
  float pitch = 1;            // 1 = as recorded; applies to what plays now, too
  bool loop = false;          // play() repeats the clip until stop()
  bool playOnWake = false;
  int voices = 4;             // one for play(), the rest for overlapping one-shots

  static void describe(Fields<AudioSource>& f) {
    f("clip", &AudioSource::clip)("volume", &AudioSource::volume)("pitch", &AudioSource::pitch)(
        "loop", &AudioSource::loop)("playOnWake", &AudioSource::playOnWake)("voices", &AudioSource::voices);
  }

  ~AudioSource() override;

  void play();
  void playOneShot(AudioClip* oneShot, float volumeScale = 1);
  void stop();
  // True while any of the source's voices sounds.
  bool isPlaying() const;
  // Voices sounding now (overlapping one-shots count one each).
  int playingCount() const;

 protected:
  void onWake() override;
  void onLateFrame() override;
  void onDisabled() override;
  void onDestroyed() override;

 private:
  bool ensureVoices();
  void releaseVoices();
  bool canPlay(const char* what);
  void applyLevels();

  AudioDevice* device_ = nullptr;
  std::uint64_t deviceSerial_ = 0;
  std::array<VoiceId, kMaxVoices> voiceIds_{};
  std::array<float, kMaxVoices> scales_{};  // each voice's volume scale
  std::array<long, kMaxVoices> startedAt_{};
  int voiceCount_ = 0;
  long plays_ = 0;
  float appliedVolume_ = 1, appliedPitch_ = 1;
  bool warned_ = false;
};

}  // namespace engine
