#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/ClipMeasure.h"
#include "engine/audio/ClipSynth.h"

using engine::ClipSynth;
using engine::kSynthSampleRate;
using engine::measureClip;
using engine::Waveform;

namespace {

engine::ClipMeasures measure(const ClipSynth& s) {
  auto samples = engine::synthesize(std::span(&s, 1));
  return measureClip(samples, kSynthSampleRate);
}

}  // namespace

TEST(ClipMeasure, ShapeOfADecayingTone) {
  ClipSynth s;
  s.startHz = s.endHz = 60;
  s.seconds = 1;
  s.attackSeconds = 0.05f;
  s.decayPerSecond = 10;  // -20 dB after ln(10) / 10 = 0.23 s
  s.volume = 0.5f;
  auto m = measure(s);
  EXPECT_NEAR(m.peakDb, 20 * std::log10(0.5f), 0.5f);  // the nearest crest falls a little after the attack
  EXPECT_EQ(m.clippedSamples, 0);
  EXPECT_NEAR(m.attackSeconds, 0.05f, 0.02f);
  EXPECT_NEAR(m.fall20Seconds, 0.05f + 0.23f, 0.03f);
  EXPECT_NEAR(m.fall40Seconds, 0.05f + 0.46f, 0.04f);
  EXPECT_GT(m.lowShare, 0.7f);
  ASSERT_EQ(m.envelopeDb.size(), 50u);
  EXPECT_GT(m.envelopeDb[3], m.envelopeDb[20] + 10);
}

TEST(ClipMeasure, HighSoundsAreNotLowAndFullScaleCountsAsClipped) {
  ClipSynth s;
  s.waveform = Waveform::Square;
  s.startHz = s.endHz = 3000;
  s.volume = 1;
  s.decayPerSecond = 0;
  auto m = measure(s);
  EXPECT_LT(m.lowShare, 0.05f);
  EXPECT_GT(m.clippedSamples, 1000);
  EXPECT_NEAR(m.peakDb, 0, 0.1f);
  auto silent = measureClip({}, kSynthSampleRate);
  EXPECT_EQ(silent.clippedSamples, 0);
  EXPECT_TRUE(silent.envelopeDb.empty());
}
