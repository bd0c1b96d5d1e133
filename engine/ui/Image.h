#pragma once
// A coloured shape: solid, rounded rectangle, circle or a texture, optionally filled only partly
// (horizontally, vertically or radially) as bars and gauges are.
#include <span>
#include <string>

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
  ImageShape shape = ImageShape::Solid;
  float cornerRadius = 12.0f;   // rounded rectangles and textures, canvas units
  std::string texture;          // a name in the TextureStore (a file path by default)
  FillMethod fillMethod = FillMethod::None;
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;    // radial only

  // Held to 0..1, whatever is set or read from data.
  float fillAmount() const;
  void setFillAmount(float amount);

  void populate(UiMesh& mesh, const BuildContext& ctx) override;

  static void describe(Fields<Image>& f) {
    describeGraphic(f);
    f("shape", &Image::shape)(
        "cornerRadius", &Image::cornerRadius)("texture", &Image::texture)("fillMethod", &Image::fillMethod)(
        "fillOrigin", &Image::fillOrigin)("fillClockwise", &Image::fillClockwise)("fillAmount", &Image::fillAmount_);
  }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
