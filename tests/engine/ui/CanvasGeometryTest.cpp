// Geometry kept between frames: only graphics that changed are rebuilt, and only their quads are
// marked for upload.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGeometry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffects.h"
#include "tests/engine/ui/UiWorld.h"

using namespace engine::ui;
using testing_support::UiWorld;

namespace {

struct Fixture {
  UiWorld w;
  Canvas& canvas = w.makeCanvas();
  Image& a = w.makeImage(canvas.object(), "a", {10, 10}, {100, 50});
  Image& b = w.makeImage(canvas.object(), "b", {10, 100}, {100, 50});
  Text& label = w.makeRect(canvas.object(), "label", {10, 200}, {300, 80}).addComponent<Text>();
  CanvasGeometry geometry;

  Fixture() {
    label.setText("PLAY");
    label.setFontSize(40);
    label.object().addComponent<Outline>().effectDistance = {3, 3};
  }
  // One frame, then what the renderer does before drawing.
  void frame() {
    w.runFrame();
    w.ui.layout();
    geometry.update(canvas.graphics(), BuildContext{1.0f});
  }
  void uploaded() { geometry.uploaded(); }
};

}  // namespace

TEST(CanvasGeometry, RebuildsOnlyWhatChanged) {
  Fixture f;
  f.frame();
  EXPECT_EQ(f.geometry.rebuiltCount(), 3);
  EXPECT_TRUE(f.geometry.changedWhole());
  f.uploaded();

  f.frame();
  EXPECT_EQ(f.geometry.rebuiltCount(), 0) << "a still frame";
  EXPECT_FALSE(f.geometry.changedWhole());
  EXPECT_TRUE(f.geometry.changedShapes().empty());
  EXPECT_TRUE(f.geometry.changedGlyphs().empty());

  // A colour change rebuilds that image alone, in place: its one quad goes up.
  f.b.setColor({1, 0, 0, 1});
  f.frame();
  EXPECT_EQ(f.geometry.rebuiltCount(), 1);
  EXPECT_FALSE(f.geometry.changedWhole());
  ASSERT_EQ(f.geometry.changedShapes().size(), 1u);
  EXPECT_EQ(f.geometry.changedShapes()[0].firstQuad, 1u);
  EXPECT_EQ(f.geometry.changedShapes()[0].quadCount, 1u);
  EXPECT_EQ(f.geometry.mesh().vertices[4].color, glm::vec4(1, 0, 0, 1));
  f.uploaded();

  // Setting the same colour, or moving, scaling and recolouring the text: the draw takes those.
  f.b.setColor({1, 0, 0, 1});
  f.label.transform().setLocalScale({1.3f, 1.3f, 1});
  f.label.setColor({0, 1, 0, 1});
  f.label.object().getComponent<Outline>()->effectColor = {1, 1, 1, 1};
  f.frame();
  EXPECT_EQ(f.geometry.rebuiltCount(), 0);

  // A longer string has more quads: the canvas is rebuilt whole, the images copied, not rebuilt.
  f.label.setText("PLAY NOW");
  f.frame();
  EXPECT_EQ(f.geometry.rebuiltCount(), 1);
  EXPECT_TRUE(f.geometry.changedWhole());
  EXPECT_EQ(f.geometry.mesh().glyphQuadCount(), 7u);
  EXPECT_EQ(f.geometry.mesh().vertices[4].color, glm::vec4(1, 0, 0, 1));
  f.uploaded();

  // A hidden graphic leaves the draw list; the others keep their geometry.
  f.a.object().setActive(false);
  f.frame();
  EXPECT_EQ(f.geometry.rebuiltCount(), 0);
  EXPECT_EQ(f.geometry.mesh().quadCount(), 1u);
  EXPECT_EQ(f.geometry.mesh().commands.front().owner, nullptr);
  EXPECT_EQ(f.geometry.mesh().commands.back().owner, &f.label);

  // Another pixel density (the window resized) rebuilds everything.
  f.w.setScreen(1080, 1920);
  f.w.ui.layout();
  f.geometry.update(f.canvas.graphics(), BuildContext{1.5f});
  EXPECT_EQ(f.geometry.rebuiltCount(), 2);
}
