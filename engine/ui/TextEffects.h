#pragma once
// Effects on a text label, drawn by the text shader under the label: a shadow (the label moved by
// the effect distance) and an outline (the label grown by the effect distance all round). Each is a
// component on the text's object with its enabled flag, an effect distance (canvas units, x right,
// y up) and an effect colour. They apply in component order, each to what is there so far: a
// shadow then an outline outlines the shadow too; an outline then a shadow casts the outline's
// shadow. One of each is drawn; the distance and colour are read at every draw.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace engine::ui {

class Shadow : public Component {
 public:
  glm::vec2 effectDistance{1.0f, -1.0f};
  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  bool useGraphicAlpha = true;  // the effect fades with the text

  virtual bool isOutline() const { return false; }

  static void describe(Fields<Shadow>& f) { describeEffect(f); }
  template <class D>
  static void describeEffect(Fields<D>& f) {
    f("effectDistance", static_cast<glm::vec2 D::*>(&Shadow::effectDistance))(
        "effectColor", static_cast<Color D::*>(&Shadow::effectColor))(
        "useGraphicAlpha", static_cast<bool D::*>(&Shadow::useGraphicAlpha));
  }

 protected:
  // Whether a text carries an outline decides what its geometry holds.
  void onEnabled() override { tellText(); }
  void onDisabled() override { tellText(); }
  void onDestroyed() override { tellText(); }

 private:
  void tellText();
};

class Outline : public Shadow {
 public:
  Outline() { effectDistance = {1.0f, -1.0f}; }
  bool isOutline() const override { return true; }

  static void describe(Fields<Outline>& f) { describeEffect(f); }
};

}  // namespace engine::ui
