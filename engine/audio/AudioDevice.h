#pragma once
// The sound device as the game sees it (a service: engine.service<AudioDevice>()). A voice plays one
// clip at a time; an audio source owns a few voices so that its one-shots overlap.
//
// Every play is accounted for, whatever the backend: counts by clip, the last plays, and a "voice_play"
// trace event {"clip", "volume", "pitch"}, so headless runs and tests can check what sounded.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

using VoiceId = int;
inline constexpr VoiceId kNoVoice = -1;

struct SoundPlay {
  std::string clip;
  float volume = 0;  // the gain asked for (source volume × volume scale)
  float pitch = 1;
};

// What was asked to play, without growing in a long run: totals, counts by clip name, the last plays.
class PlayLog {
 public:
  static constexpr std::size_t kRecent = 64;

  void add(std::string_view clip, float volume, float pitch);
  long total() const { return total_; }
  int count(std::string_view clip) const;
  // The last plays, oldest first (at most kRecent).
  std::vector<SoundPlay> recent() const;
  void clear();

 private:
  long total_ = 0;
  std::map<std::string, int, std::less<>> counts_;
  std::array<SoundPlay, kRecent> ring_;
  std::size_t next_ = 0;
};

class AudioDevice {
 public:
  AudioDevice();
  virtual ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // "openal", "openal-loopback", "null".
  virtual const char* backendName() const = 0;

  // A voice, or kNoVoice (logged) when the device has none left.
  virtual VoiceId createVoice() = 0;
  virtual void destroyVoice(VoiceId voice) = 0;

  // Starts the clip on the voice from its beginning, replacing what the voice played. A clip
  // without samples plays nothing but is still accounted for.
  void play(VoiceId voice, AudioClip& clip, float volume, float pitch, bool loop = false);
  virtual void stop(VoiceId voice) = 0;
  virtual bool isPlaying(VoiceId voice) const = 0;
  // Changes the gain and pitch of what the voice plays now.
  virtual void setVoiceLevels(VoiceId voice, float volume, float pitch) = 0;
  // Uploads a clip's samples ahead of its first play (the first play does it otherwise).
  virtual void prepare(AudioClip& clip) = 0;
  // False for a device that only keeps time: it plays clips by their length and never needs samples.
  virtual bool soundsAloud() const { return true; }

  // The settings' sound switch: silences every voice; plays are still accounted for.
  void setMuted(bool muted);
  bool muted() const { return muted_; }

  const PlayLog& plays() const { return plays_; }
  PlayLog& plays() { return plays_; }

  // Whether the device is still there: sources that outlive it (teardown order) then leave it alone.
  static bool isLive(const AudioDevice* device, std::uint64_t serial);
  std::uint64_t serial() const { return serial_; }

  // Pitch is kept in a range every backend plays; gain is never negative.
  static float safePitch(float pitch);
  static float safeVolume(float volume);

 protected:
  virtual void startVoice(VoiceId voice, AudioClip& clip, float volume, float pitch, bool loop) = 0;
  virtual void applyMute(bool muted) = 0;

 private:
  PlayLog plays_;
  bool muted_ = false;
  std::uint64_t serial_;
};

}  // namespace engine
