/*
 * Turns a label's string and settings into glyph quads, and separately into the values its shader
 * needs at a draw. Setters only mark things stale; rebuildLayout later places the glyphs, and
 * populate makes quads from them with atlases chosen for the size on screen. drawStyle joins what
 * the last populate left behind (atlas images and texture scales) with the current transform,
 * colour and effect components. A change that alters the quads must therefore mark the mesh dirty,
 * while one that drawStyle reads need not.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/DistanceAtlas.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextEffects.h"
#include "engine/ui/UiRole.h"

namespace engine::ui {
namespace {

// The cast relies on the role test before it: a component with kRoleTextEffect must derive from
// Shadow.
bool hasOutline(const SceneObject& o) {
  for (const auto& c : o.components())
    if (!c->isDestroyed() && c->enabled() && (uiRoles(*c) & kRoleTextEffect) && static_cast<const Shadow*>(c.get())->isOutline())
      return true;
  return false;
}

// Outline alphas read as densities: an outline of alpha a covers like eight layers of it,
// 1 − (1 − a)^8, so the styles' translucent outline colours stay as solid as they were designed.
float dense(float a) { return 1.0f - std::pow(1.0f - std::clamp(a, 0.0f, 1.0f), 8.0f); }

}  // namespace

int Text::cachedFontSize() const { return cachedFontSize_ < 0 ? fontSize_ : cachedFontSize_; }

// Looks the font up once per name. faceFor_ starts out unlike the empty default name, so the first
// call does the lookup, and a null result is kept until the name changes.
FontFace* Text::face() const {
  if (faceFor_ != font_) {
    face_ = FontLibrary::global().get(font_);
    faceFor_ = font_;
  }
  return face_;
}

// Three separate consumers are told: the flag is for rebuildLayout, markDirty for the mesh, and
// the counter makes the next layout pass run.
void Text::contentChanged() {
  layoutStale_ = true;
  markDirty();
  noteLayoutChange();
}

template <class T>
void Text::change(T& field, const T& value) {
  // An equal value stops here, so setting the same value every frame costs no layout.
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

void Text::placementChanged(bool rectChanged) {
  if (!rectChanged) return;  // moved, scaled or faded: the draw takes it
  // Line breaks and alignment depend on the rectangle's size, and populate adds its lower left
  // corner to each pen, so both layout and mesh are redone.
  layoutStale_ = true;
  markDirty();
}

void Text::rebuildLayout() {
  // Both placed() and populate call this; the flag makes the second call free.
  if (!layoutStale_) return;
  layoutStale_ = false;
  glm::vec2 box = rect().size();
  TextSettings s{static_cast<float>(fontSize_), alignment_, wrap_, lineSpacing_};
  if (bestFit_) {
    // The search leaves layout_ built at the size it returns, so no further build is needed.
    cachedFontSize_ = bestFitSize(face(), text_, s, box, minSize_, maxSize_, layout_);
  } else {
    layout_.build(face(), text_, s, box);
    cachedFontSize_ = fontSize_;
  }
}

void Text::populate(UiMesh& mesh, const BuildContext& ctx) {
  // Cleared first, so that after the early return below drawStyle finds no atlases from an older
  // build.
  coverage_ = distance_ = nullptr;
  FontFace* f = face();
  if (!f || text_.empty() || ctx.pixelsPerUnit <= 0.0f) return;
  rebuildLayout();
  const float size = static_cast<float>(cachedFontSize());
  // For example, size 14 at 2 pixels a unit asks for a 28 pixel atlas and k is 1/2, so a glyph box
  // 10 atlas pixels wide becomes 5 units, again 10 pixels on screen. The half pixel allowed below
  // keeps mere rounding of the size, such as 28.4 to 28, from counting as a capped atlas.
  const float pixelSize = size * ctx.pixelsPerUnit;
  const FontAtlas& atlas = f->atlas(static_cast<int>(std::lround(pixelSize)));
  // Atlas pixels to text units; exactly one screen pixel per atlas pixel unless the atlas is capped.
  const float k = (pixelSize > static_cast<float>(atlas.pixelSize()) + 0.5f ? pixelSize / static_cast<float>(atlas.pixelSize()) : 1.0f) /
                  ctx.pixelsPerUnit;
  // Only outlined texts pay for distance cells. Switching an outline on reaches effectsChanged,
  // which marks the mesh dirty and so brings the text back here.
  DistanceAtlas* distances = hasOutline(object()) ? &f->distanceAtlas(pixelSize) : nullptr;
  const float kd = distances ? size / static_cast<float>(distances->emPixels()) : 0.0f;  // text units a distance texel

  const UiRect& r = rect();
  for (const TextLine& line : layout_.lines()) {
    if (line.glyphCount == 0) continue;
    const glm::vec2 lineStart = r.min + layout_.glyphs()[line.firstGlyph].pen;
    for (std::uint32_t i = 0; i < line.glyphCount; ++i) {
      const PlacedGlyph& g = layout_.glyphs()[line.firstGlyph + i];
      if (g.codepoint == U' ') continue;
      const AtlasGlyph& a = atlas.glyph(g.codepoint);
      // A glyph with an empty box has nothing to draw and would divide by zero in the scale below.
      if (a.x1 <= a.x0) continue;
      const glm::vec2 pen = r.min + g.pen;
      // Atlas boxes count y downwards from the baseline and the canvas counts it upwards, so y1
      // gives the lower edge and the vertical texture scale is negative.
      const glm::vec2 lo = pen + glm::vec2(a.x0, -a.y1) * k;
      const glm::vec2 hi = pen + glm::vec2(a.x1, -a.y0) * k;
      // Each drawn glyph overwrites this; one value can serve the whole text because the glyphs
      // share one atlas and one k.
      coverageUvPerUnit_ = {(a.s1 - a.s0) / (hi.x - lo.x), -(a.t1 - a.t0) / (hi.y - lo.y)};

      // Where the corners fall in the glyph's distance cell, when the text has an outline.
      glm::vec4 cell(1.0f, 1.0f, 0.0f, 0.0f);
      glm::vec2 cellTopLeft(0.0f), cellUvPerUnit(0.0f), cellUv(0.0f);
      if (distances) {
        const DistanceGlyph& d = distances->glyph(g.codepoint);
        // A glyph without a cell keeps the default (1, 1, 0, 0), whose u1 < u0 tells the shader it
        // is empty.
        if (!d.empty) {
          cell = {d.s0, d.t0, d.s1, d.t1};
          cellTopLeft = pen + glm::vec2(d.x0, -d.y0) * kd;
          cellUvPerUnit = {(d.s1 - d.s0) / ((d.x1 - d.x0) * kd), -(d.t1 - d.t0) / ((d.y1 - d.y0) * kd)};
          cellUv = {d.s0, d.t0};
          distanceUvPerUnit_ = cellUvPerUnit;
        }
      }
      // The distance coordinate is extended linearly from the cell's top left corner, so the
      // coverage box and the distance cell may differ in size and still line up.
      auto corner = [&](glm::vec2 p, glm::vec2 dir, glm::vec2 uv) {
        return GlyphVertex{p, dir, uv, cellUv + (p - cellTopLeft) * cellUvPerUnit, cell, lineStart};
      };
      GlyphVertex q[4] = {corner(lo, {-1, -1}, {a.s0, a.t1}), corner({hi.x, lo.y}, {1, -1}, {a.s1, a.t1}),
                          corner(hi, {1, 1}, {a.s1, a.t0}), corner({lo.x, hi.y}, {-1, 1}, {a.s0, a.t0})};
      mesh.addGlyphQuad(q, *this);
    }
  }
  coverage_ = &atlas.image();
  if (distances) {
    distance_ = &distances->image();
    distanceTexelsPerUnit_ = 1.0f / kd;
    distancePadding_ = static_cast<float>(distances->padding());
    distanceRange_ = distances->range();
  }
}

void Text::drawStyle(TextDrawStyle& out) const {
  out = TextDrawStyle{};
  out.coverage = coverage_;
  out.distance = distance_;
  out.coverageUvPerUnit = coverageUvPerUnit_;
  out.distanceUvPerUnit = distanceUvPerUnit_;
  out.distanceTexelsPerUnit = distanceTexelsPerUnit_;
  out.distancePadding = distancePadding_;
  out.distanceRange = distanceRange_;
  const glm::mat3& m = toCanvas();
  out.toCanvas = m;
  // The tolerances absorb rounding in the matrix; a mirrored text, with a scale of -1, is not
  // snapped.
  out.snap = std::abs(m[0][0] - 1.0f) < 1e-4f && std::abs(m[1][1] - 1.0f) < 1e-4f && std::abs(m[0][1]) < 1e-6f &&
             std::abs(m[1][0]) < 1e-6f;
  out.color = tinted(color_);

  // The first enabled shadow and outline, in component order.
  const Shadow* shadow = nullptr;
  const Shadow* outline = nullptr;
  for (const auto& c : object().components()) {
    if (c->isDestroyed() || !c->enabled() || !(uiRoles(*c) & kRoleTextEffect)) continue;
    const auto* e = static_cast<const Shadow*>(c.get());
    // The reference picks which of the two pointers to fill, and a filled one is left alone, so
    // later effects of the same kind are ignored. outlineFirst is set only if no shadow was met
    // before the outline.
    const Shadow*& slot = e->isOutline() ? outline : shadow;
    if (!slot) {
      slot = e;
      if (e->isOutline() && !shadow) out.outlineFirst = true;
    }
  }
  const float textAlpha = out.color.a;
  auto alphaOf = [&](const Shadow& e) { return e.effectColor.a * (e.useGraphicAlpha ? textAlpha : 1.0f); };
  if (shadow) {
    out.shadow = true;
    out.shadowColor = {shadow->effectColor.r, shadow->effectColor.g, shadow->effectColor.b, alphaOf(*shadow)};
    out.shadowOffset = shadow->effectDistance;
  }
  // Without a distance atlas from the last populate there is nothing to draw an outline from.
  if (outline && distance_) {
    out.outline = true;
    // An outline grows to both sides, so only the size of the distance counts: (1, -1) gives a
    // width of 1 each way.
    glm::vec2 width = glm::abs(outline->effectDistance);
    // The distance atlas keeps this much room round each glyph; a wider outline would be cut square.
    const float widest = (distancePadding_ - 1.5f) / distanceTexelsPerUnit_;
    // With a padding of 8 texels and 4 texels a unit, for example, widest is (8 - 1.5) / 4 = 1.625
    // units.
    if (width.x > widest || width.y > widest) {
      // Shared by all texts: this runs at every draw, so only the first text that is too wide gets
      // logged.
      static bool warned = false;
      if (!warned) {
        char widestText[32];
        std::snprintf(widestText, sizeof widestText, "%.3g", static_cast<double>(widest));
        log::warning("text " + object().name() + ": outlines are drawn at most " + widestText +
                         " units wide at this size (about a fifth of the font size)", &object());
      }
      warned = true;
      width = glm::min(width, glm::vec2(widest));
    }
    out.outlineWidth = width;
    const float oa = outline->effectColor.a, graphic = outline->useGraphicAlpha ? textAlpha : 1.0f;
    out.outlineColor = {outline->effectColor.r, outline->effectColor.g, outline->effectColor.b, 1.0f};
    // The text's fade multiplies after dense, so it stays linear: an outline alpha of 0.5 becomes
    // about 0.996, and at half text alpha about 0.498.
    out.outlineAlpha = dense(oa) * graphic;
    // Where one effect applies to the other, their alphas multiply before dense: 0.5 and 0.5 give
    // 0.25, drawn as about 0.9. The effect that comes second decides whether the result fades with
    // the text.
    if (shadow) {
      const float sa = shadow->effectColor.a;
      if (out.outlineFirst) out.shadowOfOutlineAlpha = dense(sa * oa) * (shadow->useGraphicAlpha ? textAlpha : 1.0f);
      else out.outlineOfShadowAlpha = dense(oa * sa) * graphic;
    }
  }
}

}  // namespace engine::ui
