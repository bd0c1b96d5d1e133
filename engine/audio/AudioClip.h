#pragma once
// A sound: 16-bit samples at a sample rate, mono or stereo. Built in code, read from a WAV file, or
// kept as a data asset ({"type": "AudioClip", "file": "Sounds/crash.wav"} or a "synth" list of
// generated layers) whose samples are made on first use.
#include <cstdint>
#include <future>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

namespace engine {

class AudioClip : public Asset {
 public:
  // Editor-set (data assets): a WAV file under the resource root, or, without a file, synthesized layers.
  std::string name;
  std::string file;
  std::vector<ClipSynth> synth;
  float loopCrossfadeSeconds = 0;  // synthesized clips made to loop: see synthesize(); 0 = a one-shot

  static void describe(Fields<AudioClip>& f) {
    f("name", &AudioClip::name)("file", &AudioClip::file)("synth", &AudioClip::synth)(
        "loopCrossfadeSeconds", &AudioClip::loopCrossfadeSeconds);
  }

  AudioClip();
  AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

  // A clip from a WAV file; null, with the reason logged, when the file is missing or not a PCM WAV.
  static std::unique_ptr<AudioClip> fromWavFile(const std::string& path);
  // A clip of the mixed layers.
  static std::unique_ptr<AudioClip> synthesized(std::string name, std::span<const ClipSynth> layers);

  // Makes the samples of a data asset (reads the file or synthesizes) if that has not happened yet.
  // False, logged once, when they cannot be made; the clip is then silent.
  bool ensureSamples();
  // Starts making a synthesized data asset's samples on a worker thread (the same samples
  // ensureSamples would make); its first use takes them, waiting if they are not done. Nothing for
  // a clip that reads a file or whose samples are made or under way.
  void makeSamplesAhead();
  // The samples are made, or made ahead and done: taking them costs nothing.
  bool samplesReady() const;
  // The clip's length in seconds. A synthesized clip knows it before its samples are made (a device
  // that plays nothing aloud never needs them); any other clip makes its samples to tell.
  float playLengthSeconds();
  // The name plays are known by: as given, else the file's name, else "synth".
  const std::string& playName();

  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  const std::vector<std::int16_t>& samples() const { return samples_; }
  std::size_t frameCount() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
  float lengthSeconds() const { return sampleRate_ > 0 ? static_cast<float>(frameCount()) / sampleRate_ : 0.0f; }
  // Unique in the process; devices keep their copy of the samples under it.
  std::uint64_t id() const { return id_; }

 private:
  void setSamples(int sampleRate, int channels, std::vector<std::int16_t> samples);
  std::vector<std::int16_t> takeAhead();

  std::uint64_t id_;
  int sampleRate_ = 44100;
  int channels_ = 1;
  std::vector<std::int16_t> samples_;
  std::future<std::vector<std::int16_t>> ahead_;
  bool made_ = false;
  float synthLengthSeconds_ = -1;  // known before the samples; -1 = not yet counted
};

}  // namespace engine
