#pragma once
// The interface's and the game's cues beside the crash sounds: button taps, the knock-back whoosh,
// the end-of-level jingles and the street ambience. One source per cue, made on the manager's first
// frame on a child object of its own; a looping cue starts there and plays for the scene's life,
// rising to its volume. Nothing is created per play. The sound switch mutes the audio device, so
// the cues need not ask it. A scene without a GameSounds plays no cues.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace StandardAssets {

class GameSounds : public engine::Component {
 public:
  enum class Cue : std::int32_t { tap = 0, whoosh = 1, win = 2, lose = 3, ambience = 4 };
  static constexpr int kCueCount = 5;

  struct CueSound {
    Cue cue = Cue::tap;
    engine::AudioClip* clip = nullptr;
    float volume = 1;         // the cue's level in the mix
    bool loop = false;        // starts on the first frame and repeats for the scene's life
    float fadeInSeconds = 0;  // a loop rises from silence to its volume over this much real time

    static void describe(engine::Fields<CueSound>& f) {
      f("cue", &CueSound::cue)("clip", &CueSound::clip)("volume", &CueSound::volume)("loop", &CueSound::loop)(
          "fadeInSeconds", &CueSound::fadeInSeconds);
    }
  };

  std::vector<CueSound> cues;

  static void describe(engine::Fields<GameSounds>& f) { f("cues", &GameSounds::cues); }

  // Plays the cue once over what its source still plays (a loop: starts it if it has stopped).
  static void Play(Cue cue);
  // The scene's manager, from its first frame on; null before and in scenes without one.
  static GameSounds* current() { return instance; }
  // The source of the cue's first entry (null when it has none or before the first frame).
  engine::AudioSource* sourceOf(Cue cue) const;

 protected:
  void onFirstFrame() override;
  void onFrame() override;
  void onDestroyed() override;

 private:
  void play(std::size_t entry);
  const CueSound* find(Cue cue, std::size_t& entry) const;

  static GameSounds* instance;
  std::vector<engine::AudioSource*> sources_;  // one per entry of cues
  bool warned_[kCueCount] = {};               // cues without a clip, reported once
};

inline std::span<const char* const> enumNames(GameSounds::Cue) {
  static const char* const names[] = {"tap", "whoosh", "win", "lose", "ambience"};
  return names;
}

}  // namespace StandardAssets
