/*
 * Exercises an audio device that makes no sound but keeps books: plays go into a log and the
 * engine's trace, and a voice counts as playing until the engine's clock has covered its clip.
 * Most tests take the device from an AudioWorld, create a voice, play a clip on it and then run
 * frames to move time on. The timing sums rest on frames of 0.02 s. Logging and voice state are
 * separate, so a play can be counted even when no voice ends up sounding.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/audio/AudioWorld.h"

using engine::kNoVoice;
using testing_support::AudioWorld;
using testing_support::clipOfSeconds;

TEST(NullAudioDevice, AccountsForEveryPlayAndTracesIt) {
  AudioWorld w;
  auto crash = clipOfSeconds("crash", 0.5f);
  auto boom = clipOfSeconds("boom", 0.5f);
  auto v = w.device.createVoice();
  w.device.play(v, *crash, 0.8f, 1.25f);
  w.device.play(v, *crash, 0.4f, 1.0f);
  // The third play on one voice: each replaces what the voice was doing, yet all three stay in the
  // log.
  w.device.play(v, *boom, 1.0f, 0.5f);

  EXPECT_EQ(w.device.plays().total(), 3);
  EXPECT_EQ(w.device.plays().count("crash"), 2);
  EXPECT_EQ(w.device.plays().count("boom"), 1);
  EXPECT_EQ(w.device.plays().count("other"), 0);
  auto recent = w.device.plays().recent();
  ASSERT_EQ(recent.size(), 3u);
  EXPECT_EQ(recent[0].clip, "crash");
  EXPECT_FLOAT_EQ(recent[0].volume, 0.8f);
  EXPECT_FLOAT_EQ(recent[0].pitch, 1.25f);
  EXPECT_EQ(recent[2].clip, "boom");

  auto events = w.engine.trace().events("voice_play");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["clip"], "crash");
  EXPECT_EQ(events[0]["volume"], 0.8);  // rounded, not 0.800000011920929
  EXPECT_EQ(events[0]["pitch"], 1.25);
}

TEST(NullAudioDevice, RecentPlaysKeepTheLastOnesInOrder) {
  AudioWorld w;
  auto a = clipOfSeconds("a", 0.1f);
  auto b = clipOfSeconds("b", 0.1f);
  auto v = w.device.createVoice();
  const int plays = static_cast<int>(engine::PlayLog::kRecent) + 10;
  // The volume encodes the play's index, so the log can be checked for which plays it dropped.
  // With ten more plays than it holds, the oldest one left is number 10, while total() still
  // counts them all.
  for (int i = 0; i < plays; ++i) w.device.play(v, i == plays - 1 ? *b : *a, static_cast<float>(i) / plays, 1);
  auto recent = w.device.plays().recent();
  ASSERT_EQ(recent.size(), engine::PlayLog::kRecent);
  EXPECT_FLOAT_EQ(recent.front().volume, 10.0f / plays);
  EXPECT_EQ(recent.back().clip, "b");
  EXPECT_EQ(w.device.plays().total(), plays);
}

TEST(NullAudioDevice, AVoicePlaysForItsClipsLengthOverPitch) {
  struct Case {
    float pitch;
    bool loop;
    int framesPlaying;  // frames of 0.02 s after which the 0.505 s clip still sounds
  };
  // Frames are the clip's length over pitch, rounded up: 0.505 / 0.02 = 25.25 gives 26, 0.2525 /
  // 0.02 gives 13 and 1.01 / 0.02 gives 51. The odd length keeps the end off a frame boundary. The
  // looping clip never ends, so it runs into the loop's limit of 200.
  const Case cases[] = {{1.0f, false, 26}, {2.0f, false, 13}, {0.5f, false, 51}, {1.0f, true, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.loop ? " loop" : ""));
    AudioWorld w;
    auto clip = clipOfSeconds("tone", 0.505f);
    w.runFrame();
    auto v = w.device.createVoice();
    w.device.play(v, *clip, 1, c.pitch, c.loop);
    int frames = 0;
    while (w.device.isPlaying(v) && frames < 200) {
      w.runFrame();
      ++frames;
    }
    EXPECT_EQ(frames, c.framesPlaying);
  }
}

TEST(NullAudioDevice, ChangingPitchMidPlayKeepsWhatHasPlayed) {
  AudioWorld w;
  auto clip = clipOfSeconds("tone", 1.0f);
  auto v = w.device.createVoice();
  w.device.play(v, *clip, 1, 1);
  w.runFrames(25);  // half the clip
  // The new pitch applies only to the half still to play. 0.5 s at double speed is 12.5 frames, so
  // the voice sounds after 12 and is done after 13.
  w.device.setVoiceLevels(v, 0.5f, 2.0f);
  EXPECT_FLOAT_EQ(w.device.voiceVolume(v), 0.5f);
  w.runFrames(12);  // the other half at double speed takes 0.25 s
  EXPECT_TRUE(w.device.isPlaying(v));
  w.runFrames(1);
  EXPECT_FALSE(w.device.isPlaying(v));
}

TEST(NullAudioDevice, StopRestartAndFreeVoices) {
  AudioWorld w;
  auto clip = clipOfSeconds("tone", 1.0f);
  auto a = w.device.createVoice();
  auto b = w.device.createVoice();
  w.device.play(a, *clip, 1, 1);
  w.device.play(b, *clip, 1, 1);
  EXPECT_EQ(w.device.playingVoiceCount(), 2);
  w.device.stop(a);
  EXPECT_FALSE(w.device.isPlaying(a));
  EXPECT_TRUE(w.device.isPlaying(b));

  w.runFrames(40);
  w.device.play(b, *clip, 1, 1);  // from the start again
  // 1.6 s after the first play but only 0.8 s into the second, so the 1 s clip still sounds only
  // if play() restarted it.
  w.runFrames(40);
  EXPECT_TRUE(w.device.isPlaying(b));

  w.device.destroyVoice(a);
  EXPECT_EQ(w.device.liveVoiceCount(), 1);
  EXPECT_FALSE(w.device.isPlaying(a));
  // A voice id kept after destroyVoice() may therefore come to mean someone else's voice.
  EXPECT_EQ(w.device.createVoice(), a);  // the freed slot is reused
  w.device.destroyVoice(42);             // unknown voices are ignored
  w.device.play(kNoVoice, *clip, 1, 1);  // accounted, plays nowhere
  // Two first plays, the restart of b and the one without a voice.
  EXPECT_EQ(w.device.plays().total(), 4);
}

TEST(NullAudioDevice, RunningOutOfVoicesIsLoggedNotFatal) {
  testing_support::TestWorld w;
  // Built directly instead of through AudioWorld so that the limit can be two voices.
  engine::NullAudioDevice device(w.engine.time(), 2);
  // Must exist before the createVoice() call that fails, or the warning would go by uncaptured.
  engine::LogCapture log;
  EXPECT_NE(device.createVoice(), kNoVoice);
  EXPECT_NE(device.createVoice(), kNoVoice);
  EXPECT_EQ(device.createVoice(), kNoVoice);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "voices are in use"));
}

TEST(NullAudioDevice, MutedPlaysAreStillAccountedFor) {
  AudioWorld w;
  auto clip = clipOfSeconds("tone", 1.0f);
  auto v = w.device.createVoice();
  w.device.setMuted(true);
  w.device.play(v, *clip, 1, 1);
  EXPECT_TRUE(w.device.muted());
  EXPECT_EQ(w.device.plays().count("tone"), 1);
  EXPECT_TRUE(w.device.isPlaying(v));
}

TEST(NullAudioDevice, OddLevelsAreMadeSafe) {
  AudioWorld w;
  auto clip = clipOfSeconds("tone", 1.0f);
  auto v = w.device.createVoice();
  // Length is divided by pitch, so a pitch of zero has to become something positive or the clip
  // would never end.
  w.device.play(v, *clip, -1, 0);
  EXPECT_FLOAT_EQ(w.device.voiceVolume(v), 0.0f);
  EXPECT_GT(w.device.voicePitch(v), 0.0f);
  // Clamping alone does not settle NaN, as its comparisons are false; here it becomes silence, and
  // an infinite pitch becomes normal speed.
  w.device.play(v, *clip, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(w.device.voiceVolume(v), 0.0f);
  EXPECT_FLOAT_EQ(w.device.voicePitch(v), 1.0f);
}

TEST(NullAudioDevice, AnEmptyClipIsAccountedButSilent) {
  AudioWorld w;
  engine::AudioClip empty("empty", 44100, 1, {});
  auto clip = clipOfSeconds("tone", 1.0f);
  auto v = w.device.createVoice();
  w.device.play(v, *clip, 1, 1);
  w.device.play(v, empty, 1, 1);  // replaces what the voice played
  EXPECT_FALSE(w.device.isPlaying(v));
  EXPECT_EQ(w.device.plays().count("empty"), 1);
}
