#pragma once
// Draws the canvases with OpenGL 3.3 core (shaders kept GLES 3.0-compatible). It needs only a
// current GL context: call draw() after the 3D scene, with the viewport size and the camera's
// view-projection for world-space canvases. Each canvas keeps its geometry in its own buffers
// between frames and uploads only what changed (CanvasGeometry); a still interface uploads nothing.
// GL objects are made on the first draw and freed by the destructor, which must run while the
// context is current.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/GlProgram.h"
#include "engine/ui/CanvasGeometry.h"
#include "engine/ui/Text.h"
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

  // Lays out (when anything changed), then draws world-space canvases (depth-tested against the
  // scene, not writing depth) and the screen overlays in sort order on top. Leaves blending off and
  // depth testing as found.
  void draw(int viewportWidth, int viewportHeight, const glm::mat4& viewProjection);

  // Uploads glyph atlases made ahead of their first draw (FontFace::prepareAtlas) for a few
  // milliseconds, in frames with time to spare (a loading screen's); false when there were none
  // left. The current context's.
  bool uploadAhead();

  // One see-through draw into the bound target in a state draw() uses before play first does (a
  // shape program in the world-space depth state with a texture format), so that a driver that
  // builds a variant for each at its first draw (llvmpipe) has it ready; false once all are drawn.
  bool drawAhead();

  // False when the shaders could not be built (logged once); draw() then does nothing.
  bool ready() const { return built_ || !triedInit_; }

  struct FrameStats {
    int graphicsRebuilt = 0;
    std::size_t bytesUploaded = 0;  // vertices and indices; textures not counted
    int texturesUploaded = 0;       // new ones and changed ones
    int drawCalls = 0;
    // The screen canvases covered the frame in this one colour and drew nothing else over it.
    std::optional<glm::vec3> solidColour;
  };
  const FrameStats& lastFrameStats() const { return stats_; }

 private:
  // One canvas's buffers and the geometry they hold.
  struct CanvasBuffers {
    const Canvas* canvas = nullptr;
    bool drawn = false;  // by this frame's draw
    CanvasGeometry geometry;
    unsigned shapeVao = 0, shapeVbo = 0, glyphVao = 0, glyphVbo = 0;
    std::size_t shapeCapacity = 0, glyphCapacity = 0;  // vertices the buffers hold
  };

  bool init();
  CanvasBuffers& buffersFor(const Canvas& canvas);
  void release(CanvasBuffers& b);
  void upload(CanvasBuffers& b);
  void ensureQuadIndices(std::size_t quads);
  void build(Canvas& canvas, float pixelsPerUnit);
  void drawCanvas(Canvas& canvas, const glm::mat4& mvp, float pixelsPerUnit);
  void drawShapes(CanvasBuffers& b, const UiDrawCommand& run, const glm::mat4& mvp);
  void drawText(CanvasBuffers& b, const UiDrawCommand& cmd, const glm::mat4& mvp, float pixelsPerUnit);
  // The text program of each layer kind (see kTextFragmentShader).
  enum TextProgram { kTextFill, kTextOutline, kTextOutlineAndShadow, kTextOutlinedShadow, kTextProgramCount };
  void drawTextLayer(GlProgram& program, int layer, const glm::vec4& color, const UiDrawCommand& cmd,
                     const glm::mat4& mvp, float pixelsPerUnit);
  unsigned textureFor(const TextureImage* image);

  UiSystem& ui_;
  bool triedInit_ = false;
  bool built_ = false;  // every program
  GlProgram shapes_, radialShapes_;
  GlProgram text_[kTextProgramCount];
  unsigned indexBuffer_ = 0, white_ = 0;
  int aheadNext_ = 0;
  unsigned aheadVao_ = 0, aheadVbo_ = 0, aheadTextures_[2] = {};  // RGBA, alpha
  void makeAheadObjects();
  void releaseAheadObjects();
  std::size_t indexQuads_ = 0;
  std::vector<std::unique_ptr<CanvasBuffers>> canvases_;
  std::vector<std::uint32_t> indexScratch_;
  TextDrawStyle style_;
  FrameStats stats_;
  struct Uploaded {
    unsigned id;
    std::uint32_t version;
  };
  std::map<const TextureImage*, Uploaded> textures_;
};

}  // namespace engine::ui
