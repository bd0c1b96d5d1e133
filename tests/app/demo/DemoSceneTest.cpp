/*
 * Builds the demo scenes in a test world and checks what they do once frames run. The first two
 * tests need no renderer: one follows particles and a car over time, the other counts root
 * objects. The last attaches a renderer before running any frames, then reads that renderer's
 * statistics and pixels.
 */
#include "app/demo/DemoScene.h"

#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TestWorld.h"

namespace {

// Gives null both when the object is missing and when it has no particle system, so callers check
// once.
engine::ParticleSystem* burstOf(engine::Engine& e) {
  engine::SceneObject* o = e.findObject("Crash burst");
  return o ? o->getComponent<engine::ParticleSystem>() : nullptr;
}

TEST(DemoScene, BurstsEverySecondAndDrivesItsCarsWithoutAGpu) {
  testing_support::TestWorld world;
  ASSERT_TRUE(app::buildDemoScene(world.engine));
  ASSERT_NE(engine::Camera::main(), nullptr);
  engine::ParticleSystem* burst = burstOf(world.engine);
  ASSERT_NE(burst, nullptr);
  engine::SceneObject* car = world.engine.findObject("Car 0");
  ASSERT_NE(car, nullptr);
  // A copy, so it keeps the old position while the car moves on.
  glm::vec3 start = car->transform().position();
  world.runSeconds(0.5);
  long first = burst->totalEmitted();
  EXPECT_GT(first, 0) << "the first burst comes early";
  world.runSeconds(1.0);
  // The count is a running total, so a rise between 0.5 s and 1.5 s means the scene emitted again.
  EXPECT_GT(burst->totalEmitted(), first);
  EXPECT_NE(car->transform().position(), start);
}

TEST(DemoScene, BusyVariantHoldsThreeHundredBoxesAndTwentyCars) {
  testing_support::TestWorld world;
  ASSERT_TRUE(app::buildBusyDemoScene(world.engine));
  int boxes = 0, cars = 0;
  for (engine::SceneObject* root : world.engine.roots()) {
    boxes += root->name() == "Box" ? 1 : 0;
    // Matches names that begin with "Car ", space included, such as "Car 0".
    cars += root->name().rfind("Car ", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(boxes, 300);
  EXPECT_EQ(cars, 20);
}

// The picture CI checks: lit, shadowed, coloured geometry and particles at the window's size.
TEST(DemoScene, RendersAColourfulFrameWithShadowsAndParticles) {
  PILEUP_REQUIRE_GL();
  testing_support::TestWorld world;
  world.engine.screen().width = 720;
  world.engine.screen().height = 1280;
  ASSERT_TRUE(app::buildDemoScene(world.engine));
  engine::RendererSettings settings;
  settings.presentToWindow = false;
  auto renderer = engine::Renderer::create(world.engine, 720, 1280, settings);
  ASSERT_TRUE(renderer);
  world.engine.setRenderer(renderer.get());
  world.runFrames(20);  // the first burst is in the air
  const engine::RenderStats& stats = renderer->lastFrameStats();
  EXPECT_GT(stats.instances, 20);
  EXPECT_GT(stats.shadowInstances + stats.keptShadowInstances, 10);  // drawn, or taken from the kept map
  EXPECT_GT(stats.particles, 10);

  int w = 0, h = 0;
  std::vector<std::uint8_t> px = renderer->readPixels(w, h);
  std::set<std::uint32_t> colours;
  // Samples every seventh four-byte pixel and keeps the top five bits of each channel, so tiny
  // shade differences do not count as new colours. For example (200, 100, 50) becomes 25, 12, 6
  // and packs to 25990.
  for (size_t i = 0; i + 3 < px.size(); i += 4 * 7)
    colours.insert((std::uint32_t(px[i]) >> 3) << 10 | (std::uint32_t(px[i + 1]) >> 3) << 5 | (px[i + 2] >> 3));
  EXPECT_GT(colours.size(), 200u) << "a blank or flat frame";
  std::string path = (std::filesystem::temp_directory_path() / "pileup_demo_scene.png").string();
  EXPECT_TRUE(renderer->writePng(path));
  std::printf("demo frame written to %s\n", path.c_str());
}

}  // namespace
