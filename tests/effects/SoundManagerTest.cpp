/*
 * Checks how requests for a kind of sound become plays on a device that only keeps time. The
 * static PlaySound reaches the manager once that has had its first frame, picks one of the kind's
 * clips, plays it on the kind's own source and shuts the kind's gate for 0.08 s. Gates and delays
 * run on game time, so the tests step the world in frames of 0.02 s and then count the device's
 * plays or read the traced clip names.
 */
#include "effects/SoundManager.h"

#include <set>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/audio/AudioWorld.h"

namespace effects {
namespace {

using Type = SoundManager::SoundType;
using testing_support::clipOfSeconds;

// 50 frames a second: the 0.08 s gate is four frames.
class SoundManagerTest : public testing::Test {
 protected:
  SoundManagerTest() {
    manager = &world.engine.createObject("Sounds").addComponent<SoundManager>();
    // The order matters to the tests: sources[0] and sounds[0] belong to carCrash, sources[1] and
    // sounds[1] to gasExplosion.
    manager->sounds = {{"carCrash", Type::carCrash, {crash.get()}},
                       {"gasExplosion", Type::gasExplosion, {boom1.get(), boom2.get(), boom3.get()}}};
    world.runFrame();
    // 0.1 s is five frames, one more than the gate needs, so the first request of a test is not
    // dropped.
    world.runSeconds(0.1);  // the gates start shut
  }
  long plays() const { return world.device.plays().total(); }

  // The clips are declared before the world and therefore destroyed after it; the manager's
  // entries hold plain pointers to them.
  std::unique_ptr<engine::AudioClip> crash = clipOfSeconds("crash", 0.3f);
  std::unique_ptr<engine::AudioClip> boom1 = clipOfSeconds("boom 1", 0.3f);
  std::unique_ptr<engine::AudioClip> boom2 = clipOfSeconds("boom 2", 0.3f);
  std::unique_ptr<engine::AudioClip> boom3 = clipOfSeconds("boom 3", 0.3f);
  testing_support::AudioWorld world;
  SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, OneKindSoundsOncePerGatePeriod) {
  ASSERT_EQ(SoundManager::current(), manager);
  SoundManager::PlaySound(Type::carCrash);
  SoundManager::PlaySound(Type::carCrash);
  EXPECT_EQ(plays(), 1) << "the second crash of the frame is dropped";
  world.runFrames(3);  // 0.06 s
  SoundManager::PlaySound(Type::carCrash);
  EXPECT_EQ(plays(), 1);
  world.runFrame();  // 0.08 s: the gate opens
  SoundManager::PlaySound(Type::carCrash);
  EXPECT_EQ(plays(), 2);
  const auto events = world.engine.trace().events("sound");
  // Four requests but two events: a request dropped at the gate leaves no trace.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["type"], "carCrash");
  EXPECT_EQ(events[0]["clip"], "crash");
}

TEST_F(SoundManagerTest, DifferentKindsPlayInOneFrameEachOnItsOwnSource) {
  SoundManager::PlaySound(Type::carCrash, 1, 1.5f);
  SoundManager::PlaySound(Type::gasExplosion, 0.5f);
  EXPECT_EQ(plays(), 2);
  std::vector<engine::AudioSource*> sources;
  manager->object().getComponentsInChildren(sources);
  // One source per entry, so the pitch of 1.5 set for the crash does not touch the explosion.
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0]->playingCount(), 1);
  EXPECT_EQ(sources[1]->playingCount(), 1);
  EXPECT_EQ(sources[0]->pitch, 1.5f);
  EXPECT_FLOAT_EQ(world.device.plays().recent().back().volume, 0.5f);
}

TEST_F(SoundManagerTest, LongPlaysOverlapWithoutCuttingEachOtherOff) {
  std::unique_ptr<engine::AudioClip> longBoom = clipOfSeconds("long boom", 2.0f);
  manager->sounds[1].audioClip = {longBoom.get()};
  // Requests 0.1 s apart all pass the gate. The loop ends at 0.8 s, when the first 2 s clip is
  // still sounding, so all eight must be counted.
  for (int i = 0; i < 8; ++i) {
    SoundManager::PlaySound(Type::gasExplosion);
    world.runSeconds(0.1);
  }
  std::vector<engine::AudioSource*> sources;
  manager->object().getComponentsInChildren(sources);
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[1]->playingCount(), 8) << "a pile-up of explosions all ring out";
}

TEST_F(SoundManagerTest, StoppedGameTimeKeepsAShutGateShut) {
  SoundManager::PlaySound(Type::carCrash);
  world.engine.time().timeScale = 0;
  // A full second of frames passes, far more than the gate period, yet none of it is game time.
  world.runSeconds(1);
  SoundManager::PlaySound(Type::carCrash);
  EXPECT_EQ(plays(), 1);
  world.engine.time().timeScale = 1;
  world.runSeconds(0.1);
  SoundManager::PlaySound(Type::carCrash);
  EXPECT_EQ(plays(), 2);
}

TEST_F(SoundManagerTest, ADelayedPlayWaitsOnGameTimeAndLeavesTheGateOpenMeanwhile) {
  SoundManager::PlaySound(Type::gasExplosion, 1, 1, 0.5f);
  EXPECT_EQ(plays(), 0);
  SoundManager::PlaySound(Type::gasExplosion);
  EXPECT_EQ(plays(), 1) << "the delayed request did not shut the gate";
  // 0.48 s is 24 frames, just short of the delay; the two frames after that reach 0.52 s.
  world.runSeconds(0.48);
  EXPECT_EQ(plays(), 1);
  world.runSeconds(0.04);
  EXPECT_EQ(plays(), 2) << "plays at its time although the gate shut again in between";
}

TEST_F(SoundManagerTest, EachPlayPicksOneVariantAndAllComeUp) {
  std::set<std::string> heard;
  // With even draws from three clips, the chance that 60 plays miss one is about one in ten
  // billion. The 0.1 s between requests keeps the gate from dropping any, hence exactly 60 plays.
  for (int i = 0; i < 60; ++i) {
    SoundManager::PlaySound(Type::gasExplosion);
    world.runSeconds(0.1);
  }
  for (const auto& e : world.engine.trace().events("sound")) heard.insert(e["clip"].get<std::string>());
  EXPECT_EQ(heard, (std::set<std::string>{"boom 1", "boom 2", "boom 3"}));
  EXPECT_EQ(plays(), 60);
}

// Requests that cannot be served are ignored, with one warning per kind.
TEST(SoundManagerRequests, ThatCannotBeServedAreIgnoredWithOneWarningPerKind) {
  auto clip = clipOfSeconds("crash", 0.3f);
  struct Case {
    const char* what;
    std::vector<SoundManager::Sounds> sounds;
    bool started;
  };
  // The second case has the right entry but a list of only one, so the kind has no slot. The third
  // has two slots, both taken by carCrash. The fourth finds its entry and has nothing to play.
  const std::vector<Case> cases = {
      {"before the manager's first frame", {{"carCrash", Type::carCrash, {clip.get()}}}, false},
      {"a kind with no slot", {{"gasExplosion", Type::gasExplosion, {clip.get()}}}, true},
      {"a kind with no entry", {{"x", Type::carCrash, {clip.get()}}, {"y", Type::carCrash, {clip.get()}}}, true},
      {"an entry without clips", {{"carCrash", Type::carCrash, {}}, {"gasExplosion", Type::gasExplosion, {}}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new world and manager, and each must warn again: the memory of having
    // warned does not carry over.
    testing_support::AudioWorld world;
    auto& manager = world.engine.createObject("Sounds").addComponent<SoundManager>();
    manager.sounds = c.sounds;
    // Opens the gates first, so that silence is due to the entry and not to a shut gate. The case
    // that is not started must not run a single frame, as that would start the manager.
    if (c.started) world.runSeconds(0.2);
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
      SoundManager::PlaySound(Type::gasExplosion);
      if (c.started) world.runSeconds(0.1);
    }
    EXPECT_EQ(world.device.plays().total(), 0);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "gasExplosion"));
  }
}

}  // namespace
}  // namespace effects

namespace effects {
namespace {

// The clips are made ready for the device on the first frame: where nothing is heard (headless
// runs) a synthesized clip is never made, and still plays for its length.
TEST(SoundManagerClips, ADeviceThatOnlyKeepsTimeNeverMakesTheSamples) {
  testing_support::AudioWorld world;
  engine::AudioClip crash;
  crash.synth = {engine::ClipSynth{}};  // a quarter second of tone
  auto& manager = world.engine.createObject("Sounds").addComponent<SoundManager>();
  manager.sounds = {{"carCrash", SoundManager::SoundType::carCrash, {&crash}}};
  world.runFrame();
  world.runSeconds(0.1);
  SoundManager::PlaySound(SoundManager::SoundType::carCrash, 1, 1, 0);
  world.runFrame();
  EXPECT_EQ(world.device.plays().total(), 1);
  EXPECT_EQ(world.device.playingVoiceCount(), 1);
  EXPECT_TRUE(crash.samples().empty());
  // Longer than the quarter second of tone, so the voice has ended by itself although there were
  // never samples to run out of.
  world.runSeconds(0.3);
  EXPECT_EQ(world.device.playingVoiceCount(), 0);
}

}  // namespace
}  // namespace effects
