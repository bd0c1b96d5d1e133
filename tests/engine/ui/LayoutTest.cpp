// Rectangles in their parents, the canvas scaler, the Transform's scale on drawn rectangles, and
// layout passes that run only when something changed.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiWorld.h"

using namespace engine::ui;
using testing_support::UiWorld;

namespace {

// Checks the four edges separately, so a failure shows which one moved. The tolerance is in canvas
// units.
void expectRect(const UiRect& r, glm::vec2 min, glm::vec2 max, float tol = 1e-3f) {
  EXPECT_NEAR(r.min.x, min.x, tol);
  EXPECT_NEAR(r.min.y, min.y, tol);
  EXPECT_NEAR(r.max.x, max.x, tol);
  EXPECT_NEAR(r.max.y, max.y, tol);
}

}  // namespace

// One screen and the scale it should get. GoogleTest finds PrintTo through the argument's type and
// prints the readable form instead of raw bytes. The width and height are pixels, a match of 0
// follows the width and 1 the height, and canvasSize is the screen size divided by the scale.
struct ScalerCase {
  friend void PrintTo(const ScalerCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " match " << c.match; }
  int width, height;
  float match;
  float scale;
  glm::vec2 canvasSize;
};

class CanvasScalerTable : public testing::TestWithParam<ScalerCase> {};

TEST_P(CanvasScalerTable, ScaleAndCanvasSizeFromTheReference) {
  const ScalerCase& c = GetParam();
  UiWorld w(c.width, c.height);
  Canvas& canvas = w.makeCanvas("Canvas", 0, c.match);
  w.ui.layout();
  EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
  EXPECT_NEAR(canvas.size().x, c.canvasSize.x, 0.01f);
  EXPECT_NEAR(canvas.size().y, c.canvasSize.y, 0.01f);
}

// On 1080 × 2340 the width ratio is 1080 / 720 = 1.5 and the height ratio 2340 / 1280 = 1.828125.
// Matching height leaves a canvas 1080 / 1.828125 = 590.769 units wide. Halfway, the ratios blend
// geometrically: the square root of 1.5 × 1.828125 is about 1.656, where a plain mean would give
// 1.664.
INSTANTIATE_TEST_SUITE_P(Reference720x1280, CanvasScalerTable,
                         testing::Values(ScalerCase{720, 1280, 0, 1.0f, {720, 1280}},
                                         ScalerCase{720, 1280, 1, 1.0f, {720, 1280}},
                                         ScalerCase{1080, 2340, 0, 1.5f, {720, 1560}},
                                         ScalerCase{1080, 2340, 1, 1.828125f, {590.769f, 1280}},
                                         ScalerCase{1080, 2340, 0.5f, 1.655939f, {652.198f, 1413.09f}},
                                         ScalerCase{1536, 2048, 0, 2.133333f, {720, 960}},
                                         ScalerCase{1536, 2048, 1, 1.6f, {960, 1280}}),
                         [](const testing::TestParamInfo<ScalerCase>& p) {
                           // Test names may hold only letters, digits and underscores, so the
                           // match is written in tenths: 0.5 becomes "match5" and 1 becomes
                           // "match10".
                           return std::to_string(p.param.width) + "x" + std::to_string(p.param.height) + "_match" +
                                  std::to_string(static_cast<int>(p.param.match * 10));
                         });

TEST(CanvasScaler, ConstantPixelSizeAndBadReferences) {
  CanvasScaler s;
  s.scaleFactor = 2;
  // Until the mode is switched below, scaleFactor is returned as it is and the screen size plays
  // no part.
  EXPECT_FLOAT_EQ(s.scaleFor({1080, 2340}), 2.0f);
  s.uiScaleMode = ScaleMode::ScaleWithScreenSize;
  s.referenceResolution = {0, 1280};
  EXPECT_FLOAT_EQ(s.scaleFor({1080, 2340}), 1.0f);  // a broken reference does not divide by zero
  s.referenceResolution = {720, 1280};
  s.matchWidthOrHeight = 7;  // held to 1
  EXPECT_FLOAT_EQ(s.scaleFor({1080, 2340}), 2340.0f / 1280.0f);
}

// Anchors are fractions of the parent, and the size is the anchored span plus sizeDelta. For
// "stretched" that is 720 - 40 = 680 by 1280 - 60 = 1220. Its centre pivot moves by -10 from (360,
// 640) to (350, 630), so the corners are (10, 20) and (690, 1240).
struct AnchorCase {
  friend void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  glm::vec2 min, max;  // canvas units in a 720 × 1280 parent
};

class AnchorTable : public testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorTable, PlacesTheRectangleInItsParent) {
  const AnchorCase& c = GetParam();
  UiWorld w;
  Canvas& canvas = w.makeCanvas();
  engine::SceneObject& o = w.engine.createObject(c.name, &canvas.transform());
  auto& rt = o.addComponent<RectTransform>();
  rt.anchorMin = c.anchorMin;
  rt.anchorMax = c.anchorMax;
  rt.pivot = c.pivot;
  rt.anchoredPosition = c.position;
  rt.sizeDelta = c.sizeDelta;
  w.ui.layout();
  expectRect(rt.canvasBounds(), c.min, c.max);
}

// Where the anchors coincide, sizeDelta is the whole size and the pivot decides which way it
// extends. "corner" pins its lower right corner at (720 - 20, 20), so 200 × 80 reaches left to 500
// and up to 100. "half box" has no sizeDelta, so its anchors alone make it 360 × 320.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorTable,
    testing::Values(AnchorCase{"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {310, 615}, {410, 665}},
                    AnchorCase{"corner", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 80}, {500, 20}, {700, 100}},
                    AnchorCase{"stretched", {0, 0}, {1, 1}, {.5f, .5f}, {-10, -10}, {-40, -60}, {10, 20}, {690, 1240}},
                    AnchorCase{"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 120}, {0, 1160}, {720, 1280}},
                    AnchorCase{"pivot top left", {.25f, .5f}, {.25f, .5f}, {0, 1}, {0, 0}, {100, 100}, {180, 540}, {280, 640}},
                    AnchorCase{"half box", {0, 0}, {.5f, .25f}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {360, 320}}),
    [](const testing::TestParamInfo<AnchorCase>& p) {
      std::string n = p.param.name;
      // The spaces in the case names are not allowed in GoogleTest names.
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(RectTransform, OffsetsMoveCornersAndKeepTheOtherCorner) {
  UiWorld w;
  Canvas& canvas = w.makeCanvas();
  auto& rt = w.engine.createObject("panel", &canvas.transform()).addComponent<RectTransform>();
  rt.stretchToParent();
  // An off-centre pivot makes the test stricter: each offset setter has to correct the position as
  // well as the size, by a different share on each axis.
  rt.pivot = {0.3f, 0.8f};
  rt.setOffsetMin({10, 20});
  rt.setOffsetMax({-30, -40});
  EXPECT_NEAR(rt.offsetMin().x, 10, 1e-4f);
  EXPECT_NEAR(rt.offsetMin().y, 20, 1e-4f);
  EXPECT_NEAR(rt.offsetMax().x, -30, 1e-4f);
  EXPECT_NEAR(rt.offsetMax().y, -40, 1e-4f);
  w.ui.layout();
  expectRect(rt.canvasBounds(), {10, 20}, {690, 1240});
  // Only the lower left corner may move; the upper right must stay at (690, 1240).
  rt.setOffsetMin({0, 0});
  w.ui.layout();
  expectRect(rt.canvasBounds(), {0, 0}, {690, 1240});
}

TEST(RectTransform, StretchedChildFollowsTheScreenAcrossDevices) {
  // A bottom bar 120 units high on every screen: match width keeps the design's width.
  for (auto [width, height, top] : {std::tuple{720, 1280, 120.0f}, {1080, 2340, 180.0f}, {1536, 2048, 256.0f}}) {
    UiWorld w(width, height);
    Canvas& canvas = w.makeCanvas();
    auto& rt = w.engine.createObject("bar", &canvas.transform()).addComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    rt.pivot = {0.5f, 0};
    rt.sizeDelta = {0, 120};
    w.ui.layout();
    UiRect r = rt.canvasBounds();
    EXPECT_NEAR(r.max.x * canvas.scaleFactor(), static_cast<float>(width), 0.01f) << width;
    EXPECT_NEAR(r.max.y * canvas.scaleFactor(), top, 0.01f) << width;
  }
}

TEST(RectTransform, TransformScaleScalesTheDrawnRectangleAboutItsPivotAndItsChildren) {
  UiWorld w;
  Canvas& canvas = w.makeCanvas();
  engine::SceneObject& panel = w.makeRect(canvas.object(), "panel", {100, 100}, {200, 100});
  auto& rt = *panel.getComponent<RectTransform>();
  // Pivot and position change together: the position places the pivot, so a new pivot alone would
  // shift the rectangle.
  rt.pivot = {0.5f, 0.5f};
  rt.anchoredPosition = {200, 150};  // pivot at the centre of (100,100)-(300,200)
  engine::SceneObject& child = w.makeRect(panel, "child", {0, 0}, {100, 50});
  panel.transform().setLocalScale({0.5f, 0.5f, 1});
  w.ui.layout();
  // Halving 200 × 100 about (200, 150) leaves 50 units to each side and 25 above and below. The
  // child starts at the panel's scaled corner (150, 125), and its 100 × 50 becomes 50 × 25.
  expectRect(rt.canvasBounds(), {150, 125}, {250, 175});
  expectRect(child.getComponent<RectTransform>()->canvasBounds(), {150, 125}, {200, 150});
  EXPECT_FALSE(rt.containsCanvasPoint({120, 150}));  // inside the unscaled rectangle only
  EXPECT_TRUE(rt.containsCanvasPoint({160, 150}));
}

TEST(RectTransform, SafeAreaAnchorsFitTheSafeArea) {
  // 1080 × 2340 with 80 px cut at the bottom and 100 px at the top.
  UiWorld w(1080, 2340);
  w.engine.screen().safeArea = {0, 80, 1080, 2160};
  Canvas& canvas = w.makeCanvas();
  auto& rt = w.engine.createObject("pan_safeArea", &canvas.transform()).addComponent<RectTransform>();
  const engine::Rect& s = w.engine.screen().safeArea;
  // This must come before the anchors are set, because it sets them itself to span the whole
  // parent. It also leaves no offsets, so the fractions below alone decide the edges.
  rt.stretchToParent();
  rt.anchorMin = {s.x / 1080.0f, s.y / 2340.0f};
  rt.anchorMax = {(s.x + s.width) / 1080.0f, (s.y + s.height) / 2340.0f};
  w.ui.layout();
  UiRect r = rt.canvasBounds();
  EXPECT_NEAR(r.min.y * canvas.scaleFactor(), 80, 0.01f);
  // The safe area starts at 80 and is 2160 high, so its top is at 2240, which is 100 px below the
  // screen's 2340.
  EXPECT_NEAR(r.max.y * canvas.scaleFactor(), 2240, 0.01f);
}

TEST(RectTransform, ScreenPositionMovesThePivotThere) {
  UiWorld w(1080, 2340);
  Canvas& canvas = w.makeCanvas();
  engine::SceneObject& panel = w.makeRect(canvas.object(), "panel", {50, 50}, {400, 400});
  engine::SceneObject& pointer = w.makeRect(panel, "pointer", {0, 0}, {40, 40});
  auto& rt = *pointer.getComponent<RectTransform>();
  // The first layout puts the panel in place before the pointer is moved; the second applies the
  // move.
  w.ui.layout();
  rt.setScreenPosition({540, 1170});
  w.ui.layout();
  // A rectangle's local origin is its pivot. The target pixel is (360, 780) in canvas units at
  // scale 1.5, and since the panel starts at (50, 50), the pointer's position inside it has to
  // differ from that.
  glm::vec2 pivot = apply(rt.toCanvas(), {0, 0});
  EXPECT_NEAR(pivot.x * canvas.scaleFactor(), 540, 0.01f);
  EXPECT_NEAR(pivot.y * canvas.scaleFactor(), 1170, 0.01f);
}

// A still interface is laid out once; each kind of change brings exactly one more pass, after which
// the interface is still again.
struct ChangeCase {
  friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  // Receives the world and both objects, so a case can alter the screen, the canvas or either
  // rectangle.
  std::function<void(UiWorld&, engine::SceneObject& panel, engine::SceneObject& child)> change;
};

class LayoutChangeTable : public testing::TestWithParam<ChangeCase> {};

TEST_P(LayoutChangeTable, StillFramesSkipTheLayoutAndAChangeRunsItOnce) {
  UiWorld w;
  Canvas& canvas = w.makeCanvas();
  engine::SceneObject& panel = w.makeRect(canvas.object(), "panel", {100, 100}, {200, 100});
  engine::SceneObject& child = w.makeRect(panel, "child", {0, 0}, {100, 50});
  // The image and the text give the cases that disable a graphic or change a text something to act
  // on.
  child.addComponent<Image>();
  panel.addComponent<Text>().setText("LEVEL 1");
  w.runFrame();
  long passes = w.ui.layoutSerial();
  w.runFrames(3);
  w.ui.layout();  // as the renderer asks before drawing
  EXPECT_EQ(w.ui.layoutSerial(), passes) << "nothing changed";

  GetParam().change(w, panel, child);
  w.runFrames(3);
  // Exactly one more catches both faults: a change that goes unnoticed leaves the count as it was,
  // and a layout that marks itself as changed would add a pass in each of the three frames.
  EXPECT_EQ(w.ui.layoutSerial(), passes + 1);
}

// The auto parameters make these lambdas generic, so calls such as getComponent<...>() need the
// template keyword. Some cases leave the flat rectangle where it was, as a z-only scale does, and
// must still bring a pass.
INSTANTIATE_TEST_SUITE_P(
    Changes, LayoutChangeTable,
    testing::Values(
        ChangeCase{"screen_size", [](UiWorld& w, auto&, auto&) { w.setScreen(1080, 2340); }},
        ChangeCase{"anchor", [](UiWorld&, auto& panel, auto&) { panel.template getComponent<RectTransform>()->anchorMax = {1, 1}; }},
        ChangeCase{"anchor_min", [](UiWorld&, auto& panel, auto&) { panel.template getComponent<RectTransform>()->anchorMin.y = 0.25f; }},
        ChangeCase{"pivot", [](UiWorld&, auto&, auto& child) { child.template getComponent<RectTransform>()->pivot.y += 0.25f; }},
        ChangeCase{"position", [](UiWorld&, auto&, auto& child) { child.template getComponent<RectTransform>()->anchoredPosition.x += 1; }},
        ChangeCase{"size", [](UiWorld&, auto&, auto& child) { child.template getComponent<RectTransform>()->sizeDelta.y += 1; }},
        ChangeCase{"transform_rotation", [](UiWorld&, auto& panel, auto&) {
          // The angle is in radians, about the axis that points out of the canvas plane.
          panel.transform().setLocalRotation(glm::angleAxis(0.1f, glm::vec3(0, 0, 1)));
        }},
        ChangeCase{"transform_scale_z", [](UiWorld&, auto& panel, auto&) { panel.transform().setLocalScale({1, 1, 2}); }},
        ChangeCase{"transform_scale", [](UiWorld&, auto& panel, auto&) { panel.transform().setLocalScale({1.2f, 1.2f, 1}); }},
        ChangeCase{"scaler_match", [](UiWorld& w, auto&, auto&) {
          // This world has the reference's own proportions, so matching width or height gives the
          // same scale. The pass must therefore come from the changed setting, not from a
          // different result.
          w.engine.findObject("Canvas")->template getComponent<CanvasScaler>()->matchWidthOrHeight = 1;
        }},
        ChangeCase{"group_alpha", [](UiWorld&, auto& panel, auto&) { panel.template addComponent<CanvasGroup>().alpha = 0.5f; }},
        ChangeCase{"hidden", [](UiWorld&, auto&, auto& child) { child.setActive(false); }},
        ChangeCase{"graphic_disabled", [](UiWorld&, auto&, auto& child) { child.template getComponent<Image>()->setEnabled(false); }},
        ChangeCase{"destroyed", [](UiWorld& w, auto&, auto& child) { w.engine.destroy(child); }},
        ChangeCase{"reparented", [](UiWorld& w, auto&, auto& child) { child.transform().setParent(&w.engine.findObject("Canvas")->transform()); }},
        ChangeCase{"text_changed", [](UiWorld&, auto& panel, auto&) { panel.template getComponent<Text>()->setText("LEVEL 2"); }}),
    [](const testing::TestParamInfo<ChangeCase>& p) { return std::string(p.param.name); });
