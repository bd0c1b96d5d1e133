/*
 * Checks the synthesizer by measuring its output instead of comparing it with stored samples: sign
 * changes stand in for pitch and brightness, the largest magnitude for loudness, the sample count
 * for duration. Most tests set a few fields of one layer, pass it to synthesize() as a span of one
 * and measure windows of the result. Fields left alone keep their defaults, so a changed default
 * can move these numbers. The last test instead holds synthesizedSampleCount() to the size
 * synthesize() produces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/ClipSynth.h"

using engine::ClipSynth;
using engine::kSynthSampleRate;
using engine::synthesize;
using engine::Waveform;

namespace {

// Counts sign changes between neighbours inside [from, to), taking zero as positive; to must not
// pass the end of the vector. A steady tone changes sign twice a period, so 400 Hz over 0.1 s
// gives about 80.
int zeroCrossings(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

int peak(const std::vector<std::int16_t>& s) {
  int p = 0;
  for (auto v : s) p = std::max(p, std::abs(static_cast<int>(v)));
  return p;
}

}  // namespace

TEST(ClipSynth, LengthLevelAndEnds) {
  const Waveform waves[] = {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise};
  for (Waveform w : waves) {
    SCOPED_TRACE(engine::enumNames(w)[static_cast<int>(w)]);
    ClipSynth s;
    s.waveform = w;
    s.seconds = 0.2f;
    s.volume = 0.5f;
    auto out = synthesize(std::span(&s, 1));
    EXPECT_EQ(out.size(), static_cast<std::size_t>(0.2 * kSynthSampleRate));
    // Volume 0.5 allows half of 32768, plus 1 for rounding. The floor is loose because one bound
    // serves every waveform.
    EXPECT_LE(peak(out), 16384 + 1);
    EXPECT_GT(peak(out), 3000);
    // Attack and release: no click at either end.
    EXPECT_LT(std::abs(out.front()), 200);
    EXPECT_LT(std::abs(out.back()), 200);
  }
}

TEST(ClipSynth, ASweepMovesFromStartToEndPitch) {
  ClipSynth s;
  s.startHz = 200;
  s.endHz = 800;
  s.seconds = 1;
  s.decayPerSecond = 0;
  auto out = synthesize(std::span(&s, 1));
  const std::size_t tenth = kSynthSampleRate / 10;
  // Two crossings a period: about 40 in the first tenth of a second (near 200 Hz), 160 in the last.
  EXPECT_NEAR(zeroCrossings(out, 0, tenth), 2 * 214 / 10, 6);
  // Both expectations take the pitch at the middle of their window, for a sweep by equal ratios:
  // 200 * 4^0.05 is about 214 Hz, 200 * 4^0.95 about 746 Hz.
  EXPECT_NEAR(zeroCrossings(out, out.size() - tenth, out.size()), 2 * 750 / 10, 10);
}

TEST(ClipSynth, NoiseFollowsItsSeedAndTheLowPassSmoothsIt) {
  ClipSynth s;
  s.waveform = Waveform::Noise;
  s.seconds = 0.1f;
  auto a = synthesize(std::span(&s, 1));
  auto b = synthesize(std::span(&s, 1));
  s.seed = 2;
  auto c = synthesize(std::span(&s, 1));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  s.lowPassHz = 300;
  auto smooth = synthesize(std::span(&s, 1));
  // Compared with c, not a: both use seed 2, so only the filter differs.
  EXPECT_LT(zeroCrossings(smooth, 0, smooth.size()), zeroCrossings(c, 0, c.size()) / 4);
}

TEST(ClipSynth, LayersMixAndDelaysLengthen) {
  ClipSynth thump;
  thump.startHz = thump.endHz = 60;
  thump.seconds = 0.3f;
  ClipSynth hiss;
  hiss.waveform = Waveform::Noise;
  hiss.seconds = 0.2f;
  hiss.delaySeconds = 0.25f;
  hiss.volume = 1;
  const ClipSynth layers[] = {thump, hiss};
  auto out = synthesize(layers);
  // The mix lasts until its latest layer ends: the thump at 0.3 s, the hiss at 0.25 + 0.2 = 0.45
  // s.
  EXPECT_EQ(out.size(), static_cast<std::size_t>(0.45 * kSynthSampleRate));
  EXPECT_LE(peak(out), 32767);  // clipped, not wrapped
  // Nothing but the thump before the hiss starts.
  auto onlyThump = synthesize(std::span(&thump, 1));
  // Compares the first 0.2 s only. Exact equality also means that adding a layer does not rescale
  // the others.
  EXPECT_TRUE(std::equal(onlyThump.begin(), onlyThump.begin() + kSynthSampleRate / 5, out.begin()));
}

TEST(ClipSynth, NonsenseValuesGiveASafeClip) {
  ClipSynth s;
  s.seconds = 1e9f;
  s.startHz = -5;
  s.endHz = std::numeric_limits<float>::quiet_NaN();
  s.volume = 7;
  s.attackSeconds = -1;
  auto out = synthesize(std::span(&s, 1));
  // The 1e9 s asked for is cut to the cap, and the other bad fields must not change that length.
  EXPECT_EQ(out.size(), static_cast<std::size_t>(engine::kMaxSynthSeconds * kSynthSampleRate));
  EXPECT_EQ(synthesize({}).size(), 0u);
}

TEST(ClipSynth, ALowPassSweepDullsNoiseAndKeepsItsLevel) {
  ClipSynth s;
  s.waveform = Waveform::Noise;
  s.seconds = 1;
  s.decayPerSecond = 0;
  s.volume = 0.5f;
  s.lowPassHz = 6000;
  s.lowPassEndHz = 200;
  auto out = synthesize(std::span(&s, 1));
  const std::size_t tenth = kSynthSampleRate / 10;
  int early = zeroCrossings(out, 0, tenth), late = zeroCrossings(out, out.size() - tenth, out.size());
  EXPECT_GT(early, 3 * late);
  // More stages cut the highs harder.
  s.lowPassEndHz = 0;
  s.lowPassHz = 800;
  auto one = synthesize(std::span(&s, 1));
  // Seed and cut-off stay as they were, so the drop in crossings comes from the extra stages
  // alone.
  s.lowPassPoles = 3;
  auto three = synthesize(std::span(&s, 1));
  EXPECT_LT(zeroCrossings(three, 0, three.size()), zeroCrossings(one, 0, one.size()) * 3 / 4);
  // Dull or bright, the volume stays about the peak: the filter does not leave a whisper.
  for (const auto* clip : {&out, &one, &three}) {
    EXPECT_GT(peak(*clip), 0.3 * 16384);
    EXPECT_LT(peak(*clip), 1.3 * 16384);
  }
}

TEST(ClipSynth, NotesPlayInTurnAtTheirPitchesWithTheLayersGlide) {
  ClipSynth s;
  s.notes = {400, 800};
  s.noteSeconds = 0.2f;
  s.seconds = 0.2f;
  s.decayPerSecond = 0;
  auto out = synthesize(std::span(&s, 1));
  ASSERT_EQ(out.size(), static_cast<std::size_t>(0.4 * kSynthSampleRate));
  const std::size_t tenth = kSynthSampleRate / 10;
  // Each window sits mid-note, 0.05 to 0.15 s and 0.25 to 0.35 s, clear of the change between
  // notes: 2 * 400 * 0.1 = 80 crossings, then 160.
  EXPECT_NEAR(zeroCrossings(out, tenth / 2, tenth * 3 / 2), 80, 4);
  EXPECT_NEAR(zeroCrossings(out, tenth * 5 / 2, tenth * 7 / 2), 160, 4);
  // Each note sweeps as the layer would: here down an octave.
  s.notes = {800};
  s.startHz = 200;
  s.endHz = 100;
  s.seconds = 1;
  auto glide = synthesize(std::span(&s, 1));
  // The layer's ratio of 100 / 200 is applied to the note: 800 * 0.5^0.95 is about 414 Hz
  // mid-window. The sweep takes the whole second, although noteSeconds is still 0.2.
  EXPECT_NEAR(zeroCrossings(glide, glide.size() - tenth, glide.size()), 2 * 414 / 10, 6);
}

TEST(ClipSynth, ATremoloSwellsFromItsQuietestAndBack) {
  ClipSynth s;
  s.waveform = Waveform::Noise;
  s.seconds = 1;
  // With no attack, release or decay, the tremolo alone shapes the level. At 1 Hz the clip holds
  // exactly one swell, loudest at 0.5 s.
  s.attackSeconds = 0;
  s.releaseSeconds = 0;
  s.decayPerSecond = 0;
  s.tremoloHz = 1;
  s.tremoloDepth = 0.9f;
  auto out = synthesize(std::span(&s, 1));
  // Level of the 0.05 s starting at the given second. The window from 0.475 is centred on the
  // loudest point, and the one from 0.95 ends with the clip.
  auto rms = [&](double from) {
    auto a = static_cast<std::size_t>(from * kSynthSampleRate), b = a + kSynthSampleRate / 20;
    double e = 0;
    for (std::size_t i = a; i < b; ++i) e += double(out[i]) * out[i];
    return std::sqrt(e / (b - a));
  };
  EXPECT_LT(rms(0), rms(0.475) / 5);
  EXPECT_LT(rms(0.95), rms(0.475) / 5);
}

// The null device plays synthesized clips by this count alone, so it must be synthesize()'s size
// for every shape of layer: delays, tunes, loops folded, lengths past the cap, nonsense.
TEST(ClipSynth, TheSampleCountIsKnownWithoutMakingTheSamples) {
  auto layer = [](float seconds, float delay) {
    ClipSynth s;
    s.seconds = seconds;
    s.delaySeconds = delay;
    return s;
  };
  ClipSynth tune = layer(0.1f, 0.05f);
  tune.notes = {440, 550, 660};
  tune.noteSeconds = 0.12f;
  ClipSynth endless = layer(1e9f, -3);
  ClipSynth broken = layer(std::nanf(""), std::numeric_limits<float>::infinity());
  const struct Case {
    std::vector<ClipSynth> layers;
    float crossfade;
  } cases[] = {
      {{}, 0},
      {{layer(0.25f, 0)}, 0},
      {{layer(0.3f, 0), layer(0.2f, 0.25f)}, 0},
      {{layer(0.2f, 0.5f), layer(0.4f, 0)}, 0.1f},
      {{tune}, 0},
      {{tune, layer(0.05f, 0)}, 0.03f},
      {{layer(2, 0)}, 5},  // a fold longer than half the mix
      {{endless}, 0},
      {{broken, layer(0.01f, 0)}, std::nanf("")},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(engine::synthesizedSampleCount(cases[i].layers, cases[i].crossfade),
              synthesize(cases[i].layers, cases[i].crossfade).size());
  }
}
