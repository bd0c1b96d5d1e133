/*
 * Lists the fields of the text styles by name and finds the style that belongs to a text type.
 */
#include "StandardAssets/TextSettingsData.h"

#include "StandardAssets/FontSettings.h"

namespace StandardAssets {

void TextSettingsData::TextSettings::describe(engine::Fields<TextSettings>& f) {
  f("fontSettings", &TextSettings::fontSettings)("outline", &TextSettings::outline)(
      "outlineEffectDistance", &TextSettings::outlineEffectDistance)("outlineEffectColor", &TextSettings::outlineEffectColor)(
      "shadow", &TextSettings::shadow)("shadowEffectDistance", &TextSettings::shadowEffectDistance)(
      "shadowEffectColor", &TextSettings::shadowEffectColor);
}

void TextSettingsData::describe(engine::Fields<TextSettingsData>& f) {
  f("t1", &TextSettingsData::t1)("t2", &TextSettingsData::t2)("t3", &TextSettingsData::t3)("t4", &TextSettingsData::t4)(
      "b1", &TextSettingsData::b1);
}

// Gives a pointer into this asset, so it must not outlive the asset. Values outside the five
// styles, `none` among them, give null, which is why TextScript tests the result before using it.
const TextSettingsData::TextSettings* TextSettingsData::style(TextType type) const {
  switch (type) {
    case TextType::t1: return &t1;
    case TextType::t2: return &t2;
    case TextType::t3: return &t3;
    case TextType::t4: return &t4;
    case TextType::b1: return &b1;
    default: return nullptr;
  }
}

}  // namespace StandardAssets
