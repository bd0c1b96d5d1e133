// The OpenAL backend, heard through its loopback device (no sound card needed).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OpenALDevice.h"

using engine::OpenALDevice;

namespace {

constexpr int kRate = 44100;

// A steady tone: one pitch and no decay, so its level and crossing rate do not depend on when it
// is measured. Half volume leaves room to mix two voices at gain 0.5 without reaching full scale.
std::unique_ptr<engine::AudioClip> tone(float hz, float seconds) {
  engine::ClipSynth s;
  s.startHz = s.endHz = hz;
  s.seconds = seconds;
  s.decayPerSecond = 0;
  s.volume = 0.5f;
  return engine::AudioClip::synthesized("tone", std::span(&s, 1));
}

struct Heard {
  double rms = 0;
  int crossings = 0;  // of the left channel
};

// Rendering is what moves the loopback device's time on, so a call whose result is dropped simply
// skips that much sound. The buffer is interleaved stereo and render() counts frames, hence the
// factor of 2. The time must cover at least one frame, since the level is an average over frames.
Heard listen(OpenALDevice& d, float seconds) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * kRate) * 2);
  d.render(out.data(), static_cast<int>(out.size() / 2));
  Heard h;
  int sign = 0;  // of the last sample clear of the dither around zero
  for (std::size_t i = 0; i < out.size(); i += 2) {
    h.rms += double(out[i]) * out[i];
    // Samples within 200 of zero leave the remembered sign alone: 300, 50, -50, -300 is one
    // crossing, and 300, -50, 300 is none.
    int s = out[i] > 200 ? 1 : out[i] < -200 ? -1 : 0;
    if (s && sign && s != sign) ++h.crossings;
    if (s) sign = s;
  }
  h.rms = std::sqrt(h.rms / (out.size() / 2));
  return h;
}

class OpenALLoopback : public testing::Test {
 protected:
  void SetUp() override {
    device_ = OpenALDevice::openLoopback(kRate);
    // A skip in SetUp() keeps the test body from running, so the tests use device_ without
    // checking it.
    if (!device_) GTEST_SKIP() << "OpenAL has no loopback device here";
  }
  std::unique_ptr<OpenALDevice> device_;
};

}  // namespace

TEST_F(OpenALLoopback, PlaysAtThePitchAskedAndStopsAtTheEnd) {
  auto clip = tone(440, 0.3f);
  auto v = device_->createVoice();
  ASSERT_NE(v, engine::kNoVoice);
  device_->play(v, *clip, 1, 1);
  EXPECT_TRUE(device_->isPlaying(v));
  Heard normal = listen(*device_, 0.1f);
  EXPECT_GT(normal.rms, 1000);
  EXPECT_NEAR(normal.crossings, 88, 6);  // 440 Hz: 88 crossings in 0.1 s

  device_->play(v, *clip, 1, 1.5f);
  listen(*device_, 0.01f);
  Heard high = listen(*device_, 0.1f);
  EXPECT_NEAR(high.crossings, 132, 8);  // 660 Hz

  // At pitch 1.5 the 0.3 s clip lasts 0.2 s, of which 0.11 s has been rendered.
  listen(*device_, 0.3f);  // past the end of the clip
  EXPECT_FALSE(device_->isPlaying(v));
  EXPECT_LT(listen(*device_, 0.05f).rms, 1);
  EXPECT_EQ(device_->plays().total(), 2);
}

TEST_F(OpenALLoopback, VoicesMixAndMuteSilencesThem) {
  auto clip = tone(300, 1.0f);
  auto a = device_->createVoice();
  auto b = device_->createVoice();
  device_->play(a, *clip, 0.5f, 1);
  listen(*device_, 0.01f);
  double one = listen(*device_, 0.05f).rms;
  device_->play(b, *clip, 0.5f, 1);
  // Restarting a with no render in between lines the two tones up. In phase their amplitudes add,
  // so the level doubles; at another offset they could partly cancel.
  device_->play(a, *clip, 0.5f, 1);  // both in phase now
  listen(*device_, 0.01f);
  double two = listen(*device_, 0.05f).rms;
  EXPECT_NEAR(two / one, 2.0, 0.3);

  device_->setMuted(true);
  listen(*device_, 0.05f);  // the mixer fades gain changes in
  EXPECT_LT(listen(*device_, 0.05f).rms, 1);
  EXPECT_TRUE(device_->isPlaying(a));
  device_->setMuted(false);
  listen(*device_, 0.05f);
  EXPECT_GT(listen(*device_, 0.05f).rms, 1000);
  device_->destroyVoice(a);
  device_->destroyVoice(b);
}

TEST(OpenALLoopbackSamples, AFloatMixShowsHowFarItGoesPastFullScaleWhereTheShortOneIsHeld) {
  auto shorts = OpenALDevice::openLoopback(kRate);
  auto floats = OpenALDevice::openLoopback(kRate, OpenALDevice::LoopbackSamples::Float);
  if (!shorts || !floats) GTEST_SKIP() << "OpenAL has no loopback device here";
  auto clip = tone(300, 0.5f);
  // The peak of one voice, then of four in phase: each device's mix as a share of full scale.
  auto peaks = [&](OpenALDevice& d, auto sample) {
    std::vector<engine::VoiceId> voices;
    for (int i = 0; i < 4; ++i) voices.push_back(d.createVoice());
    std::vector<decltype(sample)> out(static_cast<std::size_t>(kRate / 5) * 2);
    std::array<double, 2> peak{};
    for (int n : {1, 4}) {
      for (int i = 0; i < n; ++i) d.play(voices[i], *clip, 1, 1);
      d.render(out.data(), kRate / 5);
      // n / 4 maps one voice to slot 0 and four to slot 1. Two-byte samples are divided by 32768
      // to share the float scale, where 1.0 is full.
      for (auto v : out) peak[n / 4] = std::max(peak[n / 4], std::abs(static_cast<double>(v)) / (sizeof v == 2 ? 32768.0 : 1.0));
    }
    for (auto v : voices) d.destroyVoice(v);
    return peak;
  };
  auto held = peaks(*shorts, std::int16_t{});
  auto measured = peaks(*floats, 0.0f);
  EXPECT_LE(held[1], 1.0);
  EXPECT_GT(measured[1], 1.1) << "four voices at half scale go past full scale";
  EXPECT_NEAR(measured[1] / measured[0], 4, 0.2) << "the float mix is not limited";
  // One voice stays below the limit, so both forms must agree on it.
  EXPECT_NEAR(measured[0], held[0], 0.01);
  // Filled with 7 so that zeros afterwards prove render() wrote silence into the buffer.
  std::vector<std::int16_t> wrongForm(8, 7);
  floats->render(wrongForm.data(), 4);
  EXPECT_EQ(wrongForm, std::vector<std::int16_t>(8, 0));
}
