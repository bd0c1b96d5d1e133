#pragma once
// Something an interface element draws: an image, a text, the joystick. Layout places it (its
// rectangle and map to canvas units, the transparency of the groups above it) and collects it into
// its canvas's draw list in hierarchy order.
//
// What it draws is kept between frames: setters that change it, and a placement that moves it,
// give it a new revision(), and the renderer rebuilds only graphics whose revision it has not drawn.
#include <cstdint>

#include <glm/mat3x3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

class Canvas;

// What building geometry needs to know about where it lands.
struct BuildContext {
  float pixelsPerUnit = 1.0f;  // canvas units to pixels, for crisp texts
};

class Graphic : public Component {
 public:
  bool raycastTarget = true;  // catches touches: blocks what lies behind it

  const Color& color() const { return color_; }
  void setColor(const Color& c);

  // The fields every graphic has, for a derived class's describe.
  template <class D>
  static void describeGraphic(Fields<D>& f) {
    f("color", static_cast<Color D::*>(&Graphic::color_))("raycastTarget", static_cast<bool D::*>(&Graphic::raycastTarget));
  }

  // Grows (to a value no other graphic has had) whenever what this graphic draws changes.
  std::uint64_t revision() const { return revision_; }

  // ---- from the last layout ----
  const UiRect& rect() const { return rect_; }
  const glm::mat3& toCanvas() const { return toCanvas_; }
  float groupAlpha() const { return groupAlpha_; }
  // Catches touches now: a raycast target whose groups all block raycasts.
  bool catchesTouches() const { return raycastTarget && groupsBlock_; }
  Canvas* canvas() const { return canvas_; }
  bool containsCanvasPoint(glm::vec2 canvasPoint) const;

  // Appends this graphic's quads (canvas units) to the mesh.
  virtual void populate(UiMesh& mesh, const BuildContext& ctx) = 0;
  // Every layout pass hands over the rectangle; texts lay out their lines here.
  virtual void placed() {}

  void setPlacement(const UiRect& rect, const glm::mat3& toCanvas, float groupAlpha, bool groupsBlock, Canvas* canvas,
                    long layoutSerial);
  long layoutSerial() const { return layoutSerial_; }  // the layout pass that placed it last

 protected:
  // Showing, hiding or removing a graphic changes the draw lists.
  void onEnabled() override { noteLayoutChange(); }
  void onDisabled() override { noteLayoutChange(); }
  void onDestroyed() override { noteLayoutChange(); }

  // What it draws changed.
  void markDirty() { revision_ = nextGeometryRevision(); }
  // The colour changed; texts that take their colour at the draw override this.
  virtual void colorChanged() { markDirty(); }
  // A layout pass moved it, or changed its group transparency; `rectChanged`: its rectangle (in its
  // own space) changed too. Images and shapes are built in canvas units and rebuild.
  virtual void placementChanged(bool /*rectChanged*/) { markDirty(); }

  // Adds a quad covering `r` (in this graphic's rectangle space) with shape data; uv spans uvMin..uvMax.
  void addRectQuad(UiMesh& mesh, const UiRect& r, const UiRect& shapeRect, Color c, const QuadShape& shape,
                   glm::vec2 uvMin, glm::vec2 uvMax, const TextureImage* texture, TextureKind kind) const;
  Color tinted(Color c) const { return {c.r, c.g, c.b, c.a * groupAlpha_}; }

  Color color_{1.0f};

 private:
  std::uint64_t revision_ = nextGeometryRevision();
  UiRect rect_;
  glm::mat3 toCanvas_{1.0f};
  float groupAlpha_ = 1.0f;
  bool groupsBlock_ = true;
  Canvas* canvas_ = nullptr;
  long layoutSerial_ = -1;
};

}  // namespace engine::ui
