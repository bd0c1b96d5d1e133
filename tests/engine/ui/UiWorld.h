#pragma once
// A test engine with an interface: builds canvases and elements in code and taps the screen by pixel.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

class UiWorld : public TestWorld {
 public:
  explicit UiWorld(int width = 720, int height = 1280) : ui(engine) { setScreen(width, height); }

  engine::ui::UiSystem ui;

  void setScreen(int width, int height) {
    engine.screen().width = width;
    engine.screen().height = height;
    engine.screen().safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  }

  // An overlay scaled from the 720 × 1280 design, matching width (0) or height (1).
  engine::ui::Canvas& makeCanvas(const std::string& name = "Canvas", int sortingOrder = 0, float match = 0.0f) {
    engine::SceneObject& o = engine.createObject(name);
    o.addComponent<engine::ui::RectTransform>();
    auto& c = o.addComponent<engine::ui::Canvas>();
    c.sortingOrder = sortingOrder;
    auto& s = o.addComponent<engine::ui::CanvasScaler>();
    s.uiScaleMode = engine::ui::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {720, 1280};
    s.matchWidthOrHeight = match;
    return c;
  }

  // An element by its lower-left corner and size in canvas units (anchored to the parent's lower left).
  engine::SceneObject& makeRect(engine::SceneObject& parent, const std::string& name, glm::vec2 lowerLeft,
                                glm::vec2 size) {
    engine::SceneObject& o = engine.createObject(name, &parent.transform());
    auto& rt = o.addComponent<engine::ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = lowerLeft;
    rt.sizeDelta = size;
    return o;
  }
  engine::ui::Image& makeImage(engine::SceneObject& parent, const std::string& name, glm::vec2 lowerLeft,
                               glm::vec2 size) {
    return makeRect(parent, name, lowerLeft, size).addComponent<engine::ui::Image>();
  }

  // Pointer pixels (origin top left) of a canvas point (origin lower left) on an unscaled 720 × 1280 canvas.
  glm::vec2 pixelOf(glm::vec2 canvasPoint) {
    return {canvasPoint.x, static_cast<float>(engine.screen().height) - canvasPoint.y};
  }

  void press(glm::vec2 pixels) {
    engine.input().beginFrame();
    engine.input().pressPointer(pixels);
    engine.frame(frameStep());
  }
  void moveTo(glm::vec2 pixels) {
    engine.input().beginFrame();
    engine.input().movePointer(pixels);
    engine.frame(frameStep());
  }
  void release() {
    engine.input().beginFrame();
    engine.input().releasePointer();
    engine.frame(frameStep());
  }
  void tap(glm::vec2 pixels) {
    press(pixels);
    release();
  }
};

}  // namespace testing_support
