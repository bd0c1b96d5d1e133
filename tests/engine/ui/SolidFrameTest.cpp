// Whether a screen canvas leaves the frame one colour, read from its built geometry.
#include "engine/ui/SolidFrame.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGeometry.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiWorld.h"

using namespace engine::ui;

namespace {

// One image of the stack. Left at its defaults it is a plain rectangle over the whole 720 × 1280
// canvas, so a case gives a corner, size or shape only where it departs from that.
struct Layer {
  glm::vec4 color;
  glm::vec2 lowerLeft{0, 0}, size{720, 1280};
  ImageShape shape = ImageShape::Solid;
};

struct Case {
  const char* what;
  std::vector<Layer> layers;  // images, bottom first
  bool text;                  // a text on top
  // `before` is the one colour the frame already has, empty when there is none to rely on;
  // `expected` is empty when the answer must be "not one colour".
  std::optional<glm::vec3> before, expected;
};

constexpr glm::vec4 kBlack{0, 0, 0, 1}, kSky{0.36f, 0.74f, 1.0f, 1};
constexpr glm::vec3 kBlackRgb{0, 0, 0};

TEST(SolidFrame, OnlyWhatCoversTheFrameInOneColourMakesItOneColour) {
  // Black blended over black stays black at any alpha, so such cases keep an answer. The same 0.4
  // fade over the sky colour must give none, although it covers the whole frame.
  const std::vector<Case> cases = {
      {"a fading black screen over a black one", {{kBlack}, {{0, 0, 0, 0.4f}}}, false, {}, kBlackRgb},
      {"a fade over a coloured screen", {{kSky}, {{0, 0, 0, 0.4f}}}, false, {}, std::nullopt},
      {"an opaque screen over an earlier shape", {{{1, 1, 1, 1}, {10, 10}, {50, 50}}, {kSky}}, false, {}, glm::vec3(kSky)},
      {"a see-through coloured shape over its own colour", {{kSky}, {{kSky.r, kSky.g, kSky.b, 0.5f}, {10, 10}, {50, 50}}},
       false, {}, std::nullopt},
      {"a rounded black shape over black", {{kBlack}, {kBlack, {10, 10}, {200, 100}, ImageShape::RoundedRect}}, false, {}, kBlackRgb},
      {"a text over black", {{kBlack}}, true, {}, std::nullopt},
      {"a screen a unit short", {{kBlack, {0, 0}, {719, 1280}}}, false, {}, std::nullopt},
      {"a rounded screen", {{kBlack, {0, 0}, {720, 1280}, ImageShape::RoundedRect}}, false, {}, std::nullopt},
      {"nothing over a black frame", {}, false, kBlackRgb, kBlackRgb},
      {"a black fade over a black frame", {{{0, 0, 0, 0.7f}}}, false, kBlackRgb, kBlackRgb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, so no layer of an earlier case is left in the mesh.
    testing_support::UiWorld w;
    Canvas& canvas = w.makeCanvas();
    for (size_t i = 0; i < c.layers.size(); ++i) {
      const Layer& l = c.layers[i];
      Image& image = w.makeImage(canvas.object(), "layer " + std::to_string(i), l.lowerLeft, l.size);
      image.setColor(l.color);
      image.setShape(l.shape);
    }
    if (c.text) {
      Text& t = w.makeRect(canvas.object(), "text", {100, 600}, {500, 80}).addComponent<Text>();
      t.setText("LOADING...");
      t.setFontSize(40);
    }
    w.runFrame();
    w.ui.layout();
    // The mesh is read directly after layout has placed the rectangles, so the test needs no GL
    // context.
    CanvasGeometry geometry;
    geometry.update(canvas.graphics(), BuildContext{1.0f});
    EXPECT_EQ(solidColourAfter(geometry.mesh(), canvas.size(), c.before), c.expected);
  }
}

}  // namespace
