#pragma once
// Draws the canvases with OpenGL 3.3 core (shaders kept GLES 3.0-compatible). It needs only a
// current GL context: call draw() after the 3D scene, with the viewport size and the camera's
// view-projection for world-space canvases. GL objects are made on the first draw and freed by the
// destructor, which must run while the context is current.
#include <cstdint>
#include <map>

#include <glm/mat4x4.hpp>

#include "engine/render/GlProgram.h"
#include "engine/ui/UiMesh.h"

namespace engine::ui {

class Canvas;
class UiSystem;

class CanvasRenderer {
 public:
  explicit CanvasRenderer(UiSystem& ui) : ui_(ui) {}
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  // Lays out, then draws world-space canvases (depth-tested against the scene, not writing depth)
  // and the screen overlays in sort order on top. Leaves blending off and depth testing as found.
  void draw(int viewportWidth, int viewportHeight, const glm::mat4& viewProjection);

  // False when the shaders could not be built (logged once); draw() then does nothing.
  bool ready() const { return program_.id() != 0 || !triedInit_; }

 private:
  bool init();
  void drawCanvas(Canvas& canvas, const glm::mat4& mvp, float pixelsPerUnit);
  unsigned textureFor(const TextureImage* image);

  UiSystem& ui_;
  UiMesh mesh_;
  bool triedInit_ = false;
  GlProgram program_;
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0, white_ = 0;
  struct Uploaded {
    unsigned id;
    std::uint32_t version;
  };
  std::map<const TextureImage*, Uploaded> textures_;
};

}  // namespace engine::ui
