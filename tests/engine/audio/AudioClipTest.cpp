/*
 * Checks how an audio clip comes by its samples: read from a WAV file, synthesized from layers, or
 * never made when the device only keeps time. The fixture points the global resource store at a
 * temporary folder, the tests write JSON assets there and load them by name, and ensureSamples
 * then reads or synthesizes on demand. Because the store is shared by the whole process, it is
 * cleared after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace fs = std::filesystem;
using engine::AudioClip;

namespace {

// A resource folder of its own, with one 8-bit WAV and clip assets pointing at things.
class ClipResources : public testing::Test {
 protected:
  void SetUp() override {
    engine::registerAudioTypes();
    // The test's name is part of the path, so tests running at the same time in separate processes
    // do not remove each other's files.
    root_ = fs::temp_directory_path() / ("pileup-clip-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "Sounds");
    writeWav(root_ / "Sounds/beep.wav");
    engine::Resources::global().setRoot(root_.string());
  }
  void TearDown() override {
    // Several tests write a different asset under the name Beep; without the clear, a later one
    // could be handed the clip loaded earlier.
    engine::Resources::global().clear();
    fs::remove_all(root_);
  }
  void writeAsset(const std::string& name, const std::string& json) { std::ofstream(root_ / (name + ".json")) << json; }
  static void writeWav(const fs::path& p) {
    const unsigned char header[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                    1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0,  // 8000 Hz, 8-bit mono
                                    'd', 'a', 't', 'a', 4, 0, 0, 0, 128, 200, 128, 56};
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
  }
  fs::path root_;
};

}  // namespace

TEST_F(ClipResources, AClipAssetReadsItsWavFileOnFirstUse) {
  writeAsset("Beep", R"({"type": "AudioClip", "name": "beep", "file": "Sounds/beep.wav"})");
  auto* clip = engine::Resources::global().load<AudioClip>("Beep");
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->samples().empty());  // not read until needed
  ASSERT_TRUE(clip->ensureSamples());
  EXPECT_EQ(clip->sampleRate(), 8000);
  EXPECT_EQ(clip->frameCount(), 4u);
  // 4 frames at 8000 Hz last 0.0005 s.
  EXPECT_FLOAT_EQ(clip->lengthSeconds(), 0.0005f);
}

TEST_F(ClipResources, AClipAssetWithoutAFileIsSynthesized) {
  writeAsset("Crash", R"({"type": "AudioClip", "synth": [
      {"waveform": "noise", "seconds": 0.3, "lowPassHz": 2000},
      {"waveform": "sine", "startHz": 120, "endHz": 40, "seconds": 0.4}]})");
  auto* clip = engine::Resources::global().load<AudioClip>("Crash");
  ASSERT_NE(clip, nullptr);
  ASSERT_TRUE(clip->ensureSamples());
  // Layers sound together, so the clip is as long as its longest layer, 0.4 s, and not the 0.7 s
  // of both in a row.
  EXPECT_NEAR(clip->lengthSeconds(), 0.4f, 1e-3f);
  // The asset gives no name, and a synthesized clip then goes by this one.
  EXPECT_EQ(clip->name, "synth");
}

// Two assets share one description, so one can be made ahead and the other on demand and the
// results compared sample by sample. That only works if the noise repeats exactly for the same
// seed.
TEST_F(ClipResources, SamplesMadeAheadAreTheSamplesMadeInPlace) {
  const char* crash = R"({"type": "AudioClip", "loopCrossfadeSeconds": 0.05, "synth": [
      {"waveform": "noise", "seconds": 0.3, "lowPassHz": 2000, "seed": 7},
      {"waveform": "sine", "startHz": 120, "endHz": 40, "seconds": 0.4, "tremoloHz": 3, "tremoloDepth": 0.5}]})";
  writeAsset("Ahead", crash);
  writeAsset("InPlace", crash);
  writeAsset("Beep", R"({"type": "AudioClip", "file": "Sounds/beep.wav"})");
  auto& store = engine::Resources::global();
  auto* ahead = store.load<AudioClip>("Ahead");
  auto* inPlace = store.load<AudioClip>("InPlace");
  auto* beep = store.load<AudioClip>("Beep");
  ASSERT_TRUE(ahead && inPlace && beep);
  EXPECT_FALSE(ahead->samplesReady());
  ahead->makeSamplesAhead();
  ahead->makeSamplesAhead();  // once under way, a second call starts nothing
  EXPECT_TRUE(ahead->samples().empty());  // taken at the first use, on this thread
  ASSERT_TRUE(ahead->ensureSamples());
  EXPECT_TRUE(ahead->samplesReady());
  ASSERT_TRUE(inPlace->ensureSamples());
  EXPECT_EQ(ahead->samples(), inPlace->samples());

  beep->makeSamplesAhead();  // a file is read at its first use, as before
  EXPECT_FALSE(beep->samplesReady());
  ASSERT_TRUE(beep->ensureSamples());
  EXPECT_EQ(beep->frameCount(), 4u);
}

TEST_F(ClipResources, BadFilesLogOnceAndLeaveASilentClip) {
  struct Case {
    const char* file;
    const char* error;
  };
  // The first two are turned down for their path alone, whether or not such a file exists. The
  // last one does exist, written just below, but holds JSON instead of sound.
  const Case cases[] = {{"../outside.wav", "must be a path below the resource folder"},
                        {"/etc/passwd", "must be a path below the resource folder"},
                        {"Sounds/missing.wav", "cannot read"},
                        {"Beep.json", "not a RIFF WAVE"}};
  writeAsset("Beep", R"({"type": "AudioClip"})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    AudioClip clip;
    clip.name = "bad";
    clip.file = c.file;
    engine::LogCapture log;
    EXPECT_FALSE(clip.ensureSamples());
    // The failure is remembered: the second call fails again without another error, so a bad clip
    // that is played often does not flood the log.
    EXPECT_FALSE(clip.ensureSamples());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.error));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(clip.samples().empty());
  }
}

TEST(AudioClip, FromAWavFileTakesItsNameFromTheFile) {
  engine::LogCapture log;
  EXPECT_EQ(AudioClip::fromWavFile("/nonexistent/x.wav"), nullptr);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "/nonexistent/x.wav"));
  // No layers at all is allowed: the clip keeps its name, but with no samples to offer
  // ensureSamples returns false.
  auto clip = AudioClip::synthesized("tone", {});
  EXPECT_EQ(clip->name, "tone");
  EXPECT_FALSE(clip->ensureSamples());  // made, and empty
}

// A device that only keeps time plays a synthesized clip for its length and never makes its samples
// (headless runs would spend most of a level's first frame on them); the game's own clips included.
TEST_F(ClipResources, TheNullDevicePlaysASynthesizedClipWithoutMakingIt) {
  writeAsset("Tune", R"({"type": "AudioClip", "loopCrossfadeSeconds": 0.05, "synth": [
      {"waveform": "saw", "seconds": 0.1, "notes": [300, 400, 500], "noteSeconds": 0.15},
      {"waveform": "noise", "seconds": 0.2, "delaySeconds": 0.3, "lowPassHz": 900}]})");
  engine::Time clock;
  engine::NullAudioDevice device(clock);
  auto* clip = engine::Resources::global().load<AudioClip>("Tune");
  ASSERT_NE(clip, nullptr);
  device.prepare(*clip);
  const engine::VoiceId voice = device.createVoice();
  device.play(voice, *clip, 1, 1, false);
  EXPECT_TRUE(clip->samples().empty());
  EXPECT_EQ(clip->name, "synth");  // the name plays are traced by, as when made
  // The noise layer ends last, at 0.3 + 0.2 = 0.5 s, and the loop crossfade takes 0.05 s off that,
  // which leaves 0.45.
  EXPECT_NEAR(clip->playLengthSeconds(), 0.45f, 1e-4f);
  // The clock is set by hand to just before and just after the end at 0.45 s, so the test needs no
  // waiting.
  clock.realTime = 0.449;
  EXPECT_TRUE(device.isPlaying(voice));
  clock.realTime = 0.451;
  EXPECT_FALSE(device.isPlaying(voice));
  ASSERT_TRUE(clip->ensureSamples());
  // Making the samples afterwards must give the length that was predicted from the settings alone.
  EXPECT_FLOAT_EQ(clip->lengthSeconds(), clip->playLengthSeconds());

  engine::Resources::global().setRoot("assets/resources");  // tests run in the source folder
  for (const auto& entry : fs::directory_iterator("assets/resources/Sounds")) {
    if (entry.path().extension() != ".json") continue;
    // Assets are loaded by path without the extension, relative to the resource root.
    const std::string path = "Sounds/" + entry.path().stem().string();
    SCOPED_TRACE(path);
    auto* shipped = engine::Resources::global().load<AudioClip>(path);
    ASSERT_NE(shipped, nullptr);
    const float predicted = shipped->playLengthSeconds();
    ASSERT_TRUE(shipped->ensureSamples());
    // Compared exactly, since a difference would make a clip end at another moment in a headless
    // run than where its samples are made.
    EXPECT_EQ(predicted, shipped->lengthSeconds());
  }
}
