/*
 * Setters store a new value and mark the graphic dirty only when it differs from the old one, so
 * repeating a value costs no rebuild. populate() then turns the current fields into at most one
 * quad, from the rectangle of the last layout: it picks corner radius and texture by shape,
 * applies the fill, and passes the result on in the group-tinted colour.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <numbers>

#include "engine/math/MathUtil.h"
#include "engine/ui/TextureStore.h"

namespace engine::ui {

// Clamped on reading as well, because describe() hands the raw field to data loading, which
// bypasses the setter.
float Image::fillAmount() const { return clamp01(fillAmount_); }
// Clamping comes before the comparison, so setting 1.5 on a full image changes nothing.
void Image::setFillAmount(float amount) { change(fillAmount_, clamp01(amount)); }
void Image::setShape(ImageShape shape) { change(shape_, shape); }
void Image::setCornerRadius(float radius) { change(cornerRadius_, radius); }
void Image::setFillMethod(FillMethod method) { change(fillMethod_, method); }
void Image::setFillOrigin(int origin) { change(fillOrigin_, origin); }
void Image::setFillClockwise(bool clockwise) { change(fillClockwise_, clockwise); }

void Image::setTexture(std::string_view name) {
  if (texture_ == name) return;
  texture_.assign(name);
  markDirty();
}

void Image::populate(UiMesh& mesh, const BuildContext&) {
  const UiRect& full = rect();
  glm::vec2 size = full.size();
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  float fill = fillMethod_ == FillMethod::None ? 1.0f : fillAmount();
  if (fill <= 0.0f) return;

  QuadShape s;
  s.halfSize = size * 0.5f;
  const TextureImage* tex = nullptr;
  TextureKind kind = TextureKind::None;
  switch (shape_) {
    case ImageShape::Solid: break;
    case ImageShape::RoundedRect: s.cornerRadius = std::min(cornerRadius_, std::min(s.halfSize.x, s.halfSize.y)); break;
    case ImageShape::Circle: s.cornerRadius = std::min(s.halfSize.x, s.halfSize.y); break;
    case ImageShape::Texture:
      s.cornerRadius = std::clamp(cornerRadius_, 0.0f, std::min(s.halfSize.x, s.halfSize.y));
      // An unknown name leaves kind at None, and the rectangle is drawn in its plain colour.
      tex = TextureStore::global().find(texture_);
      if (tex) kind = TextureKind::Rgba;
      break;
  }

  // Straight fills cut the quad (the shape keeps the whole rectangle, so rounded ends stay round);
  // radial fills are cut per pixel.
  UiRect r = full;
  glm::vec2 uvMin(0.0f), uvMax(1.0f);
  if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
    int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
    // The uv range shrinks with the quad, so the picture is cropped, not squeezed: width 200, fill
    // 0.25 and origin 1 keep the right 50 units with u from 0.75 to 1.
    if (fillOrigin_ == 1) {
      r.min[axis] = full.max[axis] - size[axis] * fill;
      uvMin[axis] = 1.0f - fill;
    } else {
      r.max[axis] = full.min[axis] + size[axis] * fill;
      uvMax[axis] = fill;
    }
  } else if (fillMethod_ == FillMethod::Radial && fill < 1.0f) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const float starts[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};  // bottom, right, top, left
    s.radial = fillClockwise_ ? -1.0f : 1.0f;
    s.fillAmount = fill;
    // The origin is an unrestricted int, so it is clamped before indexing the four angles.
    s.fillStart = starts[std::clamp(fillOrigin_, 0, 3)];
  }
  addRectQuad(mesh, r, full, tinted(color_), s, uvMin, uvMax, tex, kind);
}

}  // namespace engine::ui
