// The canvas's scaling by screen shape, and the safe-area panel.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "StandardAssets/CanvasModifier.h"
#include "StandardAssets/PanelSafeArea.h"
#include "tests/support/TestWorld.h"

namespace StandardAssets {
namespace {

TEST(CanvasMatch, TallScreensMatchWidthAndWiderOnesMatchHeight) {
  struct Row {
    const char* name;
    float aspect;
    float match;
  };
  // Aspect is width over height, and the limit of 0.6 itself falls on the height side: 0.59 gives
  // 0 (match the width), 0.6f gives 1 (match the height).
  const Row rows[] = {
      {"9:16", 9.0f / 16, 0}, {"9:19.5", 9.0f / 19.5f, 0}, {"0.59", 0.59f, 0},
      {"0.6 exactly", 0.6f, 1}, {"2:3", 2.0f / 3, 1},   {"3:4 tablet", 0.75f, 1},
  };
  for (const Row& row : rows) EXPECT_EQ(row.match, CanvasModifier::MatchFor(row.aspect)) << row.name;
}

class CanvasScaling : public ::testing::Test, public testing_support::TestWorld {};

TEST_F(CanvasScaling, TheModifierSetsTheDesignAndTheMatchFromTheMainCamera) {
  engine::SceneObject& cameraObject = engine.createObject("Main Camera");
  cameraObject.setTag("MainCamera");
  auto& camera = cameraObject.addComponent<engine::Camera>();
  camera.setAspect(0.75f);

  engine::SceneObject& root = engine.createObject("Interface");
  // The root stays inactive until the canvas, the scaler and the modifier are attached, so the
  // modifier finds the other two when activation runs it.
  root.setActive(false);
  auto& canvas = root.addComponent<engine::ui::Canvas>();
  auto& scaler = root.addComponent<engine::ui::CanvasScaler>();
  // A size other than the expected 720 x 1280, so the check below proves that the modifier
  // overwrote it.
  scaler.referenceResolution = {100, 100};
  root.addComponent<CanvasModifier>();
  root.setActive(true);
  EXPECT_EQ(&camera, canvas.worldCamera);
  EXPECT_EQ(engine::ui::ScaleMode::ScaleWithScreenSize, scaler.uiScaleMode);
  EXPECT_EQ(engine::ui::ScreenMatchMode::MatchWidthOrHeight, scaler.screenMatchMode);
  EXPECT_EQ(glm::vec2(720, 1280), scaler.referenceResolution);
  EXPECT_EQ(1.0f, scaler.matchWidthOrHeight);
  // With the match at 1 only the height counts: 1280 / 1280 = 1. Matching by width would give 960
  // / 720, about 1.33.
  EXPECT_FLOAT_EQ(1280.0f / 1280, scaler.scaleFor({960, 1280})) << "by height on a tablet";
}

TEST_F(CanvasScaling, ACanvasWithoutAScalerOnlyGetsTheCamera) {
  // No tag is set here, unlike in the test above, and the canvas must still get this camera.
  auto& camera = engine.createObject("Camera").addComponent<engine::Camera>();
  engine::SceneObject& root = engine.createObject("Interface");
  root.setActive(false);
  auto& canvas = root.addComponent<engine::ui::Canvas>();
  root.addComponent<CanvasModifier>();
  root.setActive(true);
  EXPECT_EQ(&camera, canvas.worldCamera);
}

class SafeArea : public ::testing::Test, public testing_support::TestWorld {
 public:
  engine::ui::RectTransform& makePanel() {
    engine::SceneObject& o = engine.createObject("Safe Area");
    auto& rect = o.addComponent<engine::ui::RectTransform>();
    // Values other than zero, so the tests can tell that the panel component clears the offsets
    // besides setting the anchors.
    rect.anchoredPosition = {5, 7};
    rect.sizeDelta = {-20, 30};
    o.addComponent<PanelSafeArea>();
    return rect;
  }
};

TEST_F(SafeArea, AScreenWithoutCutOutsGivesTheWholeParent) {
  engine::ui::RectTransform& rect = makePanel();
  EXPECT_EQ("pan_safeArea", rect.object().name());
  EXPECT_EQ(glm::vec2(0, 0), rect.anchorMin);
  EXPECT_EQ(glm::vec2(1, 1), rect.anchorMax);
  EXPECT_EQ(glm::vec2(0, 0), rect.offsetMin()) << "it fills its anchor box exactly";
  EXPECT_EQ(glm::vec2(0, 0), rect.offsetMax());
}

TEST_F(SafeArea, ANotchedScreenGetsAnchorsOfItsSafeAreaAndLaterChangesAreNotFollowed) {
  // The safe area is x, y, width, height: it runs from y 80 to 80 + 2160 = 2240 of 2340, so the y
  // anchors are about 0.034 and 0.957.
  engine.screen() = {1080, 2340, {0, 80, 1080, 2160}, 1};
  engine::ui::RectTransform& rect = makePanel();
  EXPECT_FLOAT_EQ(80.0f / 2340, rect.anchorMin.y);
  EXPECT_FLOAT_EQ(2240.0f / 2340, rect.anchorMax.y);
  EXPECT_EQ(0.0f, rect.anchorMin.x);
  EXPECT_EQ(1.0f, rect.anchorMax.x);

  // The far edge stays where it was, 100 + 2140 = 2240, so only the lower anchor has to move.
  engine.screen().safeArea = {0, 100, 1080, 2140};  // changed before the first frame update: followed
  runFrame();
  EXPECT_FLOAT_EQ(100.0f / 2340, rect.anchorMin.y);
  engine.screen() = {2340, 1080, {80, 0, 2160, 1080}, 1};  // the device rotated
  runFrames(3);
  EXPECT_FLOAT_EQ(100.0f / 2340, rect.anchorMin.y);
  // The component has switched itself off by now, which is why the rotation left the anchors
  // alone.
  EXPECT_FALSE(rect.object().getComponent<PanelSafeArea>()->enabled());
}

}  // namespace
}  // namespace StandardAssets
