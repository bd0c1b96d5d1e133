#pragma once
// Numbers that describe the shape of a sound: how loud it peaks, how fast it rises and falls, how
// much of it is low, and its level over time. For checking synthesized clips without listening.
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

inline constexpr float kClipEnvelopeStep = 0.02f;  // seconds per envelope value

struct ClipMeasures {
  float peakDb = -120;        // highest sample, dB below full scale
  int clippedSamples = 0;     // samples at full scale
  float attackSeconds = 0;    // start to the middle of the loudest 5 ms
  float fall20Seconds = 0;    // start to the last 5 ms within 20 dB of the loudest
  float fall40Seconds = 0;    // the same within 40 dB
  float lowShare = 0;         // share of the energy below about 150 Hz
  std::vector<float> envelopeDb;  // RMS level per kClipEnvelopeStep, dB below full scale
  // Played as a loop: a seamless one steps from its last sample to its first no further than its
  // samples step around there, and keeps its level across the seam.
  float loopStep = 0;         // last sample to first, as a share of full scale
  float loopStepNearby = 0;   // the largest step between neighbours within 20 ms of the seam
  float loopLevelDb = 0;      // level of the first 250 ms minus that of the last 250 ms
};

// Measures the first channel of interleaved 16-bit samples.
ClipMeasures measureClip(std::span<const std::int16_t> samples, int sampleRate, int channels = 1);

}  // namespace engine
