/*
 * Checks the measurements of a clip, such as peak, decay, share of low sound and loop seam,
 * against synthesized sounds whose answers follow from their settings. Each test fills in a
 * ClipSynth, synthesizes it and hands the samples to measureClip together with kSynthSampleRate.
 * The rate must be the one used for synthesis, because times and frequencies are worked out from
 * it.
 */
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
  // Fall times count from the start of the clip, so the attack of 0.05 s is added: 0.28 s for 20
  // dB, and 0.51 s for 40 dB, which takes twice the decay.
  EXPECT_NEAR(m.fall20Seconds, 0.05f + 0.23f, 0.03f);
  EXPECT_NEAR(m.fall40Seconds, 0.05f + 0.46f, 0.04f);
  EXPECT_GT(m.lowShare, 0.7f);
  // One second gives 50 envelope values, one for every 20 ms.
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

TEST(ClipMeasure, ALoopCrossfadeLeavesNoSeam) {
  // A dull noise bed, steady or swelling and ebbing, looped as made and with its end folded
  // into its start.
  ClipSynth bed;
  bed.waveform = Waveform::Noise;
  bed.lowPassHz = 300;
  bed.lowPassPoles = 2;
  bed.seconds = 2;
  // A fade at either end would bring the level to zero at the seam and hide the jump this test
  // looks for.
  bed.attackSeconds = bed.releaseSeconds = 0;
  bed.decayPerSecond = 0;
  bed.volume = 0.5f;
  ClipSynth swelling = bed;
  // One swell takes 4 s, so the 2 s bed covers half of it and ends at a different level than it
  // starts.
  swelling.tremoloHz = 0.25f;
  swelling.tremoloDepth = 0.9f;
  struct Case {
    const char* name;
    const ClipSynth* layer;
    float crossfade;
    bool seamless;
  };
  const Case cases[] = {{"steady, as made: a jump", &bed, 0, false},
                        {"swelling, as made: a drop in level", &swelling, 0, false},
                        {"steady, folded", &bed, 0.5f, true},
                        {"swelling, folded", &swelling, 0.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto samples = engine::synthesize(std::span(c.layer, 1), c.crossfade);
    // Folding the last 0.5 s into the start shortens the loop from 2 s to 1.5 s.
    EXPECT_EQ(samples.size(), static_cast<std::size_t>((2 - c.crossfade) * kSynthSampleRate));
    auto m = measureClip(samples, kSynthSampleRate);
    // Both conditions are needed: the steady bed gives itself away by a step larger than those
    // nearby, the swelling one by its change in level.
    bool seamless = m.loopStep <= m.loopStepNearby && std::abs(m.loopLevelDb) < 1.5f;
    EXPECT_EQ(seamless, c.seamless) << "step " << m.loopStep << " nearby " << m.loopStepNearby << " level " << m.loopLevelDb;
  }
}
