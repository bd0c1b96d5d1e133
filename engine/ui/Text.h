#pragma once
// A text label: string, colour, font by name or path, size, alignment, wrapping and best fit.
// Outline and Shadow components on the same object draw offset copies beneath it.
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class FontFace;

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }  // labels let touches through unless told otherwise

  std::string text;
  std::string font;          // a font name or path; empty: the default font
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;
  bool bestFit = false;      // resize to the largest size in minSize..maxSize that fits the rectangle
  int minSize = 10;
  int maxSize = 40;

  // The size the last layout used: the best-fit choice, or fontSize (also before any layout).
  int cachedFontSize() const;
  // Lines and glyphs of the last layout, in the rectangle's space with the origin at its lower left.
  const TextLayout& layout() const { return layout_; }
  // The font drawn (the default one when the font is unknown), null when no font can be read.
  FontFace* face() const;
  // Lays out the text for the current rectangle now (layout calls it; setters need not).
  void rebuildLayout();

  void placed() override { rebuildLayout(); }
  void populate(UiMesh& mesh, const BuildContext& ctx) override;

  static void describe(Fields<Text>& f) {
    describeGraphic(f);
    f("text", &Text::text)("font", &Text::font)(
        "fontSize", &Text::fontSize)("alignment", &Text::alignment)("wrap", &Text::wrap)(
        "lineSpacing", &Text::lineSpacing)("bestFit", &Text::bestFit)("minSize", &Text::minSize)(
        "maxSize", &Text::maxSize);
  }

 private:
  struct LayoutKey {
    std::string text, font;
    int fontSize = -1, minSize = 0, maxSize = 0;
    TextAnchor alignment{};
    bool wrap = false, bestFit = false;
    float lineSpacing = 0.0f;
    glm::vec2 box{-1.0f};
  };
  bool keyMatches() const;
  void storeKey(glm::vec2 box);

  TextLayout layout_;
  LayoutKey key_;
  int cachedFontSize_ = -1;
  mutable FontFace* face_ = nullptr;
  mutable std::string faceFor_ = "\x01";
  std::vector<UiVertex> scratch_;  // glyph quads in the rectangle's space, before effects
};

}  // namespace engine::ui
