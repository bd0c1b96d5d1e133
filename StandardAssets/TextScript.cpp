#include "StandardAssets/TextScript.h"

#include <string>
#include <typeinfo>
#include <vector>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DistanceAtlas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffects.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"
#include "StandardAssets/FontSettings.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/TextSettingsData.h"

namespace StandardAssets {
namespace {

constexpr float kDesignSize = 36.0f;  // the size the asset's effect distances are given for

// The effect of exactly this type: an Outline is a kind of Shadow, but not the shadow.
template <class Effect>
Effect& effectOn(engine::SceneObject& o) {
  for (const auto& c : o.components()) {
    engine::Component& component = *c;
    if (!component.isDestroyed() && typeid(component) == typeid(Effect)) return static_cast<Effect&>(component);
  }
  return o.addComponent<Effect>();
}

void applyEffect(engine::ui::Shadow& effect, bool on, glm::vec2 distance, glm::vec4 color, float scale) {
  effect.setEnabled(on);
  effect.effectDistance = distance * scale;
  effect.effectColor = color;
}

// The size the text is drawn at. A best-fit text's layout chooses it from the text's rectangle, which
// a text just switched on has not been given yet: lay the interface out now rather than read a size
// from before the first layout.
int laidOutSize(engine::Engine& engine, engine::ui::Text& text) {
  if (!text.bestFit()) return text.fontSize();
  if (auto* ui = engine::ui::UiSystem::of(engine)) ui->layout();
  text.rebuildLayout();
  return text.cachedFontSize();
}

std::string typeName(TextType type) {
  auto index = static_cast<std::size_t>(type);
  return index < enumNames(type).size() ? enumNames(type)[index] : std::to_string(static_cast<int>(type));
}

}  // namespace

void TextScript::onWake() {
  text = object().getComponent<engine::ui::Text>();
  Init();
}

void TextScript::onEnabled() {
  text = object().getComponent<engine::ui::Text>();
  Init();
}

void TextScript::Init() {
  if (!text) return;
  text->setFontSize(realFontSize);
  const TextSettingsData::TextSettings* style = SA::TextSettingsData ? SA::TextSettingsData->style(textType) : nullptr;
  if (!style) {
    if (textType != TextType::none) engine::log::error("TextSettings null", &object());
    return;
  }
  if (!style->fontSettings) {
    engine::log::error("textSettings " + typeName(textType) + " FontSettings null", &object());
    return;
  }
  if (style->fontSettings->font.empty()) {
    engine::log::error("textSettings " + typeName(textType) + " FontSettings Font null", &object());
    return;
  }
  text->setFont(style->fontSettings->font);
  text->setFontSize(static_cast<int>(style->fontSettings->fontScaleSize * static_cast<float>(realFontSize)));
  if (textType == TextType::b1) return;  // button texts keep the effects they carry

  const float scale = static_cast<float>(laidOutSize(engine(), *text)) / kDesignSize;
  applyEffect(effectOn<engine::ui::Shadow>(object()), style->shadow, style->shadowEffectDistance,
              style->shadowEffectColor, scale);
  applyEffect(effectOn<engine::ui::Outline>(object()), style->outline, style->outlineEffectDistance,
              style->outlineEffectColor, scale);
}

void TextScript::PrepareFonts(const engine::Template& scene, glm::vec2 screenPixels) {
  if (!SA::TextSettingsData) return;
  std::vector<TextScript*> scripts;
  for (const engine::SceneObject* root : scene.roots()) root->getComponentsInChildren(scripts, true);
  for (const TextScript* script : scripts) {
    const auto* text = script->object().getComponent<engine::ui::Text>();
    const auto* scaler = script->object().getComponentInParent<engine::ui::CanvasScaler>();
    const TextSettingsData::TextSettings* style = SA::TextSettingsData->style(script->textType);
    if (!text || text->bestFit() || !scaler || !style || !style->fontSettings || style->fontSettings->font.empty()) continue;
    // As Init sizes it, and as the text's draw asks its font for it.
    const int size = static_cast<int>(style->fontSettings->fontScaleSize * static_cast<float>(script->realFontSize));
    const float pixels = static_cast<float>(size) * scaler->scaleFor(screenPixels);
    auto* face = engine::ui::FontLibrary::global().get(style->fontSettings->font);
    if (!face) continue;
    face->prepareAtlas(static_cast<int>(std::lround(pixels)));
    // An outlined text's distance glyphs too, as Init gives it the style's outline (button texts
    // keep their own). The atlas still packs them in the order the texts ask for them.
    const auto* outline = script->object().getComponent<engine::ui::Outline>();
    const bool outlined = script->textType == TextType::b1 ? outline && outline->enabled() : style->outline;
    if (!outlined) continue;
    engine::ui::DistanceAtlas& distances = face->distanceAtlas(pixels);
    const std::string& s = text->text();
    for (size_t i = 0; i < s.size();) distances.prepare(engine::ui::nextCodepoint(s, i));
  }
}

}  // namespace StandardAssets
