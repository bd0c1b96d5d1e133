/*
 * Spreads one source's plays over a few device voices: voice 0 carries the source's own clip and
 * the others its one-shots. Both ways of playing pass through canPlay(), which acquires the voices
 * on demand if waking did not. The stored device pointer is used only after isLive() confirms it
 * with its serial, because the device may go first. Later changes of volume or pitch reach
 * sounding voices through applyLevels(), at the next one-shot or late frame.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

AudioSource::~AudioSource() { releaseVoices(); }

void AudioSource::onWake() {
  ensureVoices();
  if (playOnWake && clip) play();
}

bool AudioSource::ensureVoices() {
  // Voices already held are kept while their device lives, so changing `voices` has no effect
  // until they are released.
  if (device_ && AudioDevice::isLive(device_, deviceSerial_)) return voiceCount_ > 0;
  voiceCount_ = 0;
  device_ = engine().service<AudioDevice>();
  if (!device_) return false;
  deviceSerial_ = device_->serial();
  // The lower bound leaves a voice for one-shots beside voice 0: a setting of 1 asks for 2, and 40
  // asks for 16.
  int wanted = std::clamp(voices, 2, kMaxVoices);
  for (int i = 0; i < wanted; ++i) {
    VoiceId v = device_->createVoice();
    if (v == kNoVoice) break;
    voiceIds_[voiceCount_++] = v;
  }
  if (clip) device_->prepare(*clip);
  return voiceCount_ > 0;
}

void AudioSource::releaseVoices() {
  if (device_ && AudioDevice::isLive(device_, deviceSerial_))
    for (int i = 0; i < voiceCount_; ++i) device_->destroyVoice(voiceIds_[i]);
  // Clearing the pointer makes a second release harmless; both onDestroyed() and the destructor
  // come here.
  device_ = nullptr;
  voiceCount_ = 0;
}

bool AudioSource::canPlay(const char* what) {
  if (isActiveAndEnabled() && ensureVoices()) return true;
  // One warning per source, so a sound triggered every frame does not flood the log.
  if (!warned_) {
    warned_ = true;
    log::warning(std::string("AudioSource: ") + what + " ignored: " +
                     (!isActiveAndEnabled() ? "the source is not active" : "there is no audio device"),
                 &object());
  }
  return false;
}

void AudioSource::play() {
  if (!clip) {
    log::warning("AudioSource: play() without a clip", &object());
    return;
  }
  if (!canPlay("play()")) return;
  scales_[0] = 1;
  startedAt_[0] = ++plays_;
  device_->play(voiceIds_[0], *clip, volume, pitch, loop);
  appliedVolume_ = volume;
  appliedPitch_ = pitch;
}

void AudioSource::playOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot) {
    log::warning("AudioSource: playOneShot() without a clip", &object());
    return;
  }
  if (!canPlay("playOneShot()")) return;
  // Voice 0 belongs to play(); one-shots take a free voice, else the one that started first.
  int chosen = 1;
  // Start stamps are play numbers, not times: with voices 1 to 3 busy and stamped 5, 3, 4, voice 2
  // is replaced.
  for (int i = 1; i < voiceCount_; ++i) {
    if (!device_->isPlaying(voiceIds_[i])) {
      chosen = i;
      break;
    }
    if (startedAt_[i] < startedAt_[chosen]) chosen = i;
  }
  if (chosen >= voiceCount_) chosen = 0;  // a device that gave a single voice
  scales_[chosen] = volumeScale;
  startedAt_[chosen] = ++plays_;
  applyLevels();  // a new pitch or volume reaches what still plays, as it does on the device
  device_->play(voiceIds_[chosen], *oneShot, volume * volumeScale, pitch);
}

void AudioSource::applyLevels() {
  if (volume == appliedVolume_ && pitch == appliedPitch_) return;
  appliedVolume_ = volume;
  appliedPitch_ = pitch;
  for (int i = 0; i < voiceCount_; ++i)
    if (device_->isPlaying(voiceIds_[i])) device_->setVoiceLevels(voiceIds_[i], volume * scales_[i], pitch);
}

void AudioSource::onLateFrame() {
  if (device_ && AudioDevice::isLive(device_, deviceSerial_)) applyLevels();
}

void AudioSource::stop() {
  if (!device_ || !AudioDevice::isLive(device_, deviceSerial_)) return;
  for (int i = 0; i < voiceCount_; ++i) device_->stop(voiceIds_[i]);
}

bool AudioSource::isPlaying() const { return playingCount() > 0; }

int AudioSource::playingCount() const {
  if (!device_ || !AudioDevice::isLive(device_, deviceSerial_)) return 0;
  int n = 0;
  for (int i = 0; i < voiceCount_; ++i) n += device_->isPlaying(voiceIds_[i]);
  return n;
}

void AudioSource::onDisabled() { stop(); }

void AudioSource::onDestroyed() { releaseVoices(); }

}  // namespace engine
