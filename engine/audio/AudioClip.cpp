/*
 * Fills a clip's samples from one of three sources: a caller's vector, a WAV file or the
 * synthesizer. Samples from each are stored by setSamples, which also sets made_. For a data asset
 * ensureSamples does this once on demand, taking the result of makeSamplesAhead if that ran first,
 * while playLengthSeconds can answer for a synthesized clip without making samples.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace engine {
namespace {

// The counter is atomic, so clips made on different threads still get distinct ids.
std::uint64_t nextClipId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

AudioClip::AudioClip() : id_(nextClipId()) {}

AudioClip::AudioClip(std::string clipName, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name(std::move(clipName)), id_(nextClipId()) {
  setSamples(sampleRate, channels, std::move(samples));
}

void AudioClip::setSamples(int sampleRate, int channels, std::vector<std::int16_t> samples) {
  sampleRate_ = sampleRate > 0 ? sampleRate : kSynthSampleRate;
  channels_ = channels == 2 ? 2 : 1;
  samples_ = std::move(samples);
  // A stereo clip must hold whole frames: 5 samples are cut to 4.
  samples_.resize(samples_.size() - samples_.size() % channels_);
  made_ = true;
}

std::unique_ptr<AudioClip> AudioClip::fromWavFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!readFile(path, bytes)) {
    log::error("audio: cannot read " + path);
    return nullptr;
  }
  WavData wav;
  std::string error;
  if (!decodeWav(bytes, wav, error)) {
    log::error("audio: " + path + ": " + error);
    return nullptr;
  }
  // "Sounds/crash.wav" gives the name "crash". Without a slash, npos + 1 wraps to 0 and the whole
  // path is kept.
  std::string stem = path.substr(path.find_last_of('/') + 1);
  stem = stem.substr(0, stem.rfind('.'));
  auto clip = std::make_unique<AudioClip>(stem, wav.sampleRate, wav.channels, std::move(wav.samples));
  clip->file = path;
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::synthesized(std::string clipName, std::span<const ClipSynth> layers) {
  auto clip = std::make_unique<AudioClip>(std::move(clipName), kSynthSampleRate, 1, synthesize(layers));
  clip->synth.assign(layers.begin(), layers.end());
  return clip;
}

bool AudioClip::ensureSamples() {
  // After a failed attempt samples_ stays empty, so later calls return false here without another
  // try.
  if (made_) return !samples_.empty();
  made_ = true;  // one attempt, one error
  // Gives an unnamed clip its name now, so the errors below can show one.
  playName();
  if (file.empty()) {
    setSamples(kSynthSampleRate, 1, ahead_.valid() ? takeAhead() : synthesize(synth, loopCrossfadeSeconds));
    return !samples_.empty();
  }
  if (!isSafeRelativePath(file)) {
    log::error("audio: clip " + name + ": file \"" + file + "\" must be a path below the resource folder");
    return false;
  }
  auto loaded = fromWavFile(Resources::global().root() + "/" + file);
  if (!loaded) return false;
  setSamples(loaded->sampleRate_, loaded->channels_, std::move(loaded->samples_));
  return !samples_.empty();
}

void AudioClip::makeSamplesAhead() {
  if (made_ || ahead_.valid() || !file.empty()) return;
  // The worker gets copies of the layers and the crossfade, so it does not read the clip's fields
  // while they may change.
  ahead_ = std::async(std::launch::async, [layers = synth, crossfade = loopCrossfadeSeconds] {
    return synthesize(layers, crossfade);
  });
}

bool AudioClip::samplesReady() const {
  return made_ || (ahead_.valid() && ahead_.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
}

std::vector<std::int16_t> AudioClip::takeAhead() {
  try {
    // get rethrows whatever synthesize threw on the worker; the empty result leaves the clip
    // silent.
    return ahead_.get();
  } catch (const std::exception& e) {
    log::error("audio: clip " + name + ": its samples could not be made: " + e.what());
    return {};
  }
}

float AudioClip::playLengthSeconds() {
  if (made_ || !file.empty()) {
    ensureSamples();
    return lengthSeconds();
  }
  // Counted once: a later change to synth or the crossfade does not alter the length given here.
  if (synthLengthSeconds_ < 0)
    synthLengthSeconds_ = static_cast<float>(synthesizedSampleCount(synth, loopCrossfadeSeconds)) / kSynthSampleRate;
  return synthLengthSeconds_;
}

const std::string& AudioClip::playName() {
  if (name.empty()) name = file.empty() ? "synth" : file.substr(file.find_last_of('/') + 1);
  return name;
}

}  // namespace engine
