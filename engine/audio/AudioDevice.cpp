/*
 * Holds the parts of playback shared by devices: play clamps the request, logs it and hands it to
 * startVoice, or to stop if the clip is silent. PlayLog keeps totals, counts per clip and a ring
 * of the latest plays. A table of live devices lets isLive check a kept pointer.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {

void PlayLog::add(std::string_view clip, float volume, float pitch) {
  ++total_;
  if (auto it = counts_.find(clip); it != counts_.end()) ++it->second;
  else counts_.emplace(std::string(clip), 1);
  SoundPlay& slot = ring_[next_ % kRecent];
  slot.clip.assign(clip);  // reuses the slot's buffer once it is large enough
  slot.volume = volume;
  slot.pitch = pitch;
  ++next_;
}

int PlayLog::count(std::string_view clip) const {
  auto it = counts_.find(clip);
  return it == counts_.end() ? 0 : it->second;
}

std::vector<SoundPlay> PlayLog::recent() const {
  std::vector<SoundPlay> out;
  std::size_t n = std::min(next_, kRecent);
  // next_ is not wrapped, so this runs oldest to newest. If kRecent were 4 and next_ 6, i goes 2
  // to 5 and reads slots 2, 3, 0, 1.
  for (std::size_t i = next_ - n; i < next_; ++i) out.push_back(ring_[i % kRecent]);
  return out;
}

void PlayLog::clear() {
  total_ = 0;
  counts_.clear();
  next_ = 0;
}

namespace {
std::vector<const AudioDevice*>& liveDevices() {
  static std::vector<const AudioDevice*> live;
  return live;
}
std::uint64_t g_nextSerial = 1;
}  // namespace

AudioDevice::AudioDevice() : serial_(g_nextSerial++) { liveDevices().push_back(this); }

AudioDevice::~AudioDevice() { std::erase(liveDevices(), this); }

bool AudioDevice::isLive(const AudioDevice* device, std::uint64_t serial) {
  if (!device) return false;
  const auto& live = liveDevices();
  // The pointer is read only after it is found in the table, as it may dangle; the serial tells a
  // new device at the same address from the old one.
  return std::find(live.begin(), live.end(), device) != live.end() && device->serial_ == serial;
}

float AudioDevice::safePitch(float pitch) { return std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 8.0f) : 1.0f; }

float AudioDevice::safeVolume(float volume) { return std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f; }

void AudioDevice::play(VoiceId voice, AudioClip& clip, float volume, float pitch, bool loop) {
  volume = safeVolume(volume);
  pitch = safePitch(pitch);
  // Only a device heard aloud needs the samples; for others the length is enough to tell a silent
  // clip.
  const bool silent = soundsAloud() ? !clip.ensureSamples() : clip.playLengthSeconds() <= 0;
  plays_.add(clip.playName(), volume, pitch);
  Engine* engine = Engine::current();
  if (engine && engine->trace().enabled()) {
    // Rounded so the trace reads the same on every machine.
    auto round3 = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
    engine->trace().emit("voice_play", {{"clip", clip.name}, {"volume", round3(volume)}, {"pitch", round3(pitch)}});
  }
  if (voice == kNoVoice) return;
  // Ends what the voice was playing before, as startVoice is skipped.
  if (silent) stop(voice);
  else startVoice(voice, clip, volume, pitch, loop);
}

void AudioDevice::setMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  applyMute(muted);
}

}  // namespace engine
