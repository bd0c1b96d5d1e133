#pragma once
// The geometry of one canvas kept between frames: every graphic's quads in draw order. An update
// rebuilds only the graphics whose revision it has not built yet (or that were built for another
// pixel density) and notes what must reach the GPU: nothing on a still frame, the changed graphics'
// quads when their counts stay, everything when the draw list or a count changed. No GL here, so
// the bookkeeping runs in tests without a context.
#include <cstdint>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiMesh.h"

namespace engine::ui {

class CanvasGeometry {
 public:
  struct Range {
    std::uint32_t firstQuad, quadCount;
  };

  // Brings the geometry up to date with a canvas's draw list (Canvas::graphics()).
  void update(const std::vector<Graphic*>& graphics, const BuildContext& ctx);

  // Every graphic's commands in draw order, with quads counted across the whole canvas.
  const UiMesh& mesh() const { return mesh_; }
  // What changed since uploaded(): everything, or these ranges of shape and glyph quads.
  bool changedWhole() const { return whole_; }
  const std::vector<Range>& changedShapes() const { return shapeRanges_; }
  const std::vector<Range>& changedGlyphs() const { return glyphRanges_; }
  void uploaded();

  // Graphics rebuilt by the last update.
  int rebuiltCount() const { return rebuilt_; }

 private:
  struct Slot {
    const Graphic* graphic;
    std::uint64_t revision;
    float pixelsPerUnit;
    std::uint32_t firstShapeQuad, shapeQuads;
    std::uint32_t firstGlyphQuad, glyphQuads;
    std::uint32_t firstCommand, commands;
  };
  bool current(const Slot& s, const Graphic& g, const BuildContext& ctx) const {
    return s.graphic == &g && s.revision == g.revision() && s.pixelsPerUnit == ctx.pixelsPerUnit;
  }
  // Rebuilds changed graphics in place; false when a quad or command count changed.
  bool updateInPlace(const std::vector<Graphic*>& graphics, const BuildContext& ctx);
  void rebuildAll(const std::vector<Graphic*>& graphics, const BuildContext& ctx);
  // Appends `part` (one graphic's mesh) to `to`, moving its command indices to where it lands.
  static Slot append(UiMesh& to, const UiMesh& part, const Graphic& g, const BuildContext& ctx);

  UiMesh mesh_, previous_, scratch_;
  std::vector<Slot> slots_, previousSlots_;
  bool whole_ = true;
  std::vector<Range> shapeRanges_, glyphRanges_;
  int rebuilt_ = 0;
};

}  // namespace engine::ui
