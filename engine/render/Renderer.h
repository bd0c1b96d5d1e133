#pragma once
// The OpenGL renderer: draws the 3D scene through the main camera (instanced meshes with a sun,
// its shadow, hemisphere ambient light and fog; the sky; particles), then the registered overlays,
// into the window (or an offscreen, possibly multisampled, frame) that is read for screenshots.
// Create it once a GL 3.3 core (or ES 3.0) context is current; use it on that context only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Engine.h"

namespace engine {

struct OverlayContext {
  int viewportWidth = 0;
  int viewportHeight = 0;
  glm::mat4 view{1.0f};        // the main camera's, for world-space interfaces
  glm::mat4 projection{1.0f};
};

// Something drawn over the 3D scene (the interface canvas), in registration order.
class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  virtual void drawOverlay(const OverlayContext& context) = 0;
  // One draw ahead of play with a state drawOverlay will use (see Renderer::prepareAhead), into
  // the bound target and showing nothing; false once none is left.
  virtual bool drawAhead() { return false; }
};

struct RendererSettings {
  int msaaSamples = 4;         // 0 or 1: none
  int shadowMapSize = 2048;    // 0: no shadows
  // Show each frame in the window (the default framebuffer), whose size is then the renderer's:
  // drawn there directly where the window's buffers allow it, else copied there.
  bool presentToWindow = true;
  // On a software rasteriser (llvmpipe and the like) every pixel costs CPU time: drop MSAA, halve
  // the shadow map and take one shadow tap so the game stays playable. Off: the settings are kept as given.
  bool adaptToSoftwareRenderer = true;
  // Comparisons a shaded pixel takes of the shadow map: 4 give an edge about three texels wide with
  // no staircase; 1 a single filtered edge, for software rasterisers, where each costs about 0.5 ms
  // a frame at 720 x 1280.
  int shadowTaps = 4;
  // Meshes far enough away are drawn with a coarser level of detail while its surface stays within
  // this many pixels of the true shape (two: about the step of an edge without MSAA); their
  // shadow takes the coarsest level within a shadow-map texel. 0: always the whole mesh.
  float lodPixelError = 2.0f;
  // Hands the work so far to the GPU every so many triangles, so a rasteriser that waits for whole
  // batches starts drawing while the rest is submitted. 0: a batch per target. Not set on software
  // rasterisers either: on a busy machine llvmpipe's threads meet at every flush and wait for the
  // slowest, which cost more than the overlap gained; tiled mobile GPUs would store and reload the
  // frame at each flush.
  int flushAfterTriangles = 0;
  // Keeps a copy of the shadow map's still casters (those that have not moved for a few frames),
  // drawn once while the light's volume stays put and copied in each frame, so that only moving
  // casters are drawn. Costs a second map. Set on software rasterisers, where the street's
  // shadows are most of the pass.
  bool keepStillShadows = false;
};

// True for the renderer names of CPU rasterisers.
bool isSoftwareRenderer(const std::string& glRendererName);

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;        // meshes drawn in the main pass
  int culled = 0;           // meshes outside the view
  int shadowInstances = 0;
  int coarser = 0;          // instances of either pass drawn with a coarser level of their mesh
  int triangles = 0;        // in the main pass, back faces included
  int shadowTriangles = 0;
  int keptShadowInstances = 0;  // casters taken from the kept copy of still ones, not drawn
  int particles = 0;
  int meshesUploaded = 0;  // meshes first sent to the GPU this frame
};

class Renderer : public FrameRenderer {
 public:
  // Null, with the reason logged, when the context is too old or a shader does not build.
  static std::unique_ptr<Renderer> create(Engine& engine, int widthPx, int heightPx, RendererSettings settings = {});
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void renderFrame() override;
  // A later scene's first-frame work, done ahead in frames with time to spare (a loading
  // screen's), a piece a call: uploads the meshes of renderers still in templates, then draws each
  // program once in each layout and pass they will be drawn with, then the overlays' drawAhead,
  // so that a driver that builds a program's variant for its state at the first draw (llvmpipe)
  // has it ready. Call it after a frame is shown: it draws into the frame's targets, which the next
  // frame clears. False once nothing is left to do (until more templates are read).
  bool prepareAhead();
  void resize(int widthPx, int heightPx);
  int width() const;
  int height() const;

  void addOverlay(RenderOverlay* overlay);
  void removeOverlay(RenderOverlay* overlay);

  // The last frame, RGBA, top row first. A frame shown in the window is read from its back
  // buffer: read it before the swap.
  std::vector<std::uint8_t> readPixels(int& width, int& height);
  // Writes the last frame as a PNG; false (logged) when it cannot.
  bool writePng(const std::string& path);

  const RenderStats& lastFrameStats() const;
  const std::string& glDescription() const;  // version and renderer of the context

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Writes RGBA pixels (top row first) as a PNG; false (logged) when it cannot.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
