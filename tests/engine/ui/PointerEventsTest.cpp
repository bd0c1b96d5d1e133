// Which element the first touch lands on, and press, release and click delivery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiWorld.h"

using namespace engine::ui;
using testing_support::UiWorld;

namespace {

// Records what reaches it as "down A", "up A", "click A".
std::vector<std::string> g_events;

class Recorder : public engine::Component, public PointerHandler {
 public:
  void onPointerDown(const PointerEvent&) override { g_events.push_back("down " + object().name()); }
  void onPointerUp(const PointerEvent&) override { g_events.push_back("up " + object().name()); }
  void onPointerClick(const PointerEvent&) override { g_events.push_back("click " + object().name()); }
};

class PointerEvents : public testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
  UiWorld w;
  Canvas& canvas = w.makeCanvas();

  engine::SceneObject& element(const std::string& name, glm::vec2 lowerLeft, glm::vec2 size) {
    Image& img = w.makeImage(canvas.object(), name, lowerLeft, size);
    img.object().addComponent<Recorder>();
    return img.object();
  }
  std::string hitName(glm::vec2 canvasPoint) {
    UiHit hit = w.ui.raycast(w.pixelOf(canvasPoint));
    return hit ? hit.element->name() : "none";
  }
};

}  // namespace

TEST_F(PointerEvents, TopmostCatchingElementWins) {
  element("back", {0, 0}, {400, 400});
  engine::SceneObject& front = element("front", {100, 100}, {100, 100});
  engine::SceneObject& child = w.makeImage(front, "child", {50, 50}, {100, 100}).object();
  (void)child;
  EXPECT_EQ(hitName({50, 50}), "back");
  EXPECT_EQ(hitName({120, 120}), "front");
  // A child draws over its parent; it has no handler, so the press goes to the parent's.
  UiHit hit = w.ui.raycast(w.pixelOf({180, 180}));
  EXPECT_EQ(hit.graphic->object().name(), "child");
  EXPECT_EQ(hit.element->name(), "front");
  EXPECT_EQ(hitName({600, 600}), "none");
}

TEST_F(PointerEvents, SortOrderBeatsCreationOrderAndNestedCanvasesSortOnTheirOwn) {
  element("low", {0, 0}, {300, 300});
  Canvas& high = w.makeCanvas("High", 5);
  Image& top = w.makeImage(high.object(), "high", {0, 0}, {100, 100});
  top.object().addComponent<Recorder>();
  EXPECT_EQ(hitName({50, 50}), "high");
  high.sortingOrder = -1;
  EXPECT_EQ(hitName({50, 50}), "low");

  // A nested canvas with its own order rises above the high canvas.
  engine::SceneObject& popup = element("popup", {200, 0}, {300, 300});
  auto& nested = popup.addComponent<Canvas>();
  nested.overrideSorting = true;
  nested.sortingOrder = 10;
  high.sortingOrder = 5;
  w.makeImage(high.object(), "cover", {200, 0}, {100, 100}).object().addComponent<Recorder>();
  EXPECT_EQ(hitName({250, 50}), "popup");
}

TEST_F(PointerEvents, WhatLetsTouchesThrough) {
  element("button", {0, 0}, {200, 200});
  Image& cover = w.makeImage(canvas.object(), "cover", {0, 0}, {200, 200});
  EXPECT_EQ(hitName({100, 100}), "cover");  // a catching image blocks what lies behind

  cover.raycastTarget = false;
  EXPECT_EQ(hitName({100, 100}), "button");

  cover.raycastTarget = true;
  auto& group = cover.object().addComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  EXPECT_EQ(hitName({100, 100}), "button");

  group.blocksRaycasts = true;
  cover.object().setActive(false);
  EXPECT_EQ(hitName({100, 100}), "button");

  // Labels let touches through by default.
  Text& label = w.makeRect(canvas.object(), "label", {0, 0}, {200, 200}).addComponent<Text>();
  label.setText("PLAY");
  EXPECT_EQ(hitName({100, 100}), "button");
}

TEST_F(PointerEvents, ClickIsPressAndReleaseOnTheSameElement) {
  element("A", {0, 0}, {100, 100});
  element("B", {200, 0}, {100, 100});
  w.tap(w.pixelOf({50, 50}));
  EXPECT_EQ(g_events, (std::vector<std::string>{"down A", "up A", "click A"}));

  g_events.clear();
  w.press(w.pixelOf({50, 50}));
  w.moveTo(w.pixelOf({250, 50}));
  w.release();
  // The release goes to the element that took the press; no click on either.
  EXPECT_EQ(g_events, (std::vector<std::string>{"down A", "up A"}));

  g_events.clear();
  w.press(w.pixelOf({250, 50}));
  w.moveTo(w.pixelOf({500, 500}));
  w.moveTo(w.pixelOf({260, 60}));  // back on B before letting go
  w.release();
  EXPECT_EQ(g_events, (std::vector<std::string>{"down B", "up B", "click B"}));
}

TEST_F(PointerEvents, ElementHiddenWhilePressedGetsNoRelease) {
  engine::SceneObject& a = element("A", {0, 0}, {100, 100});
  w.press(w.pixelOf({50, 50}));
  a.setActive(false);
  w.release();
  EXPECT_EQ(g_events, (std::vector<std::string>{"down A"}));
}

TEST_F(PointerEvents, ButtonClicksOnlyWhenInteractable) {
  Image& img = w.makeImage(canvas.object(), "Start", {260, 100}, {200, 80});
  auto& button = img.object().addComponent<Button>();
  int clicks = 0;
  button.onClick.addListener([&] { ++clicks; });
  glm::vec2 at = w.pixelOf({360, 140});
  w.tap(at);
  EXPECT_EQ(clicks, 1);

  button.interactable = false;
  w.tap(at);
  EXPECT_EQ(clicks, 1);

  button.interactable = true;
  canvas.object().addComponent<CanvasGroup>().interactable = false;
  w.tap(at);
  EXPECT_EQ(clicks, 1);
}

TEST(PointerEventsScaled, TapOnAScaledScreenFindsTheDesignedButton) {
  // The design's button at (260,100)-(460,180) sits at 1.5× on a 1080 × 2340 phone.
  UiWorld w(1080, 2340);
  Canvas& canvas = w.makeCanvas();
  Image& img = w.makeImage(canvas.object(), "Start", {260, 100}, {200, 80});
  int clicks = 0;
  img.object().addComponent<Button>().onClick.addListener([&] { ++clicks; });
  w.tap({1.5f * 270, 2340 - 1.5f * 110});
  EXPECT_EQ(clicks, 1);
  w.tap({1.5f * 250, 2340 - 1.5f * 110});  // just left of it
  EXPECT_EQ(clicks, 1);
}

TEST(PointerEventsOrder, ClickIsSeenByTheSameFramesCallbacks) {
  // Delivered at the input stage: a component's frame update in that frame already sees the click.
  UiWorld w;
  Canvas& canvas = w.makeCanvas();
  Image& img = w.makeImage(canvas.object(), "Go", {0, 0}, {100, 100});
  bool clicked = false;
  long clickFrame = -1, seenFrame = -1;
  img.object().addComponent<Button>().onClick.addListener([&] {
    clicked = true;
    clickFrame = w.engine.time().frameCount;
  });
  struct Watcher : engine::Component {
    bool* flag;
    long* seen;
    void onFrame() override {
      if (*flag && *seen < 0) *seen = engine().time().frameCount;
    }
  };
  auto& watcher = w.engine.createObject("watcher").addComponent<Watcher>();
  watcher.flag = &clicked;
  watcher.seen = &seenFrame;
  w.runFrame();
  w.tap(w.pixelOf({50, 50}));
  EXPECT_EQ(seenFrame, clickFrame);
}

TEST_F(PointerEvents, ElementDestroyedWhilePressedIsForgotten) {
  engine::SceneObject& a = element("A", {0, 0}, {100, 100});
  w.press(w.pixelOf({50, 50}));
  w.engine.destroy(a);
  w.runFrame();  // gone at the end of this frame
  w.release();
  EXPECT_EQ(g_events, (std::vector<std::string>{"down A"}));
}

TEST(PointerEventsWorld, WorldSpaceCanvasesAreLaidOutButCatchNothing) {
  UiWorld w;
  engine::SceneObject& bar = w.engine.createObject("Health Bar");
  bar.transform().setLocalScale(glm::vec3(0.01f));
  auto& rt = bar.addComponent<RectTransform>();
  rt.sizeDelta = {200, 30};
  auto& canvas = bar.addComponent<Canvas>();
  canvas.renderMode = RenderMode::WorldSpace;
  Image& fill = w.makeImage(bar, "Fill", {0, 0}, {200, 30});
  w.ui.layout();
  EXPECT_EQ(canvas.size(), glm::vec2(200, 30));
  // Canvas units are centred on the object: its Transform places them in the scene.
  EXPECT_EQ(fill.object().getComponent<RectTransform>()->canvasBounds().min, glm::vec2(-100, -15));
  EXPECT_TRUE(canvas.isWorldSpace());
  EXPECT_FALSE(w.ui.raycast({360, 640}));
  EXPECT_FALSE(w.ui.raycast({0, 1280}));
}
