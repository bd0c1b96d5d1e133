// The GL side: the test canvas drawn offscreen, checked at points whose colour the layout fixes,
// and the text shader's outline and shadow measured across a letter's stroke. Skipped where no GL
// context can be made.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffects.h"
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

  // The same frame draws the same pixels, and rebuilds and uploads nothing.
  gl.clear(0, 0, 0);
  renderer.draw(720, 1280, glm::mat4(1.0f));
  EXPECT_EQ(gl.readPixels(), px);
  EXPECT_EQ(renderer.lastFrameStats().graphicsRebuilt, 0);
  EXPECT_EQ(renderer.lastFrameStats().bytesUploaded, 0u);
  // A colour change sends that image's one quad.
  scene.button->setColor({0.9f, 0.2f, 0.2f, 1});
  renderer.draw(720, 1280, glm::mat4(1.0f));
  EXPECT_EQ(renderer.lastFrameStats().graphicsRebuilt, 1);
  EXPECT_EQ(renderer.lastFrameStats().bytesUploaded, 4 * sizeof(engine::ui::UiVertex));
}

namespace {

// A white "I" on grey with a black outline and shadow, drawn on its own small screen.
struct StrokeScene {
  static constexpr int kWidth = 400, kHeight = 300;
  GlContext gl{kWidth, kHeight};
  UiWorld w{kWidth, kHeight};
  engine::ui::Text* text = nullptr;
  engine::ui::CanvasRenderer renderer{w.ui};
  std::vector<std::uint8_t> px;

  StrokeScene(float outline, glm::vec2 shadow, float scale = 1.0f, glm::vec2 at = {100, 40}) {
    if (!gl.ok()) return;
    engine::ui::Canvas& c = w.makeCanvas();
    c.object().getComponent<engine::ui::CanvasScaler>()->referenceResolution = {kWidth, kHeight};
    engine::SceneObject& o = w.makeRect(c.object(), "I", at, {200, 220});
    auto& rt = *o.getComponent<engine::ui::RectTransform>();
    rt.pivot = {0.5f, 0.5f};  // scaled about its middle
    rt.anchoredPosition = at + glm::vec2(100, 110);
    text = &o.addComponent<engine::ui::Text>();
    text->setText("I");
    text->setFont("DejaVuSans-Bold");
    text->setFontSize(160);
    text->setAlignment(engine::ui::TextAnchor::MiddleCenter);
    text->setColor({1, 1, 1, 1});
    if (shadow != glm::vec2(0.0f)) {
      auto& drop = text->object().addComponent<engine::ui::Shadow>();
      drop.effectDistance = shadow;
      drop.effectColor = {0, 0, 0, 1};
    }
    if (outline > 0.0f) {
      auto& ring = text->object().addComponent<engine::ui::Outline>();
      ring.effectDistance = {outline, outline};
      ring.effectColor = {0, 0, 0, 1};
    }
    text->transform().setLocalScale({scale, scale, 1});
    w.runFrame();
    gl.clear(0.5f, 0.5f, 0.5f);
    renderer.draw(kWidth, kHeight, glm::mat4(1.0f));
    px = gl.readPixels();
  }
  // Grey level at a pixel (rows from the top).
  float grey(int x, int y) const { return px[static_cast<size_t>((y * kWidth + x) * 4)] / 255.0f; }
  // Where, going from `from` by `step`, the grey level first crosses `level` (sub-pixel).
  float crossing(glm::ivec2 from, glm::ivec2 step, float level, bool rising) const {
    float prev = grey(from.x, from.y);
    for (glm::ivec2 p = from + step; p.x >= 0 && p.y >= 0 && p.x < kWidth && p.y < kHeight; p += step) {
      float v = grey(p.x, p.y);
      if (rising ? (prev < level && v >= level) : (prev > level && v <= level))
        return glm::dot(glm::vec2(p - step), glm::vec2(glm::abs(step))) +
               static_cast<float>(step.x + step.y) * (level - prev) / (v - prev);
      prev = v;
    }
    return -1.0f;
  }
};

}  // namespace

// Outlined texts on two canvases add glyphs to one distance atlas: it is uploaded once in the
// frame, after both are built, not again between their draws (which would wait for the first). The
// glyph atlas made ahead is uploaded ahead, before the frame.
TEST(CanvasRenderer, EachTextureIsUploadedOnceAFrameAndAtlasesMadeAheadBeforeIt) {
  GlContext gl(720, 1280);
  if (!gl.ok()) GTEST_SKIP() << "no GL context: " << gl.error();
  UiWorld w;
  constexpr int kSize = 57;  // an atlas and distance atlas of their own; glyphs no other test draws
  for (const char* s : {"\u00c6\u00d0", "\u00de\u00df"}) {
    engine::ui::Canvas& c = w.makeCanvas(s);
    auto& text = w.makeRect(c.object(), "Text", {0, 0}, {700, 200}).addComponent<engine::ui::Text>();
    text.setText(s);
    text.setFont("DejaVuSans-Bold");
    text.setFontSize(kSize);
    text.object().addComponent<engine::ui::Outline>().effectDistance = {2, 2};
  }
  engine::ui::FontLibrary::global().get("DejaVuSans-Bold")->prepareAtlas(kSize);
  engine::ui::CanvasRenderer renderer(w.ui);
  w.runFrame();
  for (int wait = 0; wait < 5000 && !renderer.uploadAhead(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  while (renderer.uploadAhead()) {
  }
  renderer.draw(720, 1280, glm::mat4(1.0f));
  EXPECT_EQ(renderer.lastFrameStats().texturesUploaded, 1);
  renderer.draw(720, 1280, glm::mat4(1.0f));
  EXPECT_EQ(renderer.lastFrameStats().texturesUploaded, 0);
}

// Across the stem, the outline runs from the letter's edge (grey 0.5 between black and white) out
// to where black meets the background (grey 0.25): the outline's width, whatever the size.
struct OutlineCase {
  friend void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.width << " x " << c.scale; }
  float width, scale;
};

class OutlineDistance : public testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineDistance, TheOutlineReachesItsWidthOnBothSidesOfAStroke) {
  const OutlineCase& c = GetParam();
  StrokeScene plain(0.0f, {0, 0}, c.scale);
  if (!plain.gl.ok()) GTEST_SKIP() << "no GL context: " << plain.gl.error();
  StrokeScene outlined(c.width, {0, 0}, c.scale);
  const int row = StrokeScene::kHeight - 150;
  const int mid = 200;
  // The letter's own edges, from the plain drawing (white on grey).
  float left = plain.crossing({mid, row}, {-1, 0}, 0.75f, false);
  float right = plain.crossing({mid, row}, {1, 0}, 0.75f, false);
  ASSERT_GT(left, 0.0f);
  ASSERT_GT(right, left + 10.0f);
  // The outline's outer edges.
  float outerLeft = outlined.crossing({0, row}, {1, 0}, 0.25f, false);
  float outerRight = outlined.crossing({StrokeScene::kWidth - 1, row}, {-1, 0}, 0.25f, false);
  const float expected = c.width * c.scale;
  EXPECT_NEAR(left - outerLeft, expected, 0.6f);
  EXPECT_NEAR(outerRight - right, expected, 0.6f);
  // The letter itself is where it was, and the outline is solid black.
  EXPECT_NEAR(outlined.crossing({mid, row}, {-1, 0}, 0.5f, false), left, 0.6f);
  EXPECT_LT(outlined.grey(static_cast<int>(outerLeft + expected * 0.5f), row), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Widths, OutlineDistance,
                         testing::Values(OutlineCase{2, 1}, OutlineCase{6, 1}, OutlineCase{12, 1}, OutlineCase{5, 2}),
                         [](const testing::TestParamInfo<OutlineCase>& p) {
                           return std::to_string(static_cast<int>(p.param.width)) + "_x" +
                                  std::to_string(static_cast<int>(p.param.scale));
                         });

TEST(TextShader, TheShadowOfAnOutlinedTextSitsUnderItsOutline) {
  StrokeScene plain(0.0f, {0, 0});
  if (!plain.gl.ok()) GTEST_SKIP() << "no GL context: " << plain.gl.error();
  StrokeScene both(4.0f, {0, -10});
  const int col = 200;
  // Up from below: the shadow's outline ends the width plus the drop below the letter's foot.
  float foot = plain.crossing({col, StrokeScene::kHeight - 1}, {0, -1}, 0.75f, true);
  float below = both.crossing({col, StrokeScene::kHeight - 1}, {0, -1}, 0.25f, false);
  ASSERT_GT(foot, 0.0f);
  EXPECT_NEAR(below - foot, 14.0f, 0.6f);
  // Above, only the outline.
  float head = plain.crossing({col, 0}, {0, 1}, 0.75f, true);
  float above = both.crossing({col, 0}, {0, 1}, 0.25f, false);
  EXPECT_NEAR(head - above, 4.0f, 0.6f);
}

// A text a fraction of a pixel off draws the same pixels, moved by whole pixels. Unsnapped, a third
// of a pixel would change every edge by a third of its contrast (about 80 levels here); snapped,
// only the smoothing of outline edges, which takes its width from 2 × 2 pixel blocks, differs a
// little when the move is by an odd number of pixels.
TEST(TextShader, BaselinesLandOnWholePixels) {
  StrokeScene whole(3.0f, {0, -4});
  if (!whole.gl.ok()) GTEST_SKIP() << "no GL context: " << whole.gl.error();
  StrokeScene fraction(3.0f, {0, -4}, 1.0f, {100.3f, 40.4f});
  auto worstDifference = [&](int dx, int dy) {
    const int w = StrokeScene::kWidth, h = StrokeScene::kHeight;
    int worst = 0;
    for (int y = 2; y < h - 2; ++y)
      for (int x = 2; x < w - 2; ++x)
        worst = std::max(worst, std::abs(whole.px[static_cast<size_t>((y * w + x) * 4)] -
                                         fraction.px[static_cast<size_t>(((y + dy) * w + x + dx) * 4)]));
    return worst;
  };
  int best = 255;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) best = std::min(best, worstDifference(dx, dy));
  EXPECT_LE(best, 24);
}

// Quads without alpha are left out of the draws (an invisible hit area over the whole screen); the
// visible quads around them in the same run still draw, and one that gains alpha draws again.
TEST(CanvasRenderer, QuadsWithoutAlphaAreLeftOutAndTheirNeighboursDrawn) {
  GlContext gl(720, 1280);
  if (!gl.ok()) GTEST_SKIP() << "no GL context: " << gl.error();
  UiWorld w;
  engine::ui::Canvas& canvas = w.makeCanvas();
  auto image = [&](const char* name, glm::vec2 at, glm::vec2 size, glm::vec4 c) -> engine::ui::Image& {
    engine::ui::Image& i = w.makeImage(canvas.object(), name, at, size);
    i.setColor(c);
    return i;
  };
  image("Background", {0, 0}, {720, 1280}, {0.2f, 0.2f, 0.2f, 1});
  engine::ui::Image& hitArea = image("Hit Area", {0, 0}, {720, 1280}, {1, 1, 1, 0});
  image("Blue", {100, 100}, {100, 100}, {0, 0, 1, 1});
  image("Hidden", {300, 300}, {100, 100}, {1, 0, 0, 0});
  image("Green", {500, 500}, {100, 100}, {0, 1, 0, 1});
  engine::ui::CanvasRenderer renderer(w.ui);
  gl.clear(0, 0, 0);
  renderer.draw(720, 1280, glm::mat4(1.0f));
  ASSERT_TRUE(renderer.ready());
  auto px = gl.readPixels();
  EXPECT_EQ(renderer.lastFrameStats().drawCalls, 3);  // background, blue, green: one run split round the hidden
  expectNear(at(px, 720, {50, 50}, 1280), {51, 51, 51}, "background", 2);
  expectNear(at(px, 720, {150, 150}, 1280), {0, 0, 255}, "blue after the hit area", 2);
  expectNear(at(px, 720, {350, 350}, 1280), {51, 51, 51}, "hidden square", 2);
  expectNear(at(px, 720, {550, 550}, 1280), {0, 255, 0}, "green after the hidden square", 2);

  hitArea.setColor({1, 1, 1, 0.5f});
  gl.clear(0, 0, 0);
  renderer.draw(720, 1280, glm::mat4(1.0f));
  px = gl.readPixels();
  EXPECT_EQ(renderer.lastFrameStats().drawCalls, 2);
  expectNear(at(px, 720, {50, 50}, 1280), {153, 153, 153}, "background under the half-seen hit area", 3);
  expectNear(at(px, 720, {150, 150}, 1280), {0, 0, 255}, "blue", 2);
}

// The draws ahead of play show nothing, end, and leave the state the next frame's draw needs: the
// test canvas drawn over them matches one drawn without them.
TEST(CanvasRenderer, DrawsAheadShowNothingAndLeaveTheNextDrawAsItWas) {
  GlContext gl(720, 1280);
  if (!gl.ok()) GTEST_SKIP() << "no GL context: " << gl.error();
  UiWorld w;
  UiTestScene scene(w);
  engine::ui::CanvasRenderer renderer(w.ui);
  gl.clear(0, 0, 0);
  renderer.draw(720, 1280, glm::mat4(1.0f));
  const auto drawn = gl.readPixels();

  gl.clear(0.1f, 0.2f, 0.3f);
  const auto cleared = gl.readPixels();
  int draws = 0;
  while (renderer.drawAhead()) ASSERT_LT(++draws, 50);
  EXPECT_GT(draws, 0);
  EXPECT_EQ(gl.readPixels(), cleared);
  EXPECT_FALSE(renderer.drawAhead());

  gl.clear(0, 0, 0);
  renderer.draw(720, 1280, glm::mat4(1.0f));
  EXPECT_EQ(gl.readPixels(), drawn);
}
