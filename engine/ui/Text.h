#pragma once
// A text label: string, colour, font by name or path, size, alignment, wrapping and best fit.
// Outline and Shadow components on the same object draw beneath it (TextEffects.h).
//
// Its geometry is one quad a glyph in its own rectangle's space, rebuilt only when the string,
// font, sizes or rectangle change; where it stands, its colour and its effects reach the shader
// at every draw (drawStyle), so popups, fades and effect changes rebuild nothing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class FontFace;

// What the text shader needs for one draw of a text.
struct TextDrawStyle {
  // From the last build: the atlases and how many of their texture units make one text unit.
  const TextureImage* coverage = nullptr;
  const TextureImage* distance = nullptr;  // null: built without an outline
  glm::vec2 coverageUvPerUnit{0.0f}, distanceUvPerUnit{0.0f};
  float distanceTexelsPerUnit = 0.0f;
  float distancePadding = 0.0f, distanceRange = 1.0f;  // a texel v is padding − v × range texels
  // From this frame.
  glm::mat3 toCanvas{1.0f};
  bool snap = false;           // baselines on whole pixels: drawn unscaled and unrotated
  Color color{1.0f};           // with the groups' transparency
  bool shadow = false, outline = false;
  bool outlineFirst = false;   // the outline came first, so the shadow is the outlined text's
  Color shadowColor{0.0f}, outlineColor{0.0f};
  // Alphas as drawn: the outline round the text, round the shadow (shadow first), and the
  // shadow of the outline (outline first).
  float outlineAlpha = 0.0f, outlineOfShadowAlpha = 0.0f, shadowOfOutlineAlpha = 0.0f;
  glm::vec2 outlineWidth{0.0f};  // text units, each way
  glm::vec2 shadowOffset{0.0f};  // text units, x right, y up
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }  // labels let touches through unless told otherwise

  const std::string& text() const { return text_; }
  const std::string& font() const { return font_; }  // a font name or path; empty: the default font
  int fontSize() const { return fontSize_; }
  TextAnchor alignment() const { return alignment_; }
  bool wrap() const { return wrap_; }
  float lineSpacing() const { return lineSpacing_; }
  bool bestFit() const { return bestFit_; }  // resize to the largest size in minSize..maxSize that fits
  int minSize() const { return minSize_; }
  int maxSize() const { return maxSize_; }
  // Each setter that changes a value lays the text out again at the next layout pass.
  void setText(std::string_view text);
  void setFont(std::string_view font);
  void setFontSize(int size);
  void setAlignment(TextAnchor alignment);
  void setWrap(bool wrap);
  void setLineSpacing(float spacing);
  void setBestFit(bool bestFit);
  void setMinSize(int size);
  void setMaxSize(int size);

  // The size the last layout used: the best-fit choice, or fontSize (also before any layout).
  int cachedFontSize() const;
  // Lines and glyphs of the last layout, in the rectangle's space with the origin at its lower left.
  const TextLayout& layout() const { return layout_; }
  // The font drawn (the default one when the font is unknown), null when no font can be read.
  FontFace* face() const;
  // Lays out the text for the current rectangle now, if anything it depends on changed (layout
  // passes call it; setters need not).
  void rebuildLayout();

  void placed() override { rebuildLayout(); }
  void populate(UiMesh& mesh, const BuildContext& ctx) override;
  // How to draw it now, with what the last populate built.
  void drawStyle(TextDrawStyle& out) const;
  // An effect on its object was added, removed, switched on or off.
  void effectsChanged() { markDirty(); }

  static void describe(Fields<Text>& f) {
    describeGraphic(f);
    f("text", &Text::text_)("font", &Text::font_)("fontSize", &Text::fontSize_)("alignment", &Text::alignment_)(
        "wrap", &Text::wrap_)("lineSpacing", &Text::lineSpacing_)("bestFit", &Text::bestFit_)(
        "minSize", &Text::minSize_)("maxSize", &Text::maxSize_);
  }

 protected:
  void placementChanged(bool rectChanged) override;
  void colorChanged() override {}  // taken at the draw

 private:
  template <class T>
  void change(T& field, const T& value);
  void contentChanged();

  std::string text_;
  std::string font_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool wrap_ = true;
  float lineSpacing_ = 1.0f;
  bool bestFit_ = false;
  int minSize_ = 10;
  int maxSize_ = 40;

  TextLayout layout_;
  bool layoutStale_ = true;
  int cachedFontSize_ = -1;
  mutable FontFace* face_ = nullptr;
  mutable std::string faceFor_ = "\x01";
  // What the last populate built with, for drawStyle.
  const TextureImage* coverage_ = nullptr;
  const TextureImage* distance_ = nullptr;
  glm::vec2 coverageUvPerUnit_{0.0f}, distanceUvPerUnit_{0.0f};
  float distanceTexelsPerUnit_ = 0.0f, distancePadding_ = 0.0f, distanceRange_ = 1.0f;
};

}  // namespace engine::ui
