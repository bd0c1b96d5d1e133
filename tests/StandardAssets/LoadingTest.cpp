// The load-operation counter, the screen fade, the loaders, the fill bar and the loading image.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "StandardAssets/FadeScript.h"
#include "StandardAssets/LoadFillBar.h"
#include "StandardAssets/LoadScript.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SettingsData.h"
#include "tests/StandardAssets/ShellWorld.h"

namespace StandardAssets {
namespace {

using LoadingType = SettingsData::LoadSettings::LoadingType;
using LoadingStyle = SettingsData::LoadSettings::LoadingStyle;

// Fixture whose tests drive one ShellWorld frame by frame and read the outcome from its recorded
// events, its log and the static state of the loading classes, such as FadeScript::fadeScript and
// the LoadScript counter. A test that needs the whole shell boots its scenes; the others build
// single components on bare objects, where adding the component already wakes it.
class Loading : public ::testing::Test, public testing_support::ShellWorld {
 public:
  // Looked up afresh on each call, so after a level change it gives the new scene's image. Neither
  // pointer is checked: call it only while a screen fade with an Image exists.
  engine::ui::Image& fadeImage() { return *FadeScript::fadeScript->object().getComponent<engine::ui::Image>(); }
};

// The counter goes 1 (wake), 2, 1, 0, -1, -2. The step runs on the last three values, so it is not
// guarded against running more than once.
TEST_F(Loading, TheLoadStepRunsEachTimeTheCounterFallsToZeroOrBelow) {
  LoadScript& loader = engine.createObject("Boot").addComponent<LoadScript>();
  int steps = 0;
  loader.AddLoadEnd([&steps] { ++steps; });
  EXPECT_EQ(1, LoadScript::LoadOperationCount()) << "\"Init\" is held from the wake";
  LoadScript::AddLoadOperation(true, "Fill Bar");
  // This takes the counter from 2 to 1, still above zero, so the step must not run yet.
  LoadScript::AddLoadOperation(false, "Init");
  EXPECT_EQ(0, steps);
  LoadScript::AddLoadOperation(false, "Fill Bar");
  EXPECT_EQ(1, steps);
  LoadScript::AddLoadOperation(false);
  LoadScript::AddLoadOperation(false);
  EXPECT_EQ(-2, LoadScript::LoadOperationCount());
  EXPECT_EQ(3, steps) << "every further release runs it again";
}

// Names don't pair an add with its release; only the sum counts. Here the counter goes 1, 0, -1, 0
// and the step runs at each of the three changes.
TEST_F(Loading, AReleaseThatComesBeforeItsAddLetsTheLoadGoEarly) {
  LoadScript& loader = engine.createObject("Boot").addComponent<LoadScript>();
  int steps = 0;
  loader.AddLoadEnd([&steps] { ++steps; });
  LoadScript::AddLoadOperation(false, "Init");
  LoadScript::AddLoadOperation(false, "Fill Bar");  // released before it was ever added
  EXPECT_EQ(-1, LoadScript::LoadOperationCount());
  EXPECT_EQ(2, steps);
  LoadScript::AddLoadOperation(true, "Fill Bar");
  EXPECT_EQ(0, LoadScript::LoadOperationCount());
  EXPECT_EQ(3, steps) << "an add that leaves the counter at 0 runs the step too";
}

// A fade lasts 0.375 s, which is 22.5 frames of 1/60 s, so a restarted fade is still going after
// 22 frames and ends on the 23rd.
TEST_F(Loading, AFadeTakesTheFadeTimeOfRealTimeAndARestartDropsTheEarlierAction) {
  SA::Hide::Load();
  engine::SceneObject& o = engine.createObject("Screen Fade");
  auto& image = o.addComponent<engine::ui::Image>();
  FadeScript& fade = o.addComponent<FadeScript>();
  EXPECT_TRUE(fade.animating()) << "every scene fades in when it starts";
  EXPECT_EQ(1.0f, image.color().a);
  EXPECT_TRUE(image.raycastTarget) << "nothing behind a fade can be pressed";

  bool first = false, second = false;
  // Fading to black starts from a clear image, so the alpha jumps from the 1 of the scene's own
  // fade-in to 0.
  FadeScript::StartFade(true, [&first] { first = true; });
  EXPECT_EQ(0.0f, image.color().a);
  runSeconds(0.2);
  // The 0.2 s already run are thrown away together with the first action, which must not be called
  // later either.
  FadeScript::StartFade(true, [&second] { second = true; });
  EXPECT_EQ(0.0f, image.color().a) << "the restart begins from its own start colour";
  // With game time stopped, the fade can only go on if it counts real time.
  engine.time().timeScale = 0;
  runFrames(22);  // 0.367 s
  EXPECT_FALSE(second);
  EXPECT_GT(image.color().a, 0.9f);
  runFrame();
  EXPECT_TRUE(second);
  EXPECT_FALSE(first);
  EXPECT_FALSE(fade.animating());
  EXPECT_EQ(1.0f, image.color().a) << "it keeps the last colour";
  EXPECT_FALSE(image.raycastTarget);
  // One event comes from the fade-in at the start and one from each StartFade call; the fade that
  // was cut short has its event too, because it is recorded at the start.
  const auto fades = events("fade");
  ASSERT_EQ(3u, fades.size());
  EXPECT_EQ((std::vector<bool>{false, true, true}),
            (std::vector<bool>{fades[0]["toBlack"], fades[1]["toBlack"], fades[2]["toBlack"]}));
}

TEST_F(Loading, ALevelChangeFadesTheGameSceneToBlackThenTheNewSceneFadesIn) {
  bootIntoGame();
  FadeScript* old = FadeScript::fadeScript;
  ASSERT_NE(nullptr, old);
  runSeconds(0.5);
  EXPECT_EQ(0.0f, fadeImage().color().a) << "faded in";
  // The boot has loaded scenes already, so the test compares against this count and not against a
  // fixed number.
  const size_t loads = events("scene_loaded").size();
  SA::ReloadScene(1);
  // 0.3 s is 80 % of the 0.375 s fade: nearly black, and the scene must not have changed yet.
  runSeconds(0.3);
  EXPECT_EQ(loads, events("scene_loaded").size());
  EXPECT_GT(fadeImage().color().a, 0.7f);
  // Now 0.4 s have passed since the reload was asked for, just beyond the fade's end, where the
  // load takes place.
  runSeconds(0.1);
  EXPECT_EQ(loads + 1, events("scene_loaded").size());
  ASSERT_NE(nullptr, FadeScript::fadeScript);
  EXPECT_NE(old, FadeScript::fadeScript) << "the new scene's own fade";
  EXPECT_TRUE(FadeScript::fadeScript->animating());
  EXPECT_FALSE(SA::IsGame()) << "the game state is left alone";
}

TEST_F(Loading, WithoutAScreenFadeTheSceneChangesAtOnce) {
  bootIntoGame();
  engine.destroy(*engine.findObject("Screen Fade Canvas"));
  // The frame lets the destruction take effect; the fade's static pointer must be null before the
  // reload, or the reload would wait for a fade.
  runFrame();
  ASSERT_EQ(nullptr, FadeScript::fadeScript);
  const size_t loads = events("scene_loaded").size();
  SA::ReloadScene(1);
  // One frame is enough here, where a fade would have put the load off by 0.375 s.
  runFrame();
  EXPECT_EQ(loads + 1, events("scene_loaded").size());
}

TEST_F(Loading, AFillBarWithoutItsImageNeverHoldsTheLoad) {
  engine.createObject("Boot").addComponent<LoadScript>();
  // The component wakes inside addComponent, before a test could set fillImage. It then logs the
  // error and switches itself off without adding a hold to the counter.
  LoadFillBar& bar = engine.createObject("Bar").addComponent<LoadFillBar>();
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "SA: Set fillImage in Load Scene."));
  EXPECT_FALSE(bar.enabled());
  runSeconds(0.5);
  EXPECT_EQ(1, LoadScript::LoadOperationCount()) << "only \"Init\"";
}

// Boot to the game scene under each loading setting. The times are game time after boot, one
// frame being 1/60 s; a fade lasts 0.375 s and a full bar takes 2^(1/3) s.
TEST(LoadingTimeline, EachLoadingSettingReachesTheGameSceneOnItsTimeline) {
  // A full bar comes to about 1.26 s.
  const double frame = 1.0 / 60, fade = 0.375, bar = std::cbrt(2.0);
  struct Row {
    const char* name;
    LoadingType type;
    LoadingStyle style;
    // Expected time in seconds of the scene_loaded event for scene 1.
    double loadedAt;
  };
  // In numbers the rows expect about 0.625 s, 1.752 s, 2.093 s and 0.642 s.
  const Row rows[] = {
      {"direct, plain image", LoadingType::directly, LoadingStyle::black, 0.25 + fade},
      // The bar starts 0.1 s after its first frame, and holds until it is full.
      {"direct, loading screen", LoadingType::directly, LoadingStyle::loadingScreen, frame + 0.1 + bar + fade},
      // The load starts when the loader's fade-in ends and reaches 90 % three frames later; only
      // then does the bar fill.
      {"async, loading screen", LoadingType::async, LoadingStyle::loadingScreen, 2 * frame + fade + 3 * frame + bar + fade},
      // Both holds are gone by 0.25 s, before the fade-in that would start the load has ended:
      // the load step starts it itself, so the scene comes one fade later all the same.
      {"async, plain image", LoadingType::async, LoadingStyle::black, 0.25 + fade + frame},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a world of its own, so that the scenes and events of one row don't mix with
    // those of the next.
    testing_support::ShellWorld world;
    auto settings = std::make_unique<SettingsData>();
    settings->loadSettings.loadingType = row.type;
    settings->loadSettings.loadingStyle = row.style;
    // The settings must be in place before the boot scene loads, since its components act on the
    // type and style as they start.
    engine::Resources::global().put("SettingsData", std::move(settings));
    world.addGameScenes();
    world.engine.loadSceneNow(0);

    auto* black = world.engine.findObject("Loading Image")->getComponent<engine::ui::Image>();
    ASSERT_NE(nullptr, black);
    EXPECT_EQ(row.style == LoadingStyle::black, black->enabled()) << "the plain image shows only in its style";
    ASSERT_NE(nullptr, LoadFillBar::loadFillBar);
    engine::ui::Image* fill = LoadFillBar::loadFillBar->fillImage;
    bool barAheadOfLoad = false;
    // The cap of 300 frames is 5 s, well beyond the slowest row's 2.1 s, so a load that hangs
    // fails the test and doesn't block it.
    for (int i = 0; i < 300 && world.engine.activeScene().buildIndex == 0; ++i) {
      world.runFrame();
      // The scene is checked again because the frame just run may have changed it. The fill image
      // belongs to the boot scene, and the short circuit keeps it from being read after that.
      if (world.engine.activeScene().buildIndex == 0 && fill->fillAmount() > 0 && LoadScript::GetLoadProgress() < 1)
        barAheadOfLoad = true;
    }
    EXPECT_FALSE(barAheadOfLoad) << "the bar never runs ahead of the load";
    // Stays -1 if scene 1 was never loaded, which then fails the comparison below.
    double at = -1;
    for (const auto& e : world.events("scene_loaded"))
      if (e["index"] == 1) at = e["t"].get<double>();
    // One and a half frames, 0.025 s, leave room for events that fall on whole frames.
    EXPECT_NEAR(row.loadedAt, at, 1.5 * frame);
    world.runFrame();
    EXPECT_EQ(1, world.engine.activeScene().buildIndex);
    ASSERT_NE(nullptr, FadeScript::fadeScript);
    EXPECT_TRUE(FadeScript::fadeScript->animating()) << "the game scene fades in";
  }
}

// What the screen fade showed in each drawn frame.
class FadeProbe : public engine::FrameRenderer {
 public:
  explicit FadeProbe(engine::Engine& e) : engine_(e) {}
  void renderFrame() override {
    // Frames without a screen fade are left out, so the records need not match the frame count.
    if (FadeScript::fadeScript) shown.push_back({engine_.activeScene().buildIndex, FadeScript::fadeScript->color().a});
  }
  struct Shown {
    int scene;
    float alpha;
  };
  std::vector<Shown> shown;

 private:
  engine::Engine& engine_;
};

TEST_F(Loading, TheGameSceneArrivesBehindBlack) {
  FadeProbe probe(engine);
  engine.setRenderer(&probe);
  addGameScenes();
  engine.loadSceneNow(0);
  for (int i = 0; i < 120 && engine.activeScene().buildIndex == 0; ++i) runFrame();
  // The loop stops once the scene has changed. One frame more gets the game scene drawn, so the
  // last two records lie on either side of the change.
  runFrame();
  // The probe is a local object, so the engine must let go of it before the test ends.
  engine.setRenderer(nullptr);
  // Has to stop the test, because size() - 2 would wrap round with fewer than two records.
  ASSERT_GE(probe.shown.size(), 2u);
  const auto last = probe.shown[probe.shown.size() - 2], first = probe.shown.back();
  EXPECT_EQ(0, last.scene);
  EXPECT_EQ(1.0f, last.alpha) << "the boot scene's last frame is black";
  EXPECT_EQ(1, first.scene);
  // Not exactly 1, because the fade-in may already have moved on by a frame, about 4 % of its
  // 0.375 s.
  EXPECT_GT(first.alpha, 0.9f) << "the game scene starts from black";
}

}  // namespace
}  // namespace StandardAssets
