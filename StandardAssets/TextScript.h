#pragma once
// Styles the text on its object from the published text style asset: font, size (the designed size
// times the font's factor) and, except for b1, a shadow and an outline scaled to the text's size.
// It restyles on wake and on every enabling, so a panel that opens shows the current style.
#include <cstdint>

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
