#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kMaxPoles = 4;
// Equivalent noise bandwidth of 1..4 equal one-pole stages, in cut-offs: pi/2, pi/4, 3pi/16, 5pi/32.
constexpr double kNoiseBandwidth[kMaxPoles] = {std::numbers::pi / 2, std::numbers::pi / 4, 3 * std::numbers::pi / 16,
                                               5 * std::numbers::pi / 32};

double clampedSeconds(float s) { return std::isfinite(s) ? std::clamp<double>(s, 0.0, kMaxSynthSeconds) : 0.0; }

// xorshift32: small, and the same numbers everywhere (the game's own generator stays untouched).
struct Noise {
  std::uint32_t state;
  explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;  // [-1, 1)
  }
};

double wave(Waveform w, double phase) {  // phase in [0, 1)
  switch (w) {
    case Waveform::Sine: return std::sin(kTwoPi * phase);
    case Waveform::Square: return phase < 0.5 ? 1.0 : -1.0;
    case Waveform::Triangle: return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Waveform::Saw: return 2.0 * phase - 1.0;
    case Waveform::Noise: return 0.0;
  }
  return 0.0;
}

double clampedHz(float hz) { return std::clamp<double>(std::isfinite(hz) ? hz : 0.0, 1.0, kSynthSampleRate / 2.0); }

double envelope(const ClipSynth& s, double t, double length) {
  double attack = clampedSeconds(s.attackSeconds);
  double release = std::min(clampedSeconds(s.releaseSeconds), length);
  double level = t < attack ? t / attack : s.decayPerSecond > 0 ? std::exp(-s.decayPerSecond * (t - attack)) : 1.0;
  if (t > length - release && release > 0) level *= (length - t) / release;
  if (s.tremoloHz > 0 && std::isfinite(s.tremoloHz)) {
    double depth = std::clamp<double>(std::isfinite(s.tremoloDepth) ? s.tremoloDepth : 0.0, 0.0, 1.0);
    level *= 1.0 - depth * 0.5 * (1.0 + std::cos(kTwoPi * s.tremoloHz * t));
  }
  return level;
}

// Where a play's samples lie in the mix.
struct PlaySpan {
  std::size_t start, count;
};
PlaySpan spanOf(const ClipSynth& s) {
  return {static_cast<std::size_t>(clampedSeconds(s.delaySeconds) * kSynthSampleRate),
          static_cast<std::size_t>(clampedSeconds(s.seconds) * kSynthSampleRate)};
}

void addPlay(const ClipSynth& s, std::vector<double>& mix) {
  const double rate = kSynthSampleRate;
  const double length = clampedSeconds(s.seconds);
  const auto [start, count] = spanOf(s);
  if (mix.size() < start + count) mix.resize(start + count, 0.0);

  const double f0 = clampedHz(s.startHz);
  const double f1 = clampedHz(s.endHz);
  const double volume = std::clamp<double>(std::isfinite(s.volume) ? s.volume : 0.0, 0.0, 1.0);
  const double nyquist = rate / 2;
  const bool filtered = std::isfinite(s.lowPassHz) && s.lowPassHz > 0;
  const double lp0 = filtered ? std::clamp<double>(s.lowPassHz, 1.0, nyquist) : nyquist;
  const double lp1 = filtered && std::isfinite(s.lowPassEndHz) && s.lowPassEndHz > 0 ? std::clamp<double>(s.lowPassEndHz, 1.0, nyquist) : lp0;
  const int poles = std::clamp(s.lowPassPoles, 1, kMaxPoles);
  // Noise through the filter keeps only its band: raise it by the root of the bandwidth it lost
  // (the stages' equivalent noise bandwidth), halved for the filtered noise's taller peaks.
  const double bandShare = kNoiseBandwidth[poles - 1];
  auto noiseGain = [&](double hz) {
    return filtered && s.waveform == Waveform::Noise ? std::max(1.0, 0.5 * std::sqrt(nyquist / (bandShare * hz))) : 1.0;
  };

  auto coefficient = [&](double hz) { return 1.0 - std::exp(-kTwoPi * hz / rate); };
  const bool swept = lp0 != lp1;  // a held cut-off (a long bed) costs no exp or root a sample
  const double heldA = coefficient(lp0), heldGain = noiseGain(lp0);

  Noise noise(s.seed);
  double phase = 0;
  double stage[kMaxPoles] = {};
  for (std::size_t i = 0; i < count; ++i) {
    double t = i / rate;
    double along = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
    double x = s.waveform == Waveform::Noise ? noise.next() : wave(s.waveform, phase);
    if (filtered) {
      // One-pole stages: y += a (x - y), a from the cut-off frequency at this point of the sweep.
      double hz = swept ? lp0 * std::pow(lp1 / lp0, along) : lp0;
      double a = swept ? coefficient(hz) : heldA;
      for (int k = 0; k < poles; ++k) x = stage[k] += a * (x - stage[k]);
      x *= swept ? noiseGain(hz) : heldGain;
    }
    mix[start + i] += x * envelope(s, t, length) * volume;
    double hz = count > 1 && f0 != f1 ? f0 * std::pow(f1 / f0, along) : f0;
    phase += hz / rate;
    phase -= std::floor(phase);
  }
}

// Calls play(ClipSynth) for the layer, or once for each note of its tune.
template <class Play>
void forEachPlay(const ClipSynth& s, Play&& play) {
  if (s.notes.empty()) return play(s);
  const double glide = clampedHz(s.endHz) / clampedHz(s.startHz);
  const double step = clampedSeconds(s.noteSeconds);
  ClipSynth note = s;
  note.notes.clear();
  const std::size_t count = std::min<std::size_t>(s.notes.size(), kMaxSynthNotes);
  for (std::size_t i = 0; i < count; ++i) {
    note.startHz = s.notes[i];
    note.endHz = static_cast<float>(clampedHz(s.notes[i]) * glide);
    note.delaySeconds = static_cast<float>(clampedSeconds(s.delaySeconds) + static_cast<double>(i) * step);
    note.seed = s.seed + static_cast<std::uint32_t>(i);
    play(note);
  }
}

// Samples past the loop's end folded into its start.
std::size_t foldedSamples(std::size_t mixSize, float crossfadeSeconds) {
  return std::min(static_cast<std::size_t>(clampedSeconds(crossfadeSeconds) * kSynthSampleRate), mixSize / 2);
}

// The part past the loop's end fades out over the start as the start fades in: at the first sample
// the mix goes on from the last one, and by the end of the crossfade it is the start's own.
void foldLoop(std::vector<double>& mix, float crossfadeSeconds) {
  const std::size_t fold = foldedSamples(mix.size(), crossfadeSeconds);
  if (fold == 0) return;
  const std::size_t end = mix.size() - fold;
  for (std::size_t i = 0; i < fold; ++i) {
    double w = (static_cast<double>(i) + 0.5) / static_cast<double>(fold) * std::numbers::pi / 2;
    mix[i] = mix[i] * std::sin(w) + mix[end + i] * std::cos(w);
  }
  mix.resize(end);
}

}  // namespace

std::vector<std::int16_t> synthesize(std::span<const ClipSynth> layers, float loopCrossfadeSeconds) {
  std::vector<double> mix;
  for (const ClipSynth& layer : layers) forEachPlay(layer, [&](const ClipSynth& play) { addPlay(play, mix); });
  foldLoop(mix, loopCrossfadeSeconds);
  std::vector<std::int16_t> out(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32767.0));
  return out;
}

std::size_t synthesizedSampleCount(std::span<const ClipSynth> layers, float loopCrossfadeSeconds) {
  std::size_t size = 0;
  for (const ClipSynth& layer : layers)
    forEachPlay(layer, [&](const ClipSynth& play) {
      const PlaySpan span = spanOf(play);
      size = std::max(size, span.start + span.count);
    });
  return size - foldedSamples(size, loopCrossfadeSeconds);
}

}  // namespace engine
