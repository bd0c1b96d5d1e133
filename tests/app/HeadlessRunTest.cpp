/*
 * Checks how a headless run begins and how it fails: a boot scene that cannot be loaded gives exit
 * code 1 and a logged reason, and a start scene given as text becomes an index in the engine's
 * scene list. Both tests write a small assets folder of their own, so the results do not depend on
 * the game's real scene files.
 */
#include "app/HeadlessRun.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/data/TempFolder.h"

TEST(HeadlessRun, ABootSceneThatCannotBeLoadedEndsTheRunWithAnError) {
  struct Case {
    const char* bootScene;  // null: no file at all
    const char* logged;
  };
  const Case cases[] = {
      {nullptr, "scenes/Boot.json: No such file or directory"},
      {R"({"objects": [{"name": "Boot", "components": [{"type": "NoSuchThing"}]}]})",
       "Boot.json: objects[0] (Boot): components[0]: unknown component type NoSuchThing"},
      {"{\"objects\": [", "Boot.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps one case's Boot.json from being found by another, so the
    // case without a file holds wherever it stands in the list.
    testing_support::TempFolder assets;
    std::filesystem::create_directories(assets / "scenes");
    std::filesystem::create_directories(assets / "resources");
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the run reads it.
    if (c.bootScene) std::ofstream(assets / "scenes" / "Boot.json") << c.bootScene;
    engine::Engine engine;
    engine.trace().setCapture(true);
    app::addGameScenes(engine, assets.path().string());
    app::AppOptions options;
    options.headless = true;
    options.frames = 5;
    options.dataDir = (assets / "data").string();
    // Has to exist before runHeadless is called, since it collects the errors logged there.
    engine::LogCapture logs;
    EXPECT_EQ(app::runHeadless(options, engine), 1) << c.logged;
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, c.logged)) << c.logged;
    EXPECT_TRUE(engine.trace().events("scene_loaded").empty()) << c.logged;
  }
}

TEST(HeadlessRun, StartsInTheSceneNamedByIndexBuildNameOrFile) {
  testing_support::TempFolder assets;
  std::filesystem::create_directories(assets / "scenes");
  std::filesystem::create_directories(assets / "resources");
  std::ofstream(assets / "scenes" / "Extra.json") << R"({"objects": [{"name": "Extra"}]})";
  engine::Engine engine;
  app::addGameScenes(engine, assets.path().string());
  const std::string dir = assets.path().string();
  std::string error;
  // An empty name means index 0. It resolves although this folder has no Boot.json, because
  // addGameScenes registers the build scenes without needing their files.
  EXPECT_EQ(app::addStartScene(engine, dir, "", error), 0);
  EXPECT_EQ(app::addStartScene(engine, dir, "1", error), 1);
  EXPECT_EQ(app::addStartScene(engine, dir, "boot", error), 0);
  auto extra = app::addStartScene(engine, dir, "EXTRA", error);
  ASSERT_EQ(extra, 2) << "a scene file of its own comes after the build scenes";
  EXPECT_TRUE(engine.loadSceneNow(*extra));
  EXPECT_NE(engine.findObject("Extra"), nullptr);
  // With Extra added, the indexes in use are 0, 1 and 2, so 5 is past the end; "nowhere" matches
  // neither a build scene nor a file.
  for (const char* missing : {"5", "-1", "nowhere"}) {
    error.clear();
    EXPECT_FALSE(app::addStartScene(engine, dir, missing, error)) << missing;
    EXPECT_NE(error.find("no scene"), std::string::npos) << error;
  }
}
