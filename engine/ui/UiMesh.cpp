/*
 * Appends quads to a canvas mesh and extends the last draw command when it can, so commands stay
 * in drawing order.
 */
#include "engine/ui/UiMesh.h"

namespace engine::ui {

void UiMesh::addQuad(const UiVertex (&corners)[4], const TextureImage* texture, TextureKind kind) {
  auto quad = static_cast<std::uint32_t>(vertices.size() / 4);
  for (const UiVertex& v : corners) vertices.push_back(v);
  const bool radial = corners[0].fill.x != 0.0f;
  UiDrawCommand* last = commands.empty() ? nullptr : &commands.back();
  // Only the last command may grow: joining an earlier one would draw this quad beneath what came
  // between.
  if (last && last->kind == kind && last->texture == texture && last->firstQuad + last->quadCount == quad) {
    ++last->quadCount;
    last->radial = last->radial || radial;
    return;
  }
  commands.push_back({texture, kind, quad, 1, nullptr, radial});
}

void UiMesh::addGlyphQuad(const GlyphVertex (&corners)[4], const Graphic& owner) {
  auto quad = static_cast<std::uint32_t>(glyphs.size() / 4);
  for (const GlyphVertex& v : corners) glyphs.push_back(v);
  UiDrawCommand* last = commands.empty() ? nullptr : &commands.back();
  // Each text has its own draw style, so glyphs of different owners never share a command.
  if (last && last->kind == TextureKind::Glyphs && last->owner == &owner) {
    ++last->quadCount;
    return;
  }
  commands.push_back({nullptr, TextureKind::Glyphs, quad, 1, &owner});
}

}  // namespace engine::ui
