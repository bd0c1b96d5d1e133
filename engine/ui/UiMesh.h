#pragma once
// The geometry of a canvas, built on the CPU (headless too) and drawn by CanvasRenderer.
// Every shape is a quad; the fragment shader rounds corners, draws rings and cuts radial fills
// from the per-vertex shape data, so edges stay smooth at any size. Texts are one quad a glyph in
// the text's own space; the text shader adds their outline and shadow.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine::ui {

class Graphic;

// How a quad reads its texture.
enum class TextureKind : std::uint8_t { None, Rgba, Glyphs };

// CPU pixels that a draw samples: a font atlas (one channel) or an image (RGBA). The renderer
// uploads each once and again when `version` changes.
struct TextureImage {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::vector<std::uint8_t> pixels;
  std::uint32_t version = 1;
};

struct UiVertex {
  glm::vec2 position;  // canvas units
  glm::vec2 uv;
  glm::vec4 color;
  glm::vec2 local;     // position relative to the shape's centre, in the shape's own units
  glm::vec4 shape;     // half width, half height, corner radius, ring width (0 = filled)
  glm::vec4 fill;      // radial fill: 0 none / 1 counter-clockwise / -1 clockwise, amount, start angle (rad), unused
};

// A corner of a glyph's quad. The shader grows the quad outwards for an outline and moves it for a
// shadow, reading both atlases at the matching places.
struct GlyphVertex {
  glm::vec2 position;      // corner of the glyph's coverage box, the text's rectangle space
  glm::vec2 corner;        // -1 or +1 on each axis: the way this corner grows
  glm::vec2 uv;            // coverage atlas at the corner
  glm::vec2 distanceUv;    // distance atlas at the corner
  glm::vec4 distanceCell;  // the glyph's cell there (u0, v0, u1, v1), empty (u1 < u0) when it has none
  glm::vec2 lineStart;     // pen of the line's first glyph, for putting baselines on whole pixels
};

struct UiDrawCommand {
  const TextureImage* texture;     // null: untextured
  TextureKind kind;
  std::uint32_t firstQuad;         // into the mesh's vertices, or its glyphs for kind Glyphs
  std::uint32_t quadCount;
  const Graphic* owner = nullptr;  // kind Glyphs: the text, asked how to draw at the draw
  bool radial = false;             // some quad has a radial fill
};

// A quad's shape data, shared by its four corners.
struct QuadShape {
  glm::vec2 halfSize{0.0f};
  float cornerRadius = 0.0f;
  float ringWidth = 0.0f;
  float radial = 0.0f;
  float fillAmount = 1.0f;
  float fillStart = 0.0f;
};

class UiMesh {
 public:
  std::vector<UiVertex> vertices;
  std::vector<GlyphVertex> glyphs;
  std::vector<UiDrawCommand> commands;

  void clear() {
    vertices.clear();
    glyphs.clear();
    commands.clear();
  }
  // Corners counter-clockwise from the lower left. Quads with the same texture in a row share a command.
  void addQuad(const UiVertex (&corners)[4], const TextureImage* texture, TextureKind kind);
  // Corners counter-clockwise from the lower left; one command per text.
  void addGlyphQuad(const GlyphVertex (&corners)[4], const Graphic& owner);
  size_t quadCount() const { return vertices.size() / 4; }
  size_t glyphQuadCount() const { return glyphs.size() / 4; }
};

}  // namespace engine::ui
