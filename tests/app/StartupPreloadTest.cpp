// The boot's reading ahead of the game scene: the same game, with the slow parts done early.
#include "app/StartupPreload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/StandardAssets/ShellWorld.h"

namespace {

struct Boot {
  std::vector<std::string> trace;  // every line up to the game scene's first frame
  bool preloadedBeforeTheGame = false;
  bool clipsReadyBeforeTheGame = false;
  int clips = 0;
  size_t colliders = 0;  // in the physics world once the game scene is in
};

enum class World { none, atOnce, madeByThePreload };

// Boots into the game scene, with the preload after each frame when asked; a sound device that
// plays aloud when given, so that the clips' samples are wanted.
Boot boot(bool preload, engine::AudioDevice* device = nullptr, World physics = World::none) {
  engine::Random::seed(1);
  testing_support::ShellWorld world;
  if (device) world.engine.setService<engine::AudioDevice>(device);
  world.addGameScenes();
  std::unique_ptr<engine::PhysicsWorld> physicsWorld;
  if (physics == World::atOnce) physicsWorld = engine::PhysicsWorld::install(world.engine);
  app::StartupPreload ahead(world.engine, "assets/scenes/Game.json");
  if (physics == World::madeByThePreload)
    ahead.setWorldMaker([&] { physicsWorld = engine::PhysicsWorld::install(world.engine); });
  Boot b;
  bool waited = false;
  world.engine.loadSceneNow(0);
  for (int i = 0; i < 600 && world.engine.activeScene().buildIndex != 1; ++i) {
    world.runFrame();
    if (!preload || world.engine.activeScene().buildIndex != 0) continue;
    // Test frames take no real time: let the workers finish within the boot, as they do in a window.
    ahead.afterFrame();
    if (waited) continue;
    waited = true;
    for (int wait = 0; wait < 20000 && !ahead.done(); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ahead.afterFrame();
    }
    b.preloadedBeforeTheGame = ahead.done();
    auto clips = engine::Resources::global().loadedAssets<engine::AudioClip>();
    b.clips = static_cast<int>(clips.size());
    b.clipsReadyBeforeTheGame = !clips.empty();
    for (engine::AudioClip* clip : clips) b.clipsReadyBeforeTheGame &= clip->samplesReady();
  }
  world.runFrame();
  b.trace = world.engine.trace().lines();
  if (physicsWorld) b.colliders = physicsWorld->colliderCount();
  world.engine.setService<engine::AudioDevice>(nullptr);
  return b;
}

TEST(StartupPreload, TheGameSceneLoadsAsItWouldWithoutIt) {
  Boot plain = boot(false), preloaded = boot(true);
  EXPECT_TRUE(preloaded.preloadedBeforeTheGame);
  ASSERT_FALSE(plain.trace.empty());
  EXPECT_EQ(plain.trace, preloaded.trace);
}

TEST(StartupPreload, APhysicsWorldMadeInTheBootsFramesHoldsTheGameSceneAsOneMadeFirst) {
  Boot atOnce = boot(false, nullptr, World::atOnce);
  Boot ahead = boot(true, nullptr, World::madeByThePreload);
  EXPECT_GT(atOnce.colliders, 0u);
  EXPECT_EQ(ahead.colliders, atOnce.colliders);
  EXPECT_EQ(ahead.trace, atOnce.trace);
}

TEST(StartupPreload, MakesTheGameSoundsAheadForADeviceThatPlaysThem) {
  auto device = engine::OpenALDevice::openLoopback(44100);
  if (!device) GTEST_SKIP() << "OpenAL has no loopback device here";
  Boot plain = boot(false, device.get());
  Boot preloaded = boot(true, device.get());
  EXPECT_TRUE(preloaded.preloadedBeforeTheGame);
  EXPECT_GE(preloaded.clips, 10);  // the cars' crashes and the game's cues, read with the scene's templates
  EXPECT_TRUE(preloaded.clipsReadyBeforeTheGame);
  EXPECT_EQ(plain.trace, preloaded.trace);
}

}  // namespace
