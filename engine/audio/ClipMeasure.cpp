/*
 * Reduces a clip to a few numbers in one pass of measureClip(). The first channel is scaled to
 * -1..1, and everything but the peak and clipping count is computed from that copy. Short RMS
 * windows give the attack and fall times, a low-pass filter the low share, and the two ends of the
 * clip the loop figures. Empty input or a bad rate or channel count returns the defaults.
 */
#include "engine/audio/ClipMeasure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// The floor keeps silence finite: a level of 0 reads as -120 dB.
float toDb(double level) { return static_cast<float>(20.0 * std::log10(std::max(level, 1e-6))); }

// RMS of each window of `window` samples.
std::vector<double> windowRms(const std::vector<double>& x, size_t window) {
  std::vector<double> out;
  for (size_t a = 0; a < x.size(); a += window) {
    // The last window may be shorter and is averaged over its own length, so a partial tail is not
    // understated.
    size_t b = std::min(x.size(), a + window);
    double e = 0;
    for (size_t i = a; i < b; ++i) e += x[i] * x[i];
    out.push_back(std::sqrt(e / static_cast<double>(b - a)));
  }
  return out;
}

}  // namespace

ClipMeasures measureClip(std::span<const std::int16_t> samples, int sampleRate, int channels) {
  ClipMeasures m;
  if (sampleRate <= 0 || channels <= 0) return m;
  std::vector<double> x;
  x.reserve(samples.size() / static_cast<size_t>(channels));
  int peak = 0;
  for (size_t i = 0; i < samples.size(); i += static_cast<size_t>(channels)) {
    int v = samples[i];
    peak = std::max(peak, std::abs(v));
    if (v >= 32767 || v <= -32767) ++m.clippedSamples;
    x.push_back(v / 32768.0);
  }
  if (x.empty()) return m;
  m.peakDb = toDb(peak / 32768.0);

  const double rate = sampleRate;
  const size_t fineWindow = std::max<size_t>(1, static_cast<size_t>(std::lround(rate * 0.005)));
  const double fineStep = static_cast<double>(fineWindow) / rate;
  auto fine = windowRms(x, fineWindow);
  size_t loudest = static_cast<size_t>(std::max_element(fine.begin(), fine.end()) - fine.begin());
  m.attackSeconds = static_cast<float>((static_cast<double>(loudest) + 0.5) * fineStep);
  // Searches to the end instead of stopping at the first quiet window, so a later echo extends the
  // fall. For -20 dB the threshold is a tenth of the loudest window's RMS.
  auto lastAbove = [&](double db) {
    double floor = fine[loudest] * std::pow(10.0, db / 20.0);
    size_t last = loudest;
    for (size_t i = loudest; i < fine.size(); ++i)
      if (fine[i] >= floor) last = i;
    return static_cast<float>((static_cast<double>(last) + 1) * fineStep);
  };
  m.fall20Seconds = lastAbove(-20);
  m.fall40Seconds = lastAbove(-40);

  // Two one-pole stages at 150 Hz keep what a boom is made of.
  const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * 150.0 / rate);
  double s1 = 0, s2 = 0, low = 0, all = 0;
  for (double v : x) {
    s1 += a * (v - s1);
    s2 += a * (s1 - s2);
    low += s2 * s2;
    all += v * v;
  }
  m.lowShare = all > 0 ? static_cast<float>(low / all) : 0.0f;

  for (double r : windowRms(x, std::max<size_t>(1, static_cast<size_t>(std::lround(rate * kClipEnvelopeStep))))) m.envelopeDb.push_back(toDb(r));

  const size_t n = x.size();
  m.loopStep = static_cast<float>(std::abs(x.front() - x.back()));
  const size_t near = std::min(n / 2, std::max<size_t>(1, static_cast<size_t>(std::lround(rate * 0.02))));
  double nearby = 0;
  for (size_t i = 1; i < near; ++i) nearby = std::max({nearby, std::abs(x[i] - x[i - 1]), std::abs(x[n - i] - x[n - i - 1])});
  m.loopStepNearby = static_cast<float>(nearby);
  // Capped at half the clip so the two ends never overlap; a single sample gives 0, which the
  // level difference below must skip to avoid dividing by zero.
  const size_t edge = std::min(n / 2, std::max<size_t>(1, static_cast<size_t>(std::lround(rate * 0.25))));
  auto rms = [&](size_t from) {
    double e = 0;
    for (size_t i = from; i < from + edge; ++i) e += x[i] * x[i];
    return std::sqrt(e / static_cast<double>(edge));
  };
  m.loopLevelDb = edge > 0 ? toDb(rms(0)) - toDb(rms(n - edge)) : 0.0f;
  return m;
}

}  // namespace engine
