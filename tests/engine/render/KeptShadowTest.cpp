// The kept map of still shadow casters while the camera glides: shifted by whole texels with its
// new strips drawn, mended where kept casters moved or went, it must give the picture a map drawn
// anew each frame gives.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

constexpr int kW = 160, kH = 160;

// A field of boxes on open ground, seen from nearly where the sun shines from: the map's window
// then fits the picture's edges, and each strip the window moves over shows at once.
struct Street {
  Street(bool keepStill, float distance) {
    world.engine.screen().width = kW;
    world.engine.screen().height = kH;
    const glm::vec3 sunTravel = glm::normalize(glm::vec3(0.5f, -1.2f, 0.6f));
    const glm::vec3 look = glm::normalize(sunTravel + glm::vec3(0.25f, 0, -0.15f));
    start = -look * distance;
    SceneObject& cam = world.engine.createObject("Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition(start);
    cam.transform().setRotation(lookRotation(look));
    camera = &cam.addComponent<Camera>();
    world.engine.createObject("Environment").addComponent<Environment>().fog = false;
    auto& sun = world.engine.createObject("Sun").addComponent<DirectionalLight>();
    sun.transform().setRotation(lookRotation(sunTravel));
    sun.shadowDistance = 45;
    add(primitiveMesh(PrimitiveShape::Plane), {0, 0, 0}, {80, 1, 80}).castShadows = false;
    for (int x = -12; x <= 12; ++x)
      for (int z = -12; z <= 12; ++z)
        casters.push_back(&add(primitiveMesh(PrimitiveShape::Box), {x * 1.5f, 0.5f, z * 1.5f}, {0.5f, 1.0f, 0.5f}));
    RendererSettings s;
    s.presentToWindow = false;
    s.keepStillShadows = keepStill;
    s.shadowMapSize = 512;
    renderer = Renderer::create(world.engine, kW, kH, s);
    world.engine.setRenderer(renderer.get());
  }
  ~Street() { world.engine.setRenderer(nullptr); }
  MeshRenderer& add(MeshPtr mesh, glm::vec3 pos, glm::vec3 scale) {
    auto& r = world.engine.createObject("Mesh").addComponent<MeshRenderer>();
    r.transform().setPosition(pos);
    r.transform().setLocalScale(scale);
    r.mesh = std::move(mesh);
    r.material.color = glm::vec4(0.6f, 0.6f, 0.6f, 1);
    return r;
  }
  void render(glm::vec3 cameraAt, bool touchCasters) {
    camera->transform().setPosition(cameraAt);
    // Set where they stand: never still, so never taken from a kept map.
    if (touchCasters)
      for (MeshRenderer* c : casters) c->transform().setLocalPosition(c->transform().localPosition());
    world.runFrame();
    int w = 0, h = 0;
    pixels = renderer->readPixels(w, h);
  }

  testing_support::TestWorld world;
  glm::vec3 start{0.0f};
  Camera* camera = nullptr;
  std::vector<MeshRenderer*> casters;
  std::unique_ptr<Renderer> renderer;
  std::vector<std::uint8_t> pixels;
};

// The window jumps when the view nears its edge, by less than the margin it leaves round the
// view; what the new strips hold shows only when that margin is wide, which the camera's
// distance decides: a few distances meet both.
class KeptShadowTest : public testing::TestWithParam<float> {};

TEST_P(KeptShadowTest, ShiftedWithTheCameraItGivesThePictureOfAMapDrawnAnew) {
  PILEUP_REQUIRE_GL();
  // Both fit the map the same way; only the first keeps still casters between frames.
  Street kept(true, GetParam()), anew(true, GetParam());
  ASSERT_TRUE(kept.renderer && anew.renderer);
  // Glides, stops, and turns back: across a side, both sides, and back over what was shifted out.
  const glm::vec3 moves[] = {{0.13f, 0, 0}, {0.11f, 0, 0.07f}, {0, 0, 0}, {-0.09f, 0, -0.12f}, {-0.17f, 0, 0.02f}};
  glm::vec3 at = kept.start;
  int frame = 0, keptFrames = 0;
  for (glm::vec3 move : moves)
    for (int i = 0; i < 16; ++i, ++frame) {
      at += move;
      // A kept caster moves away, later one goes, and later still the moved one is still again.
      for (Street* s : {&kept, &anew}) {
        if (frame == 20) s->casters[300]->transform().setPosition({1.2f, 0.5f, 3.4f});
        if (frame == 40) s->casters[320]->object().setActive(false);
      }
      kept.render(at, false);
      anew.render(at, true);
      if (kept.renderer->lastFrameStats().keptShadowInstances > 0) ++keptFrames;
      ASSERT_EQ(anew.renderer->lastFrameStats().keptShadowInstances, 0);
      int differing = 0;
      for (size_t p = 0; p < kept.pixels.size(); p += 4)
        differing += kept.pixels[p] != anew.pixels[p] || kept.pixels[p + 1] != anew.pixels[p + 1] ||
                     kept.pixels[p + 2] != anew.pixels[p + 2];
      ASSERT_LE(differing, 2) << "frame " << frame << ", camera at " << at.x << ", " << at.z;
    }
  // Most frames took their still casters from the kept map.
  EXPECT_GT(keptFrames, frame * 3 / 4);
}
INSTANTIATE_TEST_SUITE_P(CameraDistances, KeptShadowTest, testing::Values(20.0f, 20.6f, 21.2f, 21.8f));

}  // namespace
}  // namespace engine
