#pragma once
// A coloured shape: solid, rounded rectangle, circle or a texture, optionally filled only partly
// (horizontally, vertically or radially) as bars and gauges are.
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageShape { Solid, RoundedRect, Circle, Texture };
inline std::span<const char* const> enumNames(ImageShape) {
  static const char* const n[] = {"solid", "roundedRect", "circle", "texture"};
  return n;
}

enum class FillMethod { None, Horizontal, Vertical, Radial };
inline std::span<const char* const> enumNames(FillMethod) {
  static const char* const n[] = {"none", "horizontal", "vertical", "radial"};
  return n;
}

class Image : public Graphic {
 public:
  ImageShape shape() const { return shape_; }
  float cornerRadius() const { return cornerRadius_; }  // rounded rectangles and textures, canvas units
  const std::string& texture() const { return texture_; }  // a name in the TextureStore (a file path by default)
  FillMethod fillMethod() const { return fillMethod_; }
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin() const { return fillOrigin_; }
  bool fillClockwise() const { return fillClockwise_; }  // radial only
  // Held to 0..1, whatever is set or read from data.
  float fillAmount() const;

  void setShape(ImageShape shape);
  void setCornerRadius(float radius);
  void setTexture(std::string_view name);
  void setFillMethod(FillMethod method);
  void setFillOrigin(int origin);
  void setFillClockwise(bool clockwise);
  void setFillAmount(float amount);

  void populate(UiMesh& mesh, const BuildContext& ctx) override;

  static void describe(Fields<Image>& f) {
    describeGraphic(f);
    f("shape", &Image::shape_)("cornerRadius", &Image::cornerRadius_)("texture", &Image::texture_)(
        "fillMethod", &Image::fillMethod_)("fillOrigin", &Image::fillOrigin_)("fillClockwise", &Image::fillClockwise_)(
        "fillAmount", &Image::fillAmount_);
  }

 private:
  template <class T>
  void change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    markDirty();
  }

  ImageShape shape_ = ImageShape::Solid;
  float cornerRadius_ = 12.0f;
  std::string texture_;
  FillMethod fillMethod_ = FillMethod::None;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
