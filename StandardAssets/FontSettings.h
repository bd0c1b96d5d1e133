#pragma once
// A font for the text styles and the factor that evens out its apparent size against the others.
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

namespace StandardAssets {

class FontSettings : public engine::Asset {
 public:
  std::string font;          // a font name ("LeagueSpartan-Black") or a font file; empty: none
  float fontScaleSize = 1;   // applied to every designed size in this font

  static void describe(engine::Fields<FontSettings>& f) {
    f("font", &FontSettings::font)("fontScaleSize", &FontSettings::fontScaleSize);
  }
};

}  // namespace StandardAssets
