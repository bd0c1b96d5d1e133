#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextEffects.h"

namespace engine::ui {

int Text::cachedFontSize() const { return cachedFontSize_ < 0 ? fontSize : cachedFontSize_; }

FontFace* Text::face() const {
  if (faceFor_ != font) {
    face_ = FontLibrary::global().get(font);
    faceFor_ = font;
  }
  return face_;
}

bool Text::keyMatches() const {
  const LayoutKey& k = key_;
  return k.box == rect().size() && k.fontSize == fontSize && k.alignment == alignment && k.wrap == wrap &&
         k.bestFit == bestFit && k.minSize == minSize && k.maxSize == maxSize && k.lineSpacing == lineSpacing &&
         k.font == font && k.text == text;
}

void Text::storeKey(glm::vec2 box) {
  key_.text = text;  // assignment keeps the capacity: no allocation once the strings are long enough
  key_.font = font;
  key_.fontSize = fontSize;
  key_.minSize = minSize;
  key_.maxSize = maxSize;
  key_.alignment = alignment;
  key_.wrap = wrap;
  key_.bestFit = bestFit;
  key_.lineSpacing = lineSpacing;
  key_.box = box;
}

void Text::rebuildLayout() {
  if (keyMatches()) return;
  glm::vec2 box = rect().size();
  TextSettings s{static_cast<float>(fontSize), alignment, wrap, lineSpacing};
  if (bestFit) {
    cachedFontSize_ = bestFitSize(face(), text, s, box, minSize, maxSize, layout_);
  } else {
    layout_.build(face(), text, s, box);
    cachedFontSize_ = fontSize;
  }
  storeKey(box);
}

void Text::populate(UiMesh& mesh, const BuildContext& ctx) {
  FontFace* f = face();
  if (!f || text.empty() || ctx.pixelsPerUnit <= 0.0f) return;
  rebuildLayout();
  const float ppu = ctx.pixelsPerUnit;
  const float pixelSize = static_cast<float>(cachedFontSize()) * ppu;
  const FontAtlas& atlas = f->atlas(static_cast<int>(std::lround(pixelSize)));
  // Atlas pixels to canvas units; exactly one screen pixel per atlas pixel unless the atlas is capped.
  const float k = (pixelSize > static_cast<float>(atlas.pixelSize()) + 0.5f ? pixelSize / static_cast<float>(atlas.pixelSize()) : 1.0f) / ppu;

  // Put baselines and line starts on whole pixels when the text is drawn unscaled and unrotated.
  const glm::mat3& m = toCanvas();
  bool snap = std::abs(m[0][0] - 1.0f) < 1e-4f && std::abs(m[1][1] - 1.0f) < 1e-4f && std::abs(m[0][1]) < 1e-6f &&
              std::abs(m[1][0]) < 1e-6f;
  const UiRect& r = rect();
  Color c = tinted(color);
  QuadShape shape;
  glm::vec4 shapeData(shape.halfSize, 0.0f, 0.0f);
  glm::vec4 fillData(0.0f, 1.0f, 0.0f, 0.0f);

  scratch_.clear();
  for (const TextLine& line : layout_.lines()) {
    glm::vec2 snapOffset(0.0f);
    if (snap && line.glyphCount > 0) {
      glm::vec2 start = r.min + layout_.glyphs()[line.firstGlyph].pen + glm::vec2(m[2][0], m[2][1]);
      snapOffset = (glm::round(start * ppu) - start * ppu) / ppu;
    }
    for (std::uint32_t i = 0; i < line.glyphCount; ++i) {
      const PlacedGlyph& g = layout_.glyphs()[line.firstGlyph + i];
      if (g.codepoint == U' ') continue;
      const AtlasGlyph& a = atlas.glyph(g.codepoint);
      if (a.x1 <= a.x0) continue;
      glm::vec2 pen = r.min + g.pen + snapOffset;
      glm::vec2 lo = pen + glm::vec2(a.x0, -a.y1) * k;
      glm::vec2 hi = pen + glm::vec2(a.x1, -a.y0) * k;
      scratch_.push_back({lo, {a.s0, a.t1}, c, {0, 0}, shapeData, fillData});
      scratch_.push_back({{hi.x, lo.y}, {a.s1, a.t1}, c, {0, 0}, shapeData, fillData});
      scratch_.push_back({hi, {a.s1, a.t0}, c, {0, 0}, shapeData, fillData});
      scratch_.push_back({{lo.x, hi.y}, {a.s0, a.t0}, c, {0, 0}, shapeData, fillData});
    }
  }
  if (scratch_.empty()) return;
  // Effects in component order, each copying what is there so far beneath it.
  for (const auto& comp : object().components()) {
    if (comp->isDestroyed() || !comp->enabled()) continue;
    if (auto* effect = dynamic_cast<const Shadow*>(comp.get())) effect->apply(scratch_, ppu);
  }
  for (size_t i = 0; i + 3 < scratch_.size(); i += 4) {
    UiVertex q[4] = {scratch_[i], scratch_[i + 1], scratch_[i + 2], scratch_[i + 3]};
    for (UiVertex& v : q) v.position = apply(m, v.position);
    mesh.addQuad(q, &atlas.image(), TextureKind::Alpha);
  }
}

}  // namespace engine::ui
