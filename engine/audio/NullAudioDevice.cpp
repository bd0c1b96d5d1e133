/*
 * Simulates playback by arithmetic on a clock, with no per-frame update. A voice id is an index
 * into voices_, and find() turns away ids that are out of range or destroyed, so calls on them do
 * nothing. Starting a voice records the time and clip length; whether it still plays is worked out
 * from these when asked.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// The clock is held by reference and must outlive the device.
NullAudioDevice::NullAudioDevice(const Time& clock, int maxVoices) : clock_(clock), maxVoices_(maxVoices) {}

VoiceId NullAudioDevice::createVoice() {
  // Freed slots are reused before the list grows, so ids in use keep their index and maxVoices_
  // limits the voices alive at once.
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].live) {
      voices_[i] = Voice{};
      voices_[i].live = true;
      return static_cast<VoiceId>(i);
    }
  if (static_cast<int>(voices_.size()) >= maxVoices_) {
    log::warning("audio: all " + std::to_string(maxVoices_) + " voices are in use");
    return kNoVoice;
  }
  voices_.push_back(Voice{});
  voices_.back().live = true;
  return static_cast<VoiceId>(voices_.size() - 1);
}

void NullAudioDevice::destroyVoice(VoiceId voice) {
  if (Voice* v = find(voice)) *v = Voice{};
}

const NullAudioDevice::Voice* NullAudioDevice::find(VoiceId voice) const {
  if (voice < 0 || voice >= static_cast<VoiceId>(voices_.size()) || !voices_[voice].live) return nullptr;
  return &voices_[voice];
}

NullAudioDevice::Voice* NullAudioDevice::find(VoiceId voice) {
  return const_cast<Voice*>(static_cast<const NullAudioDevice*>(this)->find(voice));
}

double NullAudioDevice::clipPosition(const Voice& v) const {
  return v.playedSeconds + (clock_.realTime - v.start) * v.pitch;
}

void NullAudioDevice::startVoice(VoiceId voice, AudioClip& clip, float volume, float pitch, bool loop) {
  Voice* v = find(voice);
  if (!v) return;
  v->playing = true;
  v->loop = loop;
  v->start = clock_.realTime;
  v->lengthSeconds = clip.playLengthSeconds();
  v->playedSeconds = 0;
  v->volume = volume;
  v->pitch = pitch;
}

void NullAudioDevice::stop(VoiceId voice) {
  if (Voice* v = find(voice)) v->playing = false;
}

bool NullAudioDevice::isPlaying(VoiceId voice) const {
  const Voice* v = find(voice);
  if (!v || !v->playing) return false;
  // A finished voice keeps its playing flag; the clip position decides, and a loop ends only by
  // stop(), a new play or destruction.
  return v->loop || clipPosition(*v) < v->lengthSeconds;
}

void NullAudioDevice::setVoiceLevels(VoiceId voice, float volume, float pitch) {
  Voice* v = find(voice);
  if (!v) return;
  // The clip time played so far stays; only what follows runs at the new pitch.
  v->playedSeconds = clipPosition(*v);
  v->start = clock_.realTime;
  v->volume = safeVolume(volume);
  v->pitch = safePitch(pitch);
}

void NullAudioDevice::prepare(AudioClip& clip) { clip.playLengthSeconds(); }

int NullAudioDevice::liveVoiceCount() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.live;
  return n;
}

int NullAudioDevice::playingVoiceCount() const {
  int n = 0;
  for (std::size_t i = 0; i < voices_.size(); ++i) n += isPlaying(static_cast<VoiceId>(i));
  return n;
}

float NullAudioDevice::voiceVolume(VoiceId voice) const {
  const Voice* v = find(voice);
  return v ? v->volume : 0.0f;
}

float NullAudioDevice::voicePitch(VoiceId voice) const {
  const Voice* v = find(voice);
  return v ? v->pitch : 1.0f;
}

}  // namespace engine
