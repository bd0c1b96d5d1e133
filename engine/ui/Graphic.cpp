/*
 * Holds what drawable elements share: their placement on the canvas, their colour and the building
 * of shaped quads. Layout hands results in through setPlacement(), and hooks are called when
 * something changed.
 */
#include "engine/ui/Graphic.h"

namespace engine::ui {

bool Graphic::containsCanvasPoint(glm::vec2 canvasPoint) const {
  if (glm::determinant(toCanvas_) == 0.0f) return false;
  return rect_.contains(apply(glm::inverse(toCanvas_), canvasPoint));
}

void Graphic::setColor(const Color& c) {
  if (c == color_) return;
  color_ = c;
  colorChanged();
}

void Graphic::setPlacement(const UiRect& rect, const glm::mat3& toCanvas, float groupAlpha, bool groupsBlock,
                           Canvas* canvas, long layoutSerial) {
  // Compared before the fields are overwritten. A change of groupsBlock or layoutSerial alone is
  // stored but does not count as a move, while placed() runs on every call.
  bool rectChanged = rect != rect_;
  bool moved = rectChanged || toCanvas != toCanvas_ || groupAlpha != groupAlpha_ || canvas != canvas_;
  rect_ = rect;
  toCanvas_ = toCanvas;
  groupAlpha_ = groupAlpha;
  groupsBlock_ = groupsBlock;
  canvas_ = canvas;
  layoutSerial_ = layoutSerial;
  if (moved) placementChanged(rectChanged);
  placed();
}

void Graphic::addRectQuad(UiMesh& mesh, const UiRect& r, const UiRect& shapeRect, Color c, const QuadShape& shape,
                          glm::vec2 uvMin, glm::vec2 uvMax, const TextureImage* texture, TextureKind kind) const {
  glm::vec2 centre = shapeRect.center();
  glm::vec4 shapeData(shape.halfSize, shape.cornerRadius, shape.ringWidth);
  glm::vec4 fillData(shape.radial, shape.fillAmount, shape.fillStart, 0.0f);
  glm::vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
  glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
  UiVertex q[4];
  // Offsets are taken from the centre of shapeRect, not of r, so a quad covering part of a shape
  // keeps the whole shape's outline. For a shape from 0 to 100 and a quad from 0 to 50, x runs
  // from -50 to 0.
  for (int i = 0; i < 4; ++i)
    q[i] = {apply(toCanvas_, corners[i]), uvs[i], c, corners[i] - centre, shapeData, fillData};
  mesh.addQuad(q, texture, kind);
}

}  // namespace engine::ui
