#pragma once
// The geometry of a canvas, built on the CPU (headless too) and drawn by CanvasRenderer.
// Every shape is a quad; the fragment shader rounds corners, draws rings and cuts radial fills
// from the per-vertex shape data, so edges stay smooth at any size.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine::ui {

// How a quad reads its texture.
enum class TextureKind : std::uint8_t { None, Rgba, Alpha };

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

struct UiDrawCommand {
  const TextureImage* texture;  // null: untextured
  TextureKind kind;
  std::uint32_t firstIndex;
  std::uint32_t indexCount;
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
  std::vector<std::uint32_t> indices;
  std::vector<UiDrawCommand> commands;

  void clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
  // Corners counter-clockwise from the lower left. Quads with the same texture in a row share a command.
  void addQuad(const UiVertex (&corners)[4], const TextureImage* texture, TextureKind kind);
  size_t quadCount() const { return vertices.size() / 4; }
};

}  // namespace engine::ui
