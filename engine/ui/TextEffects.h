#pragma once
// Effects on a text label, drawn as copies of the label beneath it: a shadow (one copy, offset) and
// an outline (copies all round). Each is a component on the text's object with its enabled flag,
// an effect distance (canvas units, x right, y up) and an effect colour; they apply in component
// order, each copying what is there so far.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/ui/UiMesh.h"

namespace engine::ui {

class Shadow : public Component {
 public:
  glm::vec2 effectDistance{1.0f, -1.0f};
  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  bool useGraphicAlpha = true;  // the copies fade with the text

  // Adds copies of the vertices beneath them. `pixelsPerUnit` sizes outlines for the screen.
  virtual void apply(std::vector<UiVertex>& vertices, float pixelsPerUnit) const;

  static void describe(Fields<Shadow>& f) { describeEffect(f); }
  template <class D>
  static void describeEffect(Fields<D>& f) {
    f("effectDistance", static_cast<glm::vec2 D::*>(&Shadow::effectDistance))(
        "effectColor", static_cast<Color D::*>(&Shadow::effectColor))(
        "useGraphicAlpha", static_cast<bool D::*>(&Shadow::useGraphicAlpha));
  }

 protected:
  // Appends one offset copy of `source` in the effect colour to `out`.
  void addCopy(const std::vector<UiVertex>& source, glm::vec2 offset, std::vector<UiVertex>& out) const;
  mutable std::vector<UiVertex> source_;
};

class Outline : public Shadow {
 public:
  Outline() { effectDistance = {1.0f, -1.0f}; }
  // Copies on an ellipse of the effect distance (8, or more when it spans several pixels so the
  // edge stays even), plus an inner ring for thick outlines.
  void apply(std::vector<UiVertex>& vertices, float pixelsPerUnit) const override;

  static void describe(Fields<Outline>& f) { describeEffect(f); }
};

}  // namespace engine::ui
