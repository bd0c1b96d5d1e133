#pragma once
// Where a frame is drawn: a multisampled framebuffer (when MSAA is on) resolved into a plain one
// that screenshots read and the window shows.
#include <epoxy/gl.h>

namespace engine {

class RenderTargets {
 public:
  RenderTargets() = default;
  ~RenderTargets();
  RenderTargets(const RenderTargets&) = delete;
  RenderTargets& operator=(const RenderTargets&) = delete;

  // (Re)creates the buffers; samples above the driver's limit are lowered, 0 or 1 means none.
  // False, with the reason logged, when a framebuffer is incomplete.
  bool create(int width, int height, int samples);
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

  void bindForDrawing();  // binds and sets the viewport
  // Resolves the multisampled image (if any) into the plain framebuffer.
  void resolve();
  GLuint resolvedFramebuffer() const { return resolveFramebuffer_; }
  // Copies the resolved image to the window's framebuffer at the given size.
  void present(int windowWidth, int windowHeight);

 private:
  void release();

  int width_ = 0, height_ = 0, samples_ = 0;
  GLuint msaaFramebuffer_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  GLuint resolveFramebuffer_ = 0, resolveColor_ = 0, resolveDepth_ = 0;
};

}  // namespace engine
