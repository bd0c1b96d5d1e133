// The interface's and the game's cues: their sources, the looping ambience, and the calls that play
// them (a button's tap, the end panels' jingles).
#include <gtest/gtest.h>

#include "engine/audio/NullAudioDevice.h"
#include "StandardAssets/ButtonClick.h"
#include "StandardAssets/GameSounds.h"
#include "StandardAssets/SA.h"
#include "tests/StandardAssets/ShellWorld.h"

namespace StandardAssets {
namespace {

using Cue = GameSounds::Cue;

// Builds a mono clip of constant samples at 1000 a second, so a length of 1 gives 1000 samples.
// The tests use only its name and its duration.
std::unique_ptr<engine::AudioClip> clipOfSeconds(const char* name, float seconds) {
  return std::make_unique<engine::AudioClip>(name, 1000, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 100));
}

class CueSounds : public ::testing::Test, public testing_support::ShellWorld {
 public:
  CueSounds() { engine.setService<engine::AudioDevice>(&device); }
  // The device is a member of this class and is destroyed before the base that owns the engine, so
  // the engine has to drop its pointer here, while the device still exists.
  ~CueSounds() override { engine.setService<engine::AudioDevice>(nullptr); }

  // The cues are filled in after the component is added. That is early enough because the sources
  // are made on the first frame, so a test must call this before it runs one.
  GameSounds& makeSounds(std::vector<GameSounds::CueSound> cues) {
    auto& sounds = engine.createObject("Game Sounds").addComponent<GameSounds>();
    sounds.cues = std::move(cues);
    return sounds;
  }
  // The "sound" events as "type:clip", in order.
  std::vector<std::string> heard() {
    std::vector<std::string> out;
    for (const auto& e : events("sound"))
      if (e.contains("type")) out.push_back(e["type"].get<std::string>() + ":" + e["clip"].get<std::string>());
    return out;
  }

  engine::NullAudioDevice device{engine.time()};
  std::unique_ptr<engine::AudioClip> tap = clipOfSeconds("Tap", 0.07f);
  std::unique_ptr<engine::AudioClip> win = clipOfSeconds("Win Jingle", 1);
  std::unique_ptr<engine::AudioClip> lose = clipOfSeconds("Lose Jingle", 1);
  std::unique_ptr<engine::AudioClip> street = clipOfSeconds("Street", 2);
};

TEST_F(CueSounds, EachCuePlaysOnASourceOfItsOwnMadeOnceAtItsVolume) {
  GameSounds& sounds = makeSounds({{Cue::tap, tap.get(), 0.5f}, {Cue::win, win.get(), 0.7f}});
  // This play is dropped, not queued: the list of sounds heard below starts with the five taps
  // made after the frame.
  GameSounds::Play(Cue::tap);  // before the first frame: no sources yet
  EXPECT_EQ(GameSounds::current(), nullptr);
  runFrame();
  ASSERT_EQ(GameSounds::current(), &sounds);
  ASSERT_EQ(sounds.transform().childCount(), 2);
  // Five plays within one frame share the cue's single source, and each still reaches the device:
  // 5 here and 1 later make the 6 counted below.
  for (int i = 0; i < 5; ++i) GameSounds::Play(Cue::tap);
  GameSounds::Play(Cue::win);
  // Long enough for the 0.07 s taps to end but not the 1 s jingle, so after one more tap each
  // source has exactly one sound playing.
  runFrames(30);
  GameSounds::Play(Cue::tap);

  EXPECT_EQ(sounds.transform().childCount(), 2) << "nothing is made per play";
  EXPECT_EQ(heard(), (std::vector<std::string>{"tap:Tap", "tap:Tap", "tap:Tap", "tap:Tap", "tap:Tap", "win:Win Jingle", "tap:Tap"}));
  EXPECT_EQ(device.plays().count("Tap"), 6);
  EXPECT_FLOAT_EQ(device.plays().recent().back().volume, 0.5f);
  EXPECT_EQ(sounds.sourceOf(Cue::tap)->playingCount(), 1);
  EXPECT_EQ(sounds.sourceOf(Cue::win)->playingCount(), 1) << "the taps did not cut the jingle";
}

TEST_F(CueSounds, ALoopStartsOnTheFirstFrameRisesOnRealTimeAndKeepsPlaying) {
  // The last three values are the full volume, the loop flag and the seconds the sound takes to
  // rise to that volume.
  GameSounds& sounds = makeSounds({{Cue::ambience, street.get(), 0.2f, true, 1.0f}});
  engine.time().timeScale = 0;  // a paused game hears it come in all the same
  runFrame();
  engine::AudioSource* source = sounds.sourceOf(Cue::ambience);
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(heard(), (std::vector<std::string>{"ambience:Street"}));
  // Half of the 1 s rise gives half of 0.2, so 0.1. The next 0.6 s pass the end of the rise, and
  // the volume must stop at 0.2 instead of growing on.
  runSeconds(0.5);
  EXPECT_NEAR(source->volume, 0.1f, 0.01f);
  runSeconds(0.6);
  EXPECT_FLOAT_EQ(source->volume, 0.2f);
  runSeconds(3);  // past the clip's end
  EXPECT_TRUE(source->isPlaying());
  GameSounds::Play(Cue::ambience);  // already playing: not restarted
  EXPECT_EQ(heard().size(), 1u);
  EXPECT_EQ(device.plays().count("Street"), 1);
}

TEST_F(CueSounds, ACueWithoutAClipWarnsOnceAndASceneWithoutTheManagerIsSilent) {
  // With no manager in the scene a play is a silent no-op, without even a warning.
  GameSounds::Play(Cue::tap);
  EXPECT_TRUE(heard().empty());
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);

  // Two ways to lack a clip: whoosh is not in the list at all, and lose is listed with a null
  // clip. Whoosh is played twice but warns once, so the count is 2 and not 3.
  GameSounds& sounds = makeSounds({{Cue::tap, tap.get()}, {Cue::lose, nullptr}});
  runFrame();
  GameSounds::Play(Cue::whoosh);
  GameSounds::Play(Cue::whoosh);
  GameSounds::Play(Cue::lose);
  EXPECT_TRUE(heard().empty());
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 2);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "GameSounds: no clip for the cue whoosh"));

  engine.destroy(sounds.object());
  // The frame lets the destruction take effect; after it the static pointer must be null, or the
  // next play would use a dead object.
  runFrame();
  EXPECT_EQ(GameSounds::current(), nullptr);
  GameSounds::Play(Cue::tap);
  EXPECT_TRUE(heard().empty());
}

TEST_F(CueSounds, AButtonTapsAsItActsAndTheEndPanelsComeInOnTheirJingles) {
  makeSounds({{Cue::tap, tap.get()}, {Cue::win, win.get()}, {Cue::lose, lose.get()}});
  auto& button = engine.createObject("Button").addComponent<ButtonClick>();
  button.singleClick = true;
  runFrame();
  button.onPointerDown({});
  EXPECT_TRUE(heard().empty()) << "a press only dips";
  button.onPointerUp({});
  button.onPointerClick({});
  button.onPointerClick({});  // a single-click button acts, and taps, once
  EXPECT_EQ(heard(), (std::vector<std::string>{"tap:Tap"}));

  // Sets the playing state directly, without StartGame. EndGame needs that state, so the win
  // sounds, the following loss is ignored, and the lose jingle comes only after the state is set
  // again.
  SA::IsGame(true);
  SA::EndGame(true, 0);
  SA::EndGame(false, 0);  // not playing any more: no second jingle
  SA::IsGame(true);
  SA::EndGame(false, 0);
  EXPECT_EQ(heard(), (std::vector<std::string>{"tap:Tap", "win:Win Jingle", "lose:Lose Jingle"}));
}

}  // namespace
}  // namespace StandardAssets
