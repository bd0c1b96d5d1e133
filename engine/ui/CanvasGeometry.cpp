/*
 * Keeps a canvas's quads and draw commands current with as little rebuilding as it can. update()
 * first patches changed graphics where they lie in the mesh, and falls back to rebuildAll() when
 * the list or a count differs. Each slot records where one graphic's quads and commands lie and
 * which revision and pixel density made them. The change marks pile up until uploaded() clears
 * them, so it must be called once the data has reached the GPU.
 */
#include "engine/ui/CanvasGeometry.h"

#include <algorithm>
#include <utility>

namespace engine::ui {

void CanvasGeometry::update(const std::vector<Graphic*>& graphics, const BuildContext& ctx) {
  rebuilt_ = 0;
  bool sameList = graphics.size() == slots_.size();
  for (size_t i = 0; sameList && i < graphics.size(); ++i) sameList = slots_[i].graphic == graphics[i];
  if (sameList && updateInPlace(graphics, ctx)) return;
  rebuildAll(graphics, ctx);
}

bool CanvasGeometry::updateInPlace(const std::vector<Graphic*>& graphics, const BuildContext& ctx) {
  for (size_t i = 0; i < graphics.size(); ++i) {
    Slot& s = slots_[i];
    Graphic& g = *graphics[i];
    if (current(s, g, ctx)) continue;
    scratch_.clear();
    g.populate(scratch_, ctx);
    ++rebuilt_;
    if (scratch_.quadCount() != s.shapeQuads || scratch_.glyphQuadCount() != s.glyphQuads ||
        scratch_.commands.size() != s.commands) {
      --rebuilt_;  // counted when the whole canvas is rebuilt
      // Graphics patched before this one already carry their new revision, so rebuildAll() copies
      // them instead of populating them again.
      return false;
    }
    std::copy(scratch_.vertices.begin(), scratch_.vertices.end(), mesh_.vertices.begin() + s.firstShapeQuad * 4);
    std::copy(scratch_.glyphs.begin(), scratch_.glyphs.end(), mesh_.glyphs.begin() + s.firstGlyphQuad * 4);
    for (std::uint32_t c = 0; c < s.commands; ++c) {
      UiDrawCommand cmd = scratch_.commands[c];
      // The scratch mesh was emptied before populate(), so its quads count from zero: quad 1 in a
      // slot starting at 10 becomes 11. Glyph and shape quads are counted separately.
      cmd.firstQuad += cmd.kind == TextureKind::Glyphs ? s.firstGlyphQuad : s.firstShapeQuad;
      mesh_.commands[s.firstCommand + c] = cmd;
    }
    if (s.shapeQuads) shapeRanges_.push_back({s.firstShapeQuad, s.shapeQuads});
    if (s.glyphQuads) glyphRanges_.push_back({s.firstGlyphQuad, s.glyphQuads});
    s.revision = g.revision();
    s.pixelsPerUnit = ctx.pixelsPerUnit;
  }
  return true;
}

CanvasGeometry::Slot CanvasGeometry::append(UiMesh& to, const UiMesh& part, const Graphic& g, const BuildContext& ctx) {
  // Taken before the inserts below, because the starts are the sizes of `to` as it is now.
  Slot s{&g,
         g.revision(),
         ctx.pixelsPerUnit,
         static_cast<std::uint32_t>(to.quadCount()),
         static_cast<std::uint32_t>(part.quadCount()),
         static_cast<std::uint32_t>(to.glyphQuadCount()),
         static_cast<std::uint32_t>(part.glyphQuadCount()),
         static_cast<std::uint32_t>(to.commands.size()),
         static_cast<std::uint32_t>(part.commands.size())};
  to.vertices.insert(to.vertices.end(), part.vertices.begin(), part.vertices.end());
  to.glyphs.insert(to.glyphs.end(), part.glyphs.begin(), part.glyphs.end());
  for (UiDrawCommand cmd : part.commands) {
    cmd.firstQuad += cmd.kind == TextureKind::Glyphs ? s.firstGlyphQuad : s.firstShapeQuad;
    to.commands.push_back(cmd);
  }
  return s;
}

void CanvasGeometry::rebuildAll(const std::vector<Graphic*>& graphics, const BuildContext& ctx) {
  // The swap keeps the old mesh and slots readable as a source while the new ones are filled.
  std::swap(mesh_, previous_);
  std::swap(slots_, previousSlots_);
  mesh_.clear();
  slots_.clear();
  // Graphics usually keep their order: look for each one's old slot from where the last was found.
  size_t hint = 0;
  for (Graphic* g : graphics) {
    const Slot* old = nullptr;
    for (size_t n = 0; n < previousSlots_.size() && !old; ++n) {
      // Wraps round from the hint: with old slots A, B, C and a new list B, C, B is found on the
      // second try and C on the first.
      const Slot& s = previousSlots_[(hint + n) % previousSlots_.size()];
      if (s.graphic == g) {
        old = &s;
        hint = (hint + n + 1) % previousSlots_.size();
      }
    }
    scratch_.clear();
    if (old && current(*old, *g, ctx)) {
      scratch_.vertices.assign(previous_.vertices.begin() + old->firstShapeQuad * 4,
                               previous_.vertices.begin() + (old->firstShapeQuad + old->shapeQuads) * 4);
      scratch_.glyphs.assign(previous_.glyphs.begin() + old->firstGlyphQuad * 4,
                             previous_.glyphs.begin() + (old->firstGlyphQuad + old->glyphQuads) * 4);
      for (std::uint32_t c = 0; c < old->commands; ++c) {
        UiDrawCommand cmd = previous_.commands[old->firstCommand + c];
        // Back to counting from zero, since append() adds the new start.
        cmd.firstQuad -= cmd.kind == TextureKind::Glyphs ? old->firstGlyphQuad : old->firstShapeQuad;
        scratch_.commands.push_back(cmd);
      }
    } else {
      g->populate(scratch_, ctx);
      ++rebuilt_;
    }
    slots_.push_back(append(mesh_, scratch_, *g, ctx));
  }
  whole_ = true;
  shapeRanges_.clear();
  glyphRanges_.clear();
}

void CanvasGeometry::uploaded() {
  whole_ = false;
  shapeRanges_.clear();
  glyphRanges_.clear();
}

}  // namespace engine::ui
