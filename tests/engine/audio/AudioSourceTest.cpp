#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioWorld.h"

using engine::AudioSource;
using testing_support::AudioWorld;
using testing_support::clipOfSeconds;

namespace {

AudioSource& addSource(testing_support::TestWorld& w, int voices = 4) {
  auto& o = w.engine.createObject("speaker");
  o.setActive(false);
  auto& s = o.addComponent<AudioSource>();
  s.voices = voices;
  o.setActive(true);
  return s;
}

}  // namespace

TEST(AudioSource, OneShotsOverlapOnSeparateVoices) {
  AudioWorld w;
  auto crash = clipOfSeconds("crash", 1.0f);
  AudioSource& s = addSource(w);
  EXPECT_EQ(w.device.liveVoiceCount(), 4);  // taken on wake, not per play
  s.playOneShot(crash.get(), 1);
  w.runFrames(10);
  s.playOneShot(crash.get(), 0.5f);
  s.playOneShot(crash.get(), 0.25f);
  EXPECT_EQ(s.playingCount(), 3);
  EXPECT_EQ(w.device.playingVoiceCount(), 3);
  EXPECT_EQ(w.device.liveVoiceCount(), 4);
  w.runFrames(45);  // the first one ends at 1 s, the others 0.2 s later
  EXPECT_EQ(s.playingCount(), 2);
  w.runFrames(10);
  EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSource, AFullSourceReplacesItsOldestOneShot) {
  AudioWorld w;
  auto a = clipOfSeconds("a", 2.0f);
  auto b = clipOfSeconds("b", 2.0f);
  AudioSource& s = addSource(w, 3);  // play() voice + two one-shot voices
  s.playOneShot(a.get());
  w.runFrames(5);
  s.playOneShot(a.get());
  w.runFrames(5);
  s.playOneShot(b.get());  // replaces the first, which started earliest
  EXPECT_EQ(s.playingCount(), 2);
  w.runFrames(45);  // 1.0 s after the second began it must still play: it was not the one replaced
  EXPECT_EQ(s.playingCount(), 2);
  w.runFrames(52);  // the second ends at 2.1 s; b plays until 2.2 s
  EXPECT_EQ(s.playingCount(), 1);
}

TEST(AudioSource, PlayRestartsItsClipWithoutCuttingOneShots) {
  AudioWorld w;
  auto music = clipOfSeconds("music", 1.0f);
  auto blip = clipOfSeconds("blip", 1.0f);
  AudioSource& s = addSource(w);
  s.clip = music.get();
  s.play();
  s.playOneShot(blip.get());
  w.runFrames(40);
  s.play();  // from the start: still playing 0.9 s later
  EXPECT_EQ(s.playingCount(), 2);
  w.runFrames(15);
  EXPECT_EQ(s.playingCount(), 1);  // the one-shot ended at 1 s
  EXPECT_EQ(w.device.plays().count("music"), 2);
}

TEST(AudioSource, VolumeScalesAndPitchReachTheDevice) {
  AudioWorld w;
  auto clip = clipOfSeconds("hit", 1.0f);
  AudioSource& s = addSource(w);
  s.volume = 0.5f;
  s.pitch = 1.5f;
  s.playOneShot(clip.get(), 0.8f);
  auto last = w.device.plays().recent().back();
  EXPECT_FLOAT_EQ(last.volume, 0.4f);
  EXPECT_FLOAT_EQ(last.pitch, 1.5f);

  // A new pitch applies to what still plays, as the spoken-for voices of a real device would.
  s.pitch = 0.75f;
  w.runFrame();
  int checked = 0;
  for (engine::VoiceId v = 0; v < 4; ++v)
    if (w.device.isPlaying(v)) {
      EXPECT_FLOAT_EQ(w.device.voicePitch(v), 0.75f);
      EXPECT_FLOAT_EQ(w.device.voiceVolume(v), 0.4f);
      ++checked;
    }
  EXPECT_EQ(checked, 1);
}

TEST(AudioSource, DisablingStopsAndDestroyingFreesVoices) {
  AudioWorld w;
  auto clip = clipOfSeconds("hum", 5.0f);
  AudioSource& s = addSource(w);
  s.playOneShot(clip.get());
  s.setEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  engine::LogCapture log;
  s.playOneShot(clip.get());  // ignored with one warning
  s.playOneShot(clip.get());
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(w.device.plays().total(), 1);
  w.engine.destroy(s.object());
  w.runFrame();
  EXPECT_EQ(w.device.liveVoiceCount(), 0);
}

TEST(AudioSource, WithoutADeviceNothingPlaysAndOneWarningSaysWhy) {
  testing_support::TestWorld w;
  auto clip = clipOfSeconds("hit", 1.0f);
  engine::LogCapture log;
  AudioSource& s = addSource(w);
  s.playOneShot(clip.get());
  s.playOneShot(clip.get());
  s.playOneShot(nullptr);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no audio device"));
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "without a clip"));
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 2);
}

TEST(AudioSource, ADeviceGoneBeforeTheSceneIsLeftAlone) {
  auto clip = clipOfSeconds("hit", 1.0f);
  testing_support::TestWorld w;
  {
    engine::NullAudioDevice device(w.engine.time());
    w.engine.setService<engine::AudioDevice>(&device);
    addSource(w).playOneShot(clip.get());
    w.engine.setService<engine::AudioDevice>(nullptr);
  }
  w.runFrame();  // late frame and tear-down must not touch the destroyed device
}
