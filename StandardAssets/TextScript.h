#pragma once
// Styles the text on its object from the published text style asset: font, size (the designed size
// times the font's factor) and, except for b1, a shadow and an outline scaled to the text's size.
// It restyles on wake and on every enabling, so a panel that opens shows the current style.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "StandardAssets/TextType.h"

namespace engine::ui {
class Text;
}

namespace StandardAssets {

class TextScript : public engine::Component {
 public:
  std::int32_t realFontSize = 18;  // the designed size, before the font's factor
  TextType textType = TextType::none;

  void Init();
  // Starts packing, on worker threads, the glyph atlases that the styled texts of `scene` (a template
  // not yet live) will first be drawn with on a screen of these pixels: the style's font at the
  // styled size, on the scale of the text's canvas. Best-fit texts choose their size as they are
  // laid out and are left to that; a text whose style cannot be used is left to Init to report.
  // Outlined texts' distance glyphs are worked out here, on this thread, for their template text.
  static void PrepareFonts(const engine::Template& scene, glm::vec2 screenPixels);

  static void describe(engine::Fields<TextScript>& f) {
    f("realFontSize", &TextScript::realFontSize)("textType", &TextScript::textType);
  }

 protected:
  void onWake() override;
  void onEnabled() override;

 private:
  engine::ui::Text* text = nullptr;
};

}  // namespace StandardAssets
