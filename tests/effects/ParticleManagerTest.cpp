/*
 * Checks that asking for a kind of effect moves a fixed group of particle systems to the given
 * place and replays them, creating no new objects. The fixture registers three systems as one
 * carCrash entry. PlayParticle is followed by a frame before the emission counts are read, because
 * the particles come out as the world runs.
 */
#include "effects/ParticleManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

namespace effects {
namespace {

using Type = ParticleManager::ParticleType;

class ParticleManagerTest : public testing::Test {
 protected:
  ParticleManagerTest() {
    manager = &world.engine.createObject("Particles").addComponent<ParticleManager>();
    for (int i = 0; i < 3; ++i) {
      auto& ps = world.engine.createObject("Crash " + std::to_string(i), &manager->transform())
                     .addComponent<engine::ParticleSystem>();
      // Four particles per play turn totalEmitted into a play counter: 4 after one play, 8 after
      // two.
      ps.bursts = {{0.0f, 4, 4}};
      crash.push_back(&ps);
    }
    manager->particleClasses = {{"carCrash", Type::carCrash, crash}};
    world.runFrame();
  }
  testing_support::TestWorld world;
  ParticleManager* manager = nullptr;
  std::vector<engine::ParticleSystem*> crash;
};

TEST_F(ParticleManagerTest, AnEntryIsOneEffectMovedAndReplayed) {
  ASSERT_EQ(ParticleManager::scr, manager);
  // Counted before the first play, so a system copied by either play would show up at the end.
  size_t objects = world.engine.objectCount();
  manager->PlayParticle(Type::carCrash, {3, 1, -2});
  world.runFrame();
  for (auto* ps : crash) {
    EXPECT_EQ(ps->transform().position(), glm::vec3(3, 1, -2));
    EXPECT_EQ(ps->totalEmitted(), 4) << "every system of the entry plays";
  }
  manager->PlayParticle(Type::carCrash, {-5, 0, 7});
  world.runFrame();
  for (auto* ps : crash) {
    EXPECT_EQ(ps->transform().position(), glm::vec3(-5, 0, 7));
    EXPECT_EQ(ps->totalEmitted(), 8);
  }
  EXPECT_EQ(world.engine.objectCount(), objects) << "the same systems serve every play";
  EXPECT_EQ(world.engine.trace().events("particle").size(), 2u);
}

TEST_F(ParticleManagerTest, AKindWithoutAnEntryPlaysNothingAndWarnsOnce) {
  engine::LogCapture log;
  manager->PlayParticle(Type::anvil, {0, 0, 0});
  manager->PlayParticle(Type::anvil, {0, 0, 0});
  // Gives a wrongly started system the chance to emit, so the zero counts below mean something.
  world.runFrame();
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "anvil"));
  for (auto* ps : crash) EXPECT_EQ(ps->totalEmitted(), 0);
}

}  // namespace
}  // namespace effects
