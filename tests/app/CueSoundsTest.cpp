// The shipped cues: each clip shaped for its job, their levels in the game's mix, and a heavy moment
// of play mixed by the real OpenAL mixer (its loopback device): loud, but below full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipMeasure.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/core/Random.h"
#include "effects/SoundManager.h"
#include "StandardAssets/GameSounds.h"
#include "StandardAssets/PlatformServices.h"
#include "tests/engine/data/TempFolder.h"
#include "tests/support/GameWorld.h"

namespace {

using effects::SoundManager;
using StandardAssets::GameSounds;
using Cue = GameSounds::Cue;

constexpr int kRate = 44100;

float dB(double level) { return static_cast<float>(20 * std::log10(std::max(level, 1e-9))); }

// The level of the loudest 20 ms, dB below full scale.
float loudestDb(const engine::AudioClip& clip) {
  auto m = engine::measureClip(clip.samples(), clip.sampleRate());
  return m.envelopeDb.empty() ? -120 : *std::max_element(m.envelopeDb.begin(), m.envelopeDb.end());
}

// Zero crossings a second between two times: how high the sound is there.
double crossingRate(const engine::AudioClip& clip, double from, double to) {
  const auto& s = clip.samples();
  auto a = static_cast<std::size_t>(from * clip.sampleRate()), b = std::min(s.size(), static_cast<std::size_t>(to * clip.sampleRate()));
  int n = 0;
  for (std::size_t i = a + 1; i < b; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n / (to - from);
}

class CueSounds : public ::testing::Test, public testing_support::GameWorld {
 public:
  CueSounds() {
    useGameAssets();
    StandardAssets::setPersistentDataPath(data.path().string());
    StandardAssets::resetPreferences();
  }
  ~CueSounds() override {
    engine.setService<engine::AudioDevice>(nullptr);
    StandardAssets::resetPreferences();
    StandardAssets::setPersistentDataPath({});
  }
  // The game's own cue manager, as its template places it.
  GameSounds& placeGameSounds() {
    engine::TemplateRef t = engine::Resources::global().loadTemplate("Effects/Game Sounds");
    EXPECT_NE(t, nullptr);
    return *engine.instantiate(*t)->getComponent<GameSounds>();
  }
  const GameSounds::CueSound& entry(const GameSounds& sounds, Cue cue) {
    for (const auto& c : sounds.cues)
      if (c.cue == cue && c.clip && c.clip->ensureSamples()) return c;
    ADD_FAILURE() << "no clip for cue " << static_cast<int>(cue);
    static GameSounds::CueSound none;
    return none;
  }

  testing_support::TempFolder data;
};

TEST_F(CueSounds, EachClipIsShapedForItsJob) {
  GameSounds& sounds = placeGameSounds();
  struct Shape {
    Cue cue;
    float minSeconds, maxSeconds;
    float minAttack, maxAttack;  // start to the loudest moment
    float maxFall40;             // to 40 dB below it
  };
  const Shape shapes[] = {{Cue::tap, 0.02f, 0.1f, 0, 0.01f, 0.1f},
                          {Cue::whoosh, 0.3f, 0.5f, 0.12f, 0.28f, 0.5f},  // swells in the middle
                          {Cue::win, 0.8f, 1.2f, 0, 0.6f, 1.2f},
                          {Cue::lose, 0.8f, 1.3f, 0, 0.8f, 1.3f}};
  for (const Shape& s : shapes) {
    const engine::AudioClip& clip = *entry(sounds, s.cue).clip;
    SCOPED_TRACE(clip.name);
    engine::ClipMeasures m = engine::measureClip(clip.samples(), clip.sampleRate());
    EXPECT_EQ(m.clippedSamples, 0);
    EXPECT_LT(m.peakDb, -3);
    EXPECT_GT(m.peakDb, -12);
    EXPECT_GE(clip.lengthSeconds(), s.minSeconds);
    EXPECT_LE(clip.lengthSeconds(), s.maxSeconds);
    EXPECT_GE(m.attackSeconds, s.minAttack);
    EXPECT_LE(m.attackSeconds, s.maxAttack);
    EXPECT_LE(m.fall40Seconds, s.maxFall40);
  }
  // The win rises, the loss falls.
  const engine::AudioClip& win = *entry(sounds, Cue::win).clip;
  const engine::AudioClip& lose = *entry(sounds, Cue::lose).clip;
  EXPECT_GT(crossingRate(win, 0.4, 0.6), 1.5 * crossingRate(win, 0.01, 0.1));
  EXPECT_LT(crossingRate(lose, 0.5, 0.8), 0.8 * crossingRate(lose, 0.01, 0.2));

  // The ambience loops without a seam and holds a steady level.
  const GameSounds::CueSound& ambience = entry(sounds, Cue::ambience);
  EXPECT_TRUE(ambience.loop);
  engine::ClipMeasures m = engine::measureClip(ambience.clip->samples(), ambience.clip->sampleRate());
  EXPECT_LE(m.loopStep, m.loopStepNearby);
  EXPECT_LT(std::abs(m.loopLevelDb), 3);
  auto [quietest, loudest] = std::minmax_element(m.envelopeDb.begin(), m.envelopeDb.end());
  EXPECT_LT(*loudest - *quietest, 15) << "a bed, not events";
  EXPECT_GE(ambience.clip->lengthSeconds(), 8);
}

TEST_F(CueSounds, InTheMixTheLossIsSofterThanTheWinAndTheAmbienceSitsWellUnderACrash) {
  GameSounds& sounds = placeGameSounds();
  auto level = [&](Cue cue) {
    const GameSounds::CueSound& c = entry(sounds, cue);
    return dB(c.volume) + loudestDb(*c.clip);
  };
  auto* crash = engine::Resources::global().load<engine::AudioClip>("Sounds/Car Crash 1");
  ASSERT_TRUE(crash && crash->ensureSamples());
  const float crashLevel = loudestDb(*crash);
  EXPECT_LT(level(Cue::lose), level(Cue::win) - 2);
  EXPECT_LT(level(Cue::ambience), crashLevel - 10);
  EXPECT_LT(level(Cue::tap), crashLevel);
  for (Cue cue : {Cue::tap, Cue::whoosh, Cue::win, Cue::lose, Cue::ambience}) EXPECT_GT(level(cue), crashLevel - 30) << "heard at all";
}

// Crashes and breaks as often as the sound manager's gates let them, for a second, over the
// ambience, with a whoosh, taps and the win jingle; then the same with the sound switch off.
TEST_F(CueSounds, APileUpWithEveryCueStaysBelowFullScaleAndTheSoundSwitchSilencesIt) {
  auto device = engine::OpenALDevice::openLoopback(kRate, engine::OpenALDevice::LoopbackSamples::Float);
  if (!device) GTEST_SKIP() << "OpenAL has no loopback device here";
  engine.setService<engine::AudioDevice>(device.get());
  float peak = 0;
  std::vector<float> out(static_cast<std::size_t>(kRate / 60) * 2);
  auto runMixed = [&](double seconds, auto eachFrame) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      eachFrame(f);
      runFrame();
      device->render(out.data(), kRate / 60);
      for (float v : out) peak = std::max(peak, std::abs(v));
    }
  };

  placeGameSounds();
  engine.instantiate(*engine::Resources::global().loadTemplate("Effects/Sound Manager"));
  engine::Random::seed(7);  // the loudest of eight seeds tried
  runMixed(2, [](int) {});  // the ambience comes in
  const float ambiencePeak = peak;
  auto pileUp = [&](int f) {
    if (f < 60) {  // asked every frame, heard as often as the gates open
      SoundManager::PlaySound(SoundManager::SoundType::carCrash);
      SoundManager::PlaySound(SoundManager::SoundType::gasExplosion);
    }
    if (f == 0) GameSounds::Play(Cue::win);
    if (f == 30) GameSounds::Play(Cue::whoosh);
    if (f == 12 || f == 40) GameSounds::Play(Cue::tap);
  };
  peak = 0;
  runMixed(3, pileUp);
  int crashes = 0, breaks = 0;
  for (const auto& e : engine.trace().events("sound")) {
    crashes += e["type"] == "carCrash";
    breaks += e["type"] == "gasExplosion";
  }
  EXPECT_GE(crashes, 10);
  EXPECT_GE(breaks, 10);
  RecordProperty("ambiencePeakDbfs", std::to_string(dB(ambiencePeak)));
  RecordProperty("pileUpPeakDbfs", std::to_string(dB(peak)));
  EXPECT_GT(dB(ambiencePeak), -40) << "the ambience is heard";
  EXPECT_LT(dB(ambiencePeak), -20) << "and stays under play";
  EXPECT_GT(dB(peak), -10) << "a pile-up is loud";
  EXPECT_LT(dB(peak), -1) << "with room below full scale";

  StandardAssets::setSoundOn(false);
  runMixed(0.1, [](int) {});  // the mixer eases gain changes in
  peak = 0;
  runMixed(3, pileUp);
  EXPECT_EQ(peak, 0.0f) << "the switch silences every cue";
}

}  // namespace
