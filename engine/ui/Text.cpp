#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextEffects.h"

namespace engine::ui {

int Text::cachedFontSize() const { return cachedFontSize_ < 0 ? fontSize_ : cachedFontSize_; }

FontFace* Text::face() const {
  if (faceFor_ != font_) {
    face_ = FontLibrary::global().get(font_);
    faceFor_ = font_;
  }
  return face_;
}

void Text::contentChanged() {
  layoutStale_ = true;
  markDirty();
  noteLayoutChange();
}

template <class T>
void Text::change(T& field, const T& value) {
  if (field == value) return;
  field = value;
  contentChanged();
}

void Text::setText(std::string_view text) {
  if (text_ == text) return;
  text_.assign(text);  // keeps the capacity: no allocation once the string is long enough
  contentChanged();
}

void Text::setFont(std::string_view font) {
  if (font_ == font) return;
  font_.assign(font);
  contentChanged();
}

void Text::setFontSize(int size) { change(fontSize_, size); }
void Text::setAlignment(TextAnchor alignment) { change(alignment_, alignment); }
void Text::setWrap(bool wrap) { change(wrap_, wrap); }
void Text::setLineSpacing(float spacing) { change(lineSpacing_, spacing); }
void Text::setBestFit(bool bestFit) { change(bestFit_, bestFit); }
void Text::setMinSize(int size) { change(minSize_, size); }
void Text::setMaxSize(int size) { change(maxSize_, size); }

void Text::placementChanged(bool resized) {
  if (resized) layoutStale_ = true;
  markDirty();
}

void Text::rebuildLayout() {
  if (!layoutStale_) return;
  layoutStale_ = false;
  glm::vec2 box = rect().size();
  TextSettings s{static_cast<float>(fontSize_), alignment_, wrap_, lineSpacing_};
  if (bestFit_) {
    cachedFontSize_ = bestFitSize(face(), text_, s, box, minSize_, maxSize_, layout_);
  } else {
    layout_.build(face(), text_, s, box);
    cachedFontSize_ = fontSize_;
  }
}

void Text::populate(UiMesh& mesh, const BuildContext& ctx) {
  FontFace* f = face();
  if (!f || text_.empty() || ctx.pixelsPerUnit <= 0.0f) return;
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
  Color c = tinted(color_);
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
