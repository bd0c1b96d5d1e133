#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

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

double envelope(const ClipSynth& s, double t, double length) {
  double attack = clampedSeconds(s.attackSeconds);
  double release = std::min(clampedSeconds(s.releaseSeconds), length);
  double level = t < attack ? t / attack : std::exp(-std::max(0.0f, s.decayPerSecond) * (t - attack));
  if (t > length - release && release > 0) level *= (length - t) / release;
  return level;
}

void addLayer(const ClipSynth& s, std::vector<double>& mix) {
  const double rate = kSynthSampleRate;
  const double length = clampedSeconds(s.seconds);
  const auto start = static_cast<std::size_t>(clampedSeconds(s.delaySeconds) * rate);
  const auto count = static_cast<std::size_t>(length * rate);
  if (mix.size() < start + count) mix.resize(start + count, 0.0);

  const double f0 = std::clamp<double>(std::isfinite(s.startHz) ? s.startHz : 0.0, 1.0, rate / 2);
  const double f1 = std::clamp<double>(std::isfinite(s.endHz) ? s.endHz : 0.0, 1.0, rate / 2);
  const double volume = std::clamp<double>(std::isfinite(s.volume) ? s.volume : 0.0, 0.0, 1.0);
  // One-pole low-pass: y += a (x - y), a from the cut-off frequency.
  const double a = s.lowPassHz > 0 ? 1.0 - std::exp(-kTwoPi * std::min<double>(s.lowPassHz, rate / 2) / rate) : 1.0;

  Noise noise(s.seed);
  double phase = 0, filtered = 0;
  for (std::size_t i = 0; i < count; ++i) {
    double t = i / rate;
    double x = s.waveform == Waveform::Noise ? noise.next() : wave(s.waveform, phase);
    filtered += a * (x - filtered);
    mix[start + i] += filtered * envelope(s, t, length) * volume;
    double hz = count > 1 ? f0 * std::pow(f1 / f0, static_cast<double>(i) / (count - 1)) : f0;
    phase += hz / rate;
    phase -= std::floor(phase);
  }
}

}  // namespace

std::vector<std::int16_t> synthesize(std::span<const ClipSynth> layers) {
  std::vector<double> mix;
  for (const ClipSynth& layer : layers) addLayer(layer, mix);
  std::vector<std::int16_t> out(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32767.0));
  return out;
}

}  // namespace engine
