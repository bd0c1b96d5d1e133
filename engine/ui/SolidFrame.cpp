#include "engine/ui/SolidFrame.h"

namespace engine::ui {
namespace {

bool plain(const UiVertex& v) {
  // No rounded corners or ring (full coverage), no radial cut.
  return v.shape.z == 0.0f && v.shape.w == 0.0f && (v.fill.x == 0.0f || v.fill.y >= 1.0f);
}

// An opaque plain quad of one colour, square to the canvas and over all of it.
bool coversOpaque(const UiVertex* q, glm::vec2 size) {
  for (int i = 0; i < 4; ++i)
    if (q[i].color != q[0].color || q[i].color.a != 1.0f) return false;
  const bool square = q[0].position.y == q[1].position.y && q[2].position.y == q[3].position.y &&
                      q[0].position.x == q[3].position.x && q[1].position.x == q[2].position.x;
  return plain(q[0]) && square && q[0].position.x <= 0.0f && q[0].position.y <= 0.0f && q[2].position.x >= size.x &&
         q[2].position.y >= size.y;
}

bool blendsBackExactly(glm::vec3 c) {
  for (int i = 0; i < 3; ++i)
    if (c[i] != 0.0f && c[i] != 1.0f) return false;
  return true;
}

}  // namespace

std::optional<glm::vec3> solidColourAfter(const UiMesh& mesh, glm::vec2 canvasSize, std::optional<glm::vec3> before) {
  std::optional<glm::vec3> colour = before;
  for (const UiDrawCommand& cmd : mesh.commands) {
    if (cmd.kind != TextureKind::None) {
      colour.reset();  // until something opaque covers it
      continue;
    }
    for (std::uint32_t quad = cmd.firstQuad; quad < cmd.firstQuad + cmd.quadCount; ++quad) {
      const UiVertex* q = &mesh.vertices[static_cast<size_t>(quad) * 4];
      if (coversOpaque(q, canvasSize)) {
        colour = glm::vec3(q[0].color);
        continue;
      }
      if (!colour || !blendsBackExactly(*colour)) {
        colour.reset();
        continue;
      }
      for (int i = 0; i < 4; ++i)
        if (glm::vec3(q[i].color) != *colour && q[i].color.a != 0.0f) colour.reset();
    }
  }
  return colour;
}

}  // namespace engine::ui
