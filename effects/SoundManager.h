#pragma once
// Plays the game's sound effects by kind. Each kind has a gate that closes for 0.08 s of game time
// after it sounds, so a pile-up of crashes in one moment is heard once. The audio sources are made
// on the manager's first frame, one per kind; requests before then, for a kind without an entry or
// without clips, are ignored (said once per kind in the log).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace effects {

class SoundManager : public engine::Component {
 public:
  enum class SoundType : std::int32_t { carCrash = 0, gasExplosion = 1 };
  static constexpr int kSoundTypeCount = 2;
  static constexpr float kGateSeconds = 0.08f;

  struct Sounds {
    std::string soundName;  // display label only
    SoundType sound = SoundType::carCrash;
    std::vector<engine::AudioClip*> audioClip;  // the variants; one is picked per play

    static void describe(engine::Fields<Sounds>& f) {
      f("soundName", &Sounds::soundName)("sound", &Sounds::sound)("audioClip", &Sounds::audioClip);
    }
  };

  std::vector<Sounds> sounds;

  // Plays one variant of the sound now, or after `delay` seconds of game time, unless its gate is shut.
  static void PlaySound(SoundType sound, float volume = 1, float pitch = 1, float delay = 0);

  static void describe(engine::Fields<SoundManager>& f) { f("sounds", &SoundManager::sounds); }

  // The manager in play (published on its first frame), for tests and tools.
  static SoundManager* current() { return scr; }
  bool gateOpen(SoundType sound) const;

 protected:
  void onDestroyed() override;

 private:
  void onFirstFrame() override;
  void onFrame() override;

  void CreateAudioScource();
  void SetTime();
  void _PlaySound(SoundType sound, float volume, float pitch);
  engine::Sequence SoundDelay(SoundType sound, float volume, float delay, float pitch);
  const std::vector<engine::AudioClip*>* GetClip(SoundType type) const;
  static void warnOnce(SoundType sound, const char* why);

  static SoundManager* scr;
  std::int32_t soundCounts = 0;
  std::vector<engine::AudioSource*> audioSource;
  std::vector<float> t;
  std::vector<bool> canPlay;
  static std::array<bool, kSoundTypeCount> warned_;
};

inline std::span<const char* const> enumNames(SoundManager::SoundType) {
  static const char* const names[] = {"carCrash", "gasExplosion"};
  return names;
}

}  // namespace effects
