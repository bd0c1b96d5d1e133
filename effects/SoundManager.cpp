/*
 * Turns a request for a kind of sound into a one-shot on that kind's own audio source. PlaySound
 * checks the manager, slot, gate and clips, then calls _PlaySound at once or through the
 * SoundDelay sequence. _PlaySound picks a random clip and shuts the gate, and SetTime reopens it.
 * The vectors t, canPlay and audioSource run in parallel, so CreateAudioScource must size them
 * together before anything is played.
 */
#include "effects/SoundManager.h"

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"

namespace effects {
namespace {

std::size_t indexOf(SoundManager::SoundType sound) { return static_cast<std::size_t>(sound); }

const char* nameOf(SoundManager::SoundType sound) {
  const auto names = enumNames(sound);
  return indexOf(sound) < names.size() ? names[indexOf(sound)] : "?";
}

}  // namespace

SoundManager* SoundManager::scr = nullptr;
std::array<bool, SoundManager::kSoundTypeCount> SoundManager::warned_{};

void SoundManager::onFirstFrame() {
  scr = this;
  // warned_ is static and outlives a manager, so it is cleared to let each new one report its own
  // gaps.
  warned_ = {};
  CreateAudioScource();
}

void SoundManager::onDestroyed() {
  if (scr == this) scr = nullptr;
}

void SoundManager::CreateAudioScource() {
  soundCounts = static_cast<std::int32_t>(sounds.size());
  // Gates start shut with timers at 0, so nothing sounds until kGateSeconds have been counted.
  t.assign(sounds.size(), 0.0f);
  canPlay.assign(sounds.size(), false);
  audioSource.assign(sounds.size(), nullptr);
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    engine::SceneObject& holder = engine().createObject("Audio Source " + std::to_string(i), &transform());
    // Earlier plays are never cut off: a pile-up of long explosions needs many voices at once.
    auto source = std::make_unique<engine::AudioSource>();
    source->voices = engine::AudioSource::kMaxVoices;
    // Taken before the move below, which empties the unique_ptr; the holder object owns the source
    // from then on and audioSource only refers to it.
    audioSource[i] = source.get();
    holder.addComponent(std::move(source));
  }
  // Made ready for the device now (read or synthesized where it is heard) rather than at the first
  // crash, which would stall on it; a device that only keeps time needs no samples.
  if (auto* device = engine().service<engine::AudioDevice>())
    for (Sounds& entry : sounds)
      for (engine::AudioClip* clip : entry.audioClip)
        if (clip) device->prepare(*clip);
}

void SoundManager::onFrame() { SetTime(); }

void SoundManager::SetTime() {
  const float dt = engine().time().deltaTime;
  for (std::size_t i = 0; i < canPlay.size(); ++i) {
    // Only shut gates are timed. At 60 frames a second a gate opens on the fifth frame: 4 / 60 =
    // 0.067 s is too short, 5 / 60 = 0.083 s is enough.
    if (canPlay[i]) continue;
    t[i] += dt;
    if (t[i] >= kGateSeconds) {
      canPlay[i] = true;
      t[i] = 0;
    }
  }
}

bool SoundManager::gateOpen(SoundType sound) const { return indexOf(sound) < canPlay.size() && canPlay[indexOf(sound)]; }

void SoundManager::warnOnce(SoundType sound, const char* why) {
  if (indexOf(sound) < warned_.size()) {
    if (warned_[indexOf(sound)]) return;
    warned_[indexOf(sound)] = true;
  }
  engine::log::warning(std::string("SoundManager: ") + nameOf(sound) + " not played: " + why);
}

const std::vector<engine::AudioClip*>* SoundManager::GetClip(SoundType type) const {
  for (const Sounds& entry : sounds)
    if (entry.sound == type) return &entry.audioClip;
  return nullptr;
}

void SoundManager::PlaySound(SoundType sound, float volume, float pitch, float delay) {
  // The sources, timers and gates exist from the manager's first frame, one slot per entry, and
  // are indexed by the kind itself.
  if (!scr) return warnOnce(sound, "the sound manager has not started");
  if (indexOf(sound) >= scr->canPlay.size()) return warnOnce(sound, "there is no slot for this kind");
  // A shut gate is normal during a pile-up, so it drops the request without a log line.
  if (!scr->canPlay[indexOf(sound)]) return;
  const std::vector<engine::AudioClip*>* clips = scr->GetClip(sound);
  if (!clips || clips->empty()) return warnOnce(sound, "no clips for this kind");
  // The gate shuts when _PlaySound runs, so a delayed sound leaves it open until the delay has
  // passed.
  if (delay != 0) {
    scr->startSequence(scr->SoundDelay(sound, volume, delay, pitch));
    return;
  }
  scr->_PlaySound(sound, volume, pitch);
}

engine::Sequence SoundManager::SoundDelay(SoundType sound, float volume, float delay, float pitch) {
  co_await engine::seconds(delay);
  _PlaySound(sound, volume, pitch);
}

void SoundManager::_PlaySound(SoundType sound, float volume, float pitch) {
  const std::vector<engine::AudioClip*>* clips = GetClip(sound);
  if (!clips || clips->empty()) return;
  engine::AudioSource* source = audioSource[indexOf(sound)];
  source->pitch = pitch;
  engine::AudioClip* clip = (*clips)[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(clips->size())))];
  if (clip) source->playOneShot(clip, volume);
  // Shut even when the chosen clip is null and nothing was heard.
  canPlay[indexOf(sound)] = false;
  engine::trace("sound", [&] {
    return engine::TraceFields{{"type", nameOf(sound)}, {"clip", clip ? clip->name : std::string()}};
  });
}

}  // namespace effects
