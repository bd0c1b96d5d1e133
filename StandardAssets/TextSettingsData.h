#pragma once
// The text style asset: five styles (t1 … t4, b1), each a font with its size factor and, for all but
// b1, an outline and a drop shadow whose distances are given for a 36-point text.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "StandardAssets/TextType.h"

namespace StandardAssets {

class FontSettings;

class TextSettingsData : public engine::Asset {
 public:
  struct TextSettings {
    FontSettings* fontSettings = nullptr;
    bool outline = false;
    glm::vec2 outlineEffectDistance{2, 2};
    glm::vec4 outlineEffectColor{0, 0, 0, 1};
    bool shadow = false;
    glm::vec2 shadowEffectDistance{0, -5};  // x right, y up
    glm::vec4 shadowEffectColor{0, 0, 0, 1};
    static void describe(engine::Fields<TextSettings>& f);
  };

  TextSettings t1, t2, t3, t4, b1;

  // The style of a type; null for none.
  const TextSettings* style(TextType type) const;

  static void describe(engine::Fields<TextSettingsData>& f);
};

}  // namespace StandardAssets
