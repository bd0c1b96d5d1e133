// The GL side: the test canvas drawn offscreen, checked at points whose colour the layout fixes.
// Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/FloatingJoystick.h"
#include "tests/engine/ui/GlContext.h"
#include "tests/engine/ui/UiTestScene.h"

using testing_support::GlContext;
using testing_support::UiTestScene;
using testing_support::UiWorld;

namespace {

struct Rgb {
  int r, g, b;
};

Rgb at(const std::vector<std::uint8_t>& px, int width, glm::vec2 canvasPoint, int height) {
  int x = static_cast<int>(canvasPoint.x), y = height - 1 - static_cast<int>(canvasPoint.y);
  const std::uint8_t* p = &px[static_cast<size_t>((y * width + x) * 4)];
  return {p[0], p[1], p[2]};
}

void expectNear(Rgb got, Rgb want, const char* where, int tol = 12) {
  EXPECT_NEAR(got.r, want.r, tol) << where;
  EXPECT_NEAR(got.g, want.g, tol) << where;
  EXPECT_NEAR(got.b, want.b, tol) << where;
}

}  // namespace

TEST(CanvasRenderer, DrawsTheTestCanvas) {
  GlContext gl(720, 1280);
  if (!gl.ok()) GTEST_SKIP() << "no GL context: " << gl.error();
  UiWorld w;
  UiTestScene scene(w);
  engine::ui::CanvasRenderer renderer(w.ui);
  gl.clear(0, 0, 0);
  renderer.draw(720, 1280, glm::mat4(1.0f));
  ASSERT_TRUE(renderer.ready());
  auto px = gl.readPixels();
  const Rgb sky{92, 168, 237}, green{51, 191, 77}, fill{89, 230, 89}, track{35, 50, 75};
  expectNear(at(px, 720, {60, 1200}, 1280), sky, "background");
  expectNear(at(px, 720, {70, 930}, 1280), green, "button body");
  expectNear(at(px, 720, {42, 862}, 1280), sky, "rounded corner cut away");
  expectNear(at(px, 720, {395, 925}, 1280), {230, 51, 64}, "circle centre");
  expectNear(at(px, 720, {335, 865}, 1280), sky, "outside the circle");
  expectNear(at(px, 720, {200, 795}, 1280), fill, "filled part of the bar");
  expectNear(at(px, 720, {450, 795}, 1280), track, "empty part of the bar", 20);
  // Radial fill from the top, clockwise, 70 %: the upper right is filled, the upper left is not.
  expectNear(at(px, 720, {165, 600}, 1280), {255, 217, 51}, "gauge filled");
  EXPECT_LT(at(px, 720, {75, 600}, 1280).r, 120) << "gauge empty quarter";
  // The joystick's knob sits where the finger is.
  glm::vec2 knob = glm::vec2(260, 170);
  EXPECT_GT(at(px, 720, knob, 1280).r, 220);
  EXPECT_GT(at(px, 720, knob, 1280).b, 220);
  // The title's outline is black somewhere around its letters and its fill is yellow.
  int dark = 0, yellow = 0;
  for (int x = 180; x < 540; ++x) {
    Rgb c = at(px, 720, {static_cast<float>(x), 1190}, 1280);
    dark += c.r < 40 && c.g < 40;
    yellow += c.r > 230 && c.g > 190 && c.b < 90;
  }
  EXPECT_GT(dark, 20);
  EXPECT_GT(yellow, 60);

  // The same frame draws the same pixels.
  gl.clear(0, 0, 0);
  renderer.draw(720, 1280, glm::mat4(1.0f));
  EXPECT_EQ(gl.readPixels(), px);
}
