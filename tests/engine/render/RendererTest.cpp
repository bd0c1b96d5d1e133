#include "engine/render/Renderer.h"

#include <cstdio>
#include <filesystem>

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshParts.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Template.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

constexpr int kW = 160, kH = 160;

struct Rgb {
  float r, g, b;
  float sum() const { return r + g + b; }
};

// A small scene seen from (0, 6, -8) looking at the origin, rendered offscreen.
class RendererTest : public testing::Test {
 protected:
  void SetUp() override {
    PILEUP_REQUIRE_GL();
    world.engine.screen().width = kW;
    world.engine.screen().height = kH;
    SceneObject& cam = world.engine.createObject("Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 6, -8});
    cam.transform().setRotation(eulerRotation({36.87f, 0, 0}));
    camera = &cam.addComponent<Camera>();
    env = &world.engine.createObject("Environment").addComponent<Environment>();
    env->fog = false;
    RendererSettings s;
    s.presentToWindow = false;
    renderer = Renderer::create(world.engine, kW, kH, s);
    ASSERT_TRUE(renderer);
    world.engine.setRenderer(renderer.get());
  }

  MeshRenderer& addMesh(MeshPtr mesh, glm::vec3 pos, glm::vec4 color = glm::vec4(1)) {
    auto& r = world.engine.createObject("Mesh").addComponent<MeshRenderer>();
    r.transform().setPosition(pos);
    r.mesh = std::move(mesh);
    r.material.color = color;
    return r;
  }
  DirectionalLight& addSun(glm::vec3 travel) {
    auto& l = world.engine.createObject("Sun").addComponent<DirectionalLight>();
    l.transform().setRotation(lookRotation(travel));
    return l;
  }
  void render() {
    world.runFrame();
    pixels = renderer->readPixels(width, height);
  }
  Rgb at(int x, int yFromTop) const {
    const std::uint8_t* p = &pixels[(static_cast<size_t>(yFromTop) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  // The pixel where a world point appears.
  Rgb atWorld(glm::vec3 p) const {
    glm::vec3 s = camera->worldToScreenPoint(p);
    return at(static_cast<int>(s.x), height - 1 - static_cast<int>(s.y));
  }

  testing_support::TestWorld world;
  Camera* camera = nullptr;
  Environment* env = nullptr;
  std::unique_ptr<Renderer> renderer;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
};

TEST_F(RendererTest, DrawsLitColouredMeshesAndTheirShadow) {
  addSun({1, -2, 0});
  addMesh(primitiveMesh(PrimitiveShape::Plane), {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1}).transform().setLocalScale({20, 1, 20});
  addMesh(primitiveMesh(PrimitiveShape::Box), {0, 0.5f, 0}, {0.9f, 0.1f, 0.1f, 1});
  render();
  ASSERT_EQ(width, kW);
  ASSERT_EQ(height, kH);
  Rgb box = atWorld({0, 1.0f, 0});  // its top face, lit from above
  EXPECT_GT(box.r, box.g + 0.3f);
  EXPECT_GT(box.r, box.b + 0.3f);
  // The box throws its shadow towards +x: ground there is darker than open ground.
  Rgb shadowed = atWorld({0.8f, 0, 0});
  Rgb open = atWorld({-2.5f, 0, 0});
  EXPECT_LT(shadowed.sum(), open.sum() * 0.8f) << shadowed.sum() << " vs " << open.sum();
  // The front face, edge-on to the sun, gets only ambient light: darker than the top.
  Rgb front = atWorld({0, 0.4f, -0.5f});
  EXPECT_LT(front.r, box.r - 0.2f);
}

TEST_F(RendererTest, OffScreenCastersShadowTheViewOnlyWhenTheirShadowCanReachIt) {
  addSun({1, -2, 0});  // shadows fall towards +x
  MeshRenderer& ground = addMesh(primitiveMesh(PrimitiveShape::Plane), {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1});
  ground.transform().setLocalScale({30, 1, 30});
  ground.castShadows = false;
  addMesh(primitiveMesh(PrimitiveShape::Box), {-8, 10, 0});  // above and left of the view; its shadow lands near x = -3
  addMesh(primitiveMesh(PrimitiveShape::Box), {8, 10, 0});   // right of the view; its shadow falls further right
  render();
  const RenderStats& s = renderer->lastFrameStats();
  EXPECT_EQ(s.instances, 1);
  EXPECT_EQ(s.shadowInstances, 1);
  Rgb shadowed = atWorld({-3, 0, 0}), open = atWorld({-3, 0, -2.5f});
  EXPECT_LT(shadowed.sum(), open.sum() * 0.8f) << shadowed.sum() << " vs " << open.sum();
}

TEST_F(RendererTest, ShadowsEndAtTheLightsShadowDistance) {
  DirectionalLight& sun = addSun({1, -2, 0});
  MeshRenderer& ground = addMesh(primitiveMesh(PrimitiveShape::Plane), {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1});
  ground.transform().setLocalScale({20, 1, 20});
  ground.castShadows = false;
  addMesh(primitiveMesh(PrimitiveShape::Box), {0, 0.5f, 0});  // about 10 m deep
  for (float distance : {15.0f, 8.0f}) {
    sun.shadowDistance = distance;
    render();
    Rgb shadowed = atWorld({0.8f, 0, 0}), open = atWorld({0.8f, 0, -1.5f});
    if (distance > 10) EXPECT_LT(shadowed.sum(), open.sum() * 0.8f);
    else EXPECT_NEAR(shadowed.sum(), open.sum(), 0.03f);
    EXPECT_EQ(renderer->lastFrameStats().shadowInstances, distance > 10 ? 1 : 0) << distance;
  }
}

// Coarse texels (a small map) so that the edge spans pixels: across it the ground goes from
// shadowed to lit through several shades, steadily, with no bands or speckles either side.
TEST_F(RendererTest, ShadowEdgesAreSoftAndClean) {
  RendererSettings s;
  s.presentToWindow = false;
  s.shadowMapSize = 128;
  s.adaptToSoftwareRenderer = false;  // the soft filter, which software rasterisers are spared
  s.msaaSamples = 0;
  renderer = Renderer::create(world.engine, kW, kH, s);
  ASSERT_TRUE(renderer);
  world.engine.setRenderer(renderer.get());
  addSun({1, -2, 0}).shadowDistance = 15;
  MeshRenderer& ground = addMesh(primitiveMesh(PrimitiveShape::Plane), {0, 0, 0}, {0.6f, 0.6f, 0.6f, 1});
  ground.transform().setLocalScale({20, 1, 20});
  ground.castShadows = false;
  addMesh(primitiveMesh(PrimitiveShape::Box), {0, 2, 0}).transform().setLocalScale({1, 4, 1});  // its shadow ends at x = 2.5
  render();
  glm::vec3 from = camera->worldToScreenPoint({1.0f, 0, 0}), to = camera->worldToScreenPoint({4.0f, 0, 0});
  int y = height - 1 - static_cast<int>(from.y);
  int x0 = static_cast<int>(from.x), x1 = static_cast<int>(to.x), step = x1 > x0 ? 1 : -1;
  float shadowed = at(x0, y).sum(), lit = at(x1, y).sum();
  ASSERT_LT(shadowed, lit * 0.8f);
  int between = 0;
  float last = shadowed;
  for (int x = x0; x != x1 + step; x += step) {
    float v = at(x, y).sum();
    EXPECT_GE(v, last - 0.02f) << "x " << x;
    last = std::max(last, v);
    if (v > shadowed + 0.1f * (lit - shadowed) && v < lit - 0.1f * (lit - shadowed)) ++between;
  }
  EXPECT_GE(between, 4);
}

// Casters that keep still are drawn once into a kept map; the picture must not change when it is
// used, nor keep the old shadow of a still caster that moves, nor miss a moving caster's.
TEST_F(RendererTest, KeptShadowsOfStillCastersLookTheSameAndFollowWhatMoves) {
  RendererSettings s;
  s.presentToWindow = false;
  s.keepStillShadows = true;
  renderer = Renderer::create(world.engine, kW, kH, s);
  ASSERT_TRUE(renderer);
  world.engine.setRenderer(renderer.get());
  addSun({1, -2, 0});
  MeshRenderer& ground = addMesh(primitiveMesh(PrimitiveShape::Plane), {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1});
  ground.transform().setLocalScale({20, 1, 20});
  ground.castShadows = false;
  MeshRenderer& still = addMesh(primitiveMesh(PrimitiveShape::Box), {0, 0.5f, 0});
  MeshRenderer& mover = addMesh(primitiveMesh(PrimitiveShape::Box), {-2.5f, 0.5f, 1.5f});
  auto moveOn = [&] { mover.transform().setPosition(mover.transform().position() + glm::vec3(0, 0, 1e-4f)); };
  render();
  moveOn();
  render();  // the shadow map is fitted above the floor found in the first frame
  moveOn();
  render();
  ASSERT_EQ(renderer->lastFrameStats().keptShadowInstances, 0);
  const std::vector<std::uint8_t> drawnWhole = pixels;
  for (int i = 0; i < 12; ++i) {
    moveOn();
    render();
  }
  EXPECT_EQ(renderer->lastFrameStats().keptShadowInstances, 1);  // the still box, not the mover
  EXPECT_EQ(renderer->lastFrameStats().shadowInstances, 1);
  int differing = 0;
  for (size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != drawnWhole[i] ? 1 : 0;
  EXPECT_LE(differing, 40) << "only where the mover crept";

  still.transform().setPosition({0, 0.5f, 3});
  render();
  Rgb oldSpot = atWorld({0.8f, 0, 0}), open = atWorld({-2.5f, 0, -2});
  EXPECT_NEAR(oldSpot.sum(), open.sum(), 0.03f) << "the moved box left its shadow behind";
  Rgb newSpot = atWorld({0.8f, 0, 3});
  EXPECT_LT(newSpot.sum(), open.sum() * 0.8f);
  Rgb moverShadow = atWorld({-1.7f, 0, mover.transform().position().z});
  EXPECT_LT(moverShadow.sum(), open.sum() * 0.8f);
}

// A pooled object's parts are uploaded when they are made, not mid-play when they first show.
TEST_F(RendererTest, MeshesOfHiddenObjectsAreUploadedBeforeTheyShow) {
  addSun({1, -2, 0});
  addMesh(primitiveMesh(PrimitiveShape::Box), {0, 0.5f, 0});
  render();
  MeshDesc d;
  d.parts.push_back(MeshPart{});
  d.parts.back().shape = PrimitiveShape::Sphere;
  MeshRenderer& hidden = addMesh(buildMesh(d), {1.5f, 0.5f, 0});
  hidden.object().setActive(false);
  render();
  EXPECT_GE(renderer->lastFrameStats().meshesUploaded, 1);  // with its coarser levels
  hidden.object().setActive(true);
  render();
  EXPECT_EQ(renderer->lastFrameStats().instances, 2);
  EXPECT_EQ(renderer->lastFrameStats().meshesUploaded, 0);
}

// A loading screen's frames take on the first-frame work of what a template will show: its meshes
// are uploaded and its programs drawn once, and none of those draws is left in a later frame.
TEST_F(RendererTest, WorkDoneAheadForATemplateLeavesNoTraceInTheFrames) {
  addSun({1, -2, 0.5f});
  addMesh(primitiveMesh(PrimitiveShape::Box), {0, 0.5f, 0});
  render();
  render();
  const std::vector<std::uint8_t> before = pixels;

  Template pieces;
  auto addPiece = [&](MeshPtr mesh) -> MeshRenderer& {
    auto& r = pieces.createObject("Piece").addComponent<MeshRenderer>();
    r.mesh = std::move(mesh);
    return r;
  };
  MeshDesc dented;
  dented.parts.push_back(MeshPart{});
  dented.parts.back().shape = PrimitiveShape::Sphere;
  dented.blendShapes.push_back({"dent", {MeshDent{{0, 0.5f, 0}, 0.4f, {0, -0.2f, 0}}}});
  addPiece(buildMesh(dented));
  addPiece(primitiveMesh(PrimitiveShape::Cylinder)).receiveShadows = false;
  addPiece(primitiveMesh(PrimitiveShape::Plane)).material.texture = Texture::checker(16, 2, 0xff0000ffu, 0x0000ffffu);
  int calls = 0;
  while (renderer->prepareAhead()) ASSERT_LT(++calls, 100);
  EXPECT_GE(calls, 4);  // the uploads, then a draw a call: shadows, lit kinds, sky
  render();
  EXPECT_EQ(pixels, before);

  registerRenderTypes();
  world.engine.instantiateAll(pieces);
  render();
  EXPECT_EQ(renderer->lastFrameStats().meshesUploaded, 0);
  EXPECT_GE(renderer->lastFrameStats().instances, 2);
}

TEST_F(RendererTest, ReceiversCanOptOutOfShadowsTexturedOnesIncluded) {
  addSun({1, -2, 0});
  MeshRenderer& ground = addMesh(primitiveMesh(PrimitiveShape::Plane), {0, 0, 0}, {0.6f, 0.6f, 0.6f, 1});
  ground.transform().setLocalScale({20, 1, 20});
  addMesh(primitiveMesh(PrimitiveShape::Box), {0, 0.5f, 0});
  for (bool textured : {false, true}) {
    ground.material.texture = textured ? Texture::checker(8, 2, 0xffffffffu, 0xffffffffu) : nullptr;
    ground.receiveShadows = true;
    render();
    Rgb shadowed = atWorld({0.8f, 0, 0}), open = atWorld({-2.5f, 0, 0});
    EXPECT_LT(shadowed.sum(), open.sum() * 0.8f) << "textured " << textured;
    ground.receiveShadows = false;
    render();
    shadowed = atWorld({0.8f, 0, 0});
    open = atWorld({-2.5f, 0, 0});
    EXPECT_NEAR(shadowed.sum(), open.sum(), 0.03f) << "textured " << textured;
  }
}

TEST_F(RendererTest, FogTurnsFarSurfacesIntoTheFogColour) {
  addMesh(primitiveMesh(PrimitiveShape::Plane), {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1}).transform().setLocalScale({60, 1, 60});
  env->fog = true;
  env->fogColor = {1, 0, 0, 1};
  env->fogStart = 5;
  env->fogEnd = 15;
  render();
  Rgb nearest = at(kW / 2, kH - 1), far = atWorld({0, 0, 14});  // about 5.6 and 17 m deep
  EXPECT_GT(far.r, 0.97f);
  EXPECT_LT(far.g, 0.03f);
  EXPECT_LT(nearest.r - nearest.g, 0.15f);
  EXPECT_GT(nearest.g, 0.3f);
  env->fog = false;
  render();
  far = atWorld({0, 0, 14});
  EXPECT_LT(std::abs(far.r - far.g), 0.05f);
}

TEST_F(RendererTest, SkyGradientFillsWhatNoMeshCovers) {
  camera->transform().setRotation(eulerRotation({0, 0, 0}));  // level: half sky, half below the horizon
  env->skyTop = {0, 0, 1, 1};
  env->skyHorizon = {1, 1, 1, 1};
  env->skyBottom = {0, 1, 0, 1};
  render();
  Rgb top = at(kW / 2, 0), middle = at(kW / 2, kH / 2 - 2), bottom = at(kW / 2, kH - 1);
  EXPECT_GT(top.b, top.r + 0.3f);
  EXPECT_GT(middle.sum(), 2.6f);
  EXPECT_GT(bottom.g, bottom.r + 0.3f);
}

TEST_F(RendererTest, BlendShapeWeightMovesTheMeshOnTheGpu) {
  addSun({0, -1, 0.2f});
  MeshBuilder b;
  b.box({1, 1, 1});
  auto mesh = std::make_shared<Mesh>(b.buildMesh());
  std::vector<glm::vec3> raised;
  for (const Vertex& v : mesh->vertices()) raised.push_back(v.position + glm::vec3(2.5f, 0, 0));
  mesh->addBlendShape("aside", raised);
  MeshRenderer& r = addMesh(mesh, {0, 0.5f, 0}, {0, 0, 0, 1});
  render();
  Rgb origin = atWorld({0, 0.5f, 0}), aside = atWorld({2.5f, 0.5f, 0});
  EXPECT_LT(origin.sum(), 0.1f);
  EXPECT_GT(aside.sum(), 0.5f);
  r.setBlendShapeWeight(0, 100);
  render();
  origin = atWorld({0, 0.5f, 0});
  aside = atWorld({2.5f, 0.5f, 0});
  EXPECT_GT(origin.sum(), 0.5f);
  EXPECT_LT(aside.sum(), 0.1f);
}

TEST_F(RendererTest, IdenticalMeshesShareOneDrawAndHiddenOnesAreCulled) {
  for (int i = 0; i < 40; ++i) addMesh(primitiveMesh(PrimitiveShape::Box), {static_cast<float>(i % 8) - 4, 0.5f, static_cast<float>(i / 8)});
  addMesh(primitiveMesh(PrimitiveShape::Box), {0, 0, -30});  // behind the camera
  render();
  const RenderStats& s = renderer->lastFrameStats();
  EXPECT_EQ(s.instances, 40);
  EXPECT_EQ(s.culled, 1);
  EXPECT_EQ(s.drawCalls, 2);  // the boxes and the sky
}

// A round mesh far away is drawn with fewer triangles than close by; its shadow takes a coarser
// level than the view needs (a shadow-map texel is larger than a pixel); with levels of detail
// switched off it is whole everywhere.
TEST_F(RendererTest, FarMeshesUseCoarserLevelsWithinThePixelError) {
  constexpr int kSize = 640;  // pixels small enough for the near ball to need every triangle
  world.engine.screen().width = world.engine.screen().height = kSize;
  addSun({1, -2, 0.5f});
  MeshPtr ball = primitiveMesh(PrimitiveShape::Sphere);
  const int whole = static_cast<int>(ball->indices().size() / 3);
  struct Drawn {
    int triangles, shadowTriangles;
  };
  auto draw = [&](float lodPixelError, glm::vec3 at) {
    RendererSettings s;
    s.presentToWindow = false;
    s.lodPixelError = lodPixelError;
    s.shadowMapSize = 512;  // texels of several pixels
    renderer = Renderer::create(world.engine, kSize, kSize, s);
    world.engine.setRenderer(renderer.get());
    MeshRenderer& r = addMesh(ball, at);
    world.runFrame();
    world.engine.destroyImmediate(r.object());
    EXPECT_EQ(renderer->lastFrameStats().instances, 1);
    return Drawn{renderer->lastFrameStats().triangles, renderer->lastFrameStats().shadowTriangles};
  };
  const glm::vec3 nearby{0, 0.5f, 0}, farAway{0, -18, 24};  // about 10 and 40 m along the view
  Drawn nearBall = draw(2, nearby), farBall = draw(2, farAway), wholeBall = draw(0, farAway);
  EXPECT_EQ(nearBall.triangles, whole);
  EXPECT_LT(farBall.triangles, whole);
  EXPECT_LT(nearBall.shadowTriangles, whole);
  EXPECT_EQ(wholeBall.triangles, whole);
  EXPECT_EQ(wholeBall.shadowTriangles, whole);
}

TEST_F(RendererTest, TexturedMaterialShowsItsTexture) {
  auto& r = addMesh(primitiveMesh(PrimitiveShape::Plane), {0, 0, 0});
  r.transform().setLocalScale({8, 1, 8});
  r.material.texture = Texture::checker(64, 2, 0xff0000ffu, 0x0000ffffu);
  render();
  Rgb a = atWorld({-2, 0, -2}), b = atWorld({2, 0, -2});
  EXPECT_GT(std::abs(a.r - b.r), 0.3f);
  EXPECT_GT(std::abs(a.b - b.b), 0.3f);
}

TEST_F(RendererTest, ParticlesShowAsBillboards) {
  env->skyTop = env->skyHorizon = env->skyBottom = {0, 0, 0, 1};
  auto& ps = world.engine.createObject("Burst").addComponent<ParticleSystem>();
  ps.bursts = {{0.0f, 30, 30}};
  ps.startSpeed = {0, 0};
  ps.gravity = 0;
  ps.shapeRadius = 0.2f;
  ps.startSize = {1.5f, 1.5f};
  ps.startColor = ps.startColor2 = {1, 1, 0, 1};
  ps.colorOverLifeEnd = {1, 1, 1, 1};
  render();
  EXPECT_LT(atWorld({0, 0, 0}).sum(), 0.05f);
  ps.play();
  render();
  EXPECT_EQ(renderer->lastFrameStats().particles, 30);
  Rgb c = atWorld({0, 0, 0});
  EXPECT_GT(c.r, 0.8f);
  EXPECT_LT(c.b, 0.2f);
}

class RecordingOverlay : public RenderOverlay {
 public:
  RecordingOverlay(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void drawOverlay(const OverlayContext& c) override {
    log_.push_back(name_ + " " + std::to_string(c.viewportWidth) + "x" + std::to_string(c.viewportHeight));
    last = c;
  }
  OverlayContext last;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

TEST_F(RendererTest, OverlaysDrawInOrderWithTheViewportAndCamera) {
  std::vector<std::string> log;
  RecordingOverlay a(log, "a"), b(log, "b");
  renderer->addOverlay(&a);
  renderer->addOverlay(&b);
  renderer->addOverlay(&a);  // once only
  render();
  renderer->removeOverlay(&a);
  renderer->resize(80, 40);
  render();
  EXPECT_EQ(log, (std::vector<std::string>{"a 160x160", "b 160x160", "b 80x40"}));
  EXPECT_EQ(width, 80);
  EXPECT_EQ(height, 40);
  EXPECT_EQ(b.last.view, camera->viewMatrix());
  EXPECT_EQ(b.last.projection, camera->projectionMatrix());
}

// Paints the top half of the frame green, as an overlay would.
class TopHalfOverlay : public RenderOverlay {
 public:
  void drawOverlay(const OverlayContext& c) override {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, c.viewportHeight / 2, c.viewportWidth, c.viewportHeight - c.viewportHeight / 2);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
};

TEST_F(RendererTest, ReadsPixelsTopRowFirstAndWritesThemAsPng) {
  env->skyTop = env->skyHorizon = env->skyBottom = {1, 0, 0, 1};
  TopHalfOverlay overlay;
  renderer->addOverlay(&overlay);
  render();
  EXPECT_GT(at(5, 0).g, 0.99f);
  EXPECT_GT(at(5, kH - 1).r, 0.99f);
  EXPECT_LT(at(5, kH - 1).g, 0.01f);

  std::string path = (std::filesystem::temp_directory_path() / "pileup_render_test.png").string();
  ASSERT_TRUE(renderer->writePng(path));
  int w = 0, h = 0, n = 0;
  stbi_uc* png = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_TRUE(png);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  EXPECT_EQ(png[1], 255);  // first pixel green
  EXPECT_EQ(png[(static_cast<size_t>(kH - 1) * kW) * 4], 255);  // last row red
  stbi_image_free(png);
  std::remove(path.c_str());
  EXPECT_FALSE(renderer->writePng("/nonexistent-folder/x.png"));
}

// Shown in the window: the frame is in the window's framebuffer (drawn there or copied there),
// with or without MSAA, and still read back for screenshots.
TEST(RendererWindowTest, PresentsTheFrameInTheWindowAndStillReadsItBack) {
  PILEUP_REQUIRE_GL();
  constexpr int kSize = 64;  // the test context's window
  testing_support::TestWorld world;
  world.engine.screen().width = world.engine.screen().height = kSize;
  SceneObject& cam = world.engine.createObject("Camera");
  cam.setTag("MainCamera");
  cam.addComponent<Camera>();
  auto& env = world.engine.createObject("Environment").addComponent<Environment>();
  env.skyTop = env.skyHorizon = env.skyBottom = {1, 0, 0, 1};
  TopHalfOverlay overlay;
  for (int msaa : {0, 4}) {
    RendererSettings s;
    s.msaaSamples = msaa;
    s.adaptToSoftwareRenderer = false;
    auto renderer = Renderer::create(world.engine, kSize, kSize, s);
    ASSERT_TRUE(renderer);
    renderer->addOverlay(&overlay);
    world.engine.setRenderer(renderer.get());
    world.runFrame();
    std::uint8_t window[2][4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, window[0]);            // bottom: the sky
    glReadPixels(2, kSize - 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, window[1]);    // top: the overlay
    EXPECT_EQ(window[0][0], 255) << "msaa " << msaa;
    EXPECT_EQ(window[0][1], 0) << "msaa " << msaa;
    EXPECT_EQ(window[1][0], 0) << "msaa " << msaa;
    EXPECT_EQ(window[1][1], 255) << "msaa " << msaa;
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels = renderer->readPixels(w, h);
    ASSERT_EQ(w, kSize);
    ASSERT_EQ(h, kSize);
    EXPECT_EQ(pixels[1], 255) << "msaa " << msaa;                                           // top row green
    EXPECT_EQ(pixels[(static_cast<size_t>(kSize - 1) * kSize) * 4], 255) << "msaa " << msaa;  // bottom row red
    world.engine.setRenderer(nullptr);
  }
}

}  // namespace
}  // namespace engine
