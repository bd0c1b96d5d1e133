#pragma once
// Where a frame is drawn: a multisampled framebuffer (when MSAA is on) resolved into a plain one
// that screenshots read, or, for a frame shown in the window, the window's own framebuffer where
// it suits, which spares a full-screen copy each frame.
#include <epoxy/gl.h>

namespace engine {

class RenderTargets {
 public:
  RenderTargets() = default;
  ~RenderTargets();
  RenderTargets(const RenderTargets&) = delete;
  RenderTargets& operator=(const RenderTargets&) = delete;

  // (Re)creates the buffers; samples above the driver's limit are lowered, 0 or 1 means none.
  // With `toWindow` the frame ends in the window's framebuffer, which then has this size: drawn
  // there directly when no MSAA is asked for and the window has 8-bit colour and a 24-bit depth
  // buffer, resolved there when it has no multisampling, else copied there by present().
  // False, with the reason logged, when a framebuffer is incomplete.
  bool create(int width, int height, int samples, bool toWindow);
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }
  bool drawsToWindow() const { return drawFramebuffer() == 0; }

  void bindForDrawing();  // binds and sets the viewport
  // Resolves the multisampled image (if any) into the framebuffer that holds the finished frame.
  void resolve();
  // The framebuffer holding the finished frame; 0 is the window's (its back buffer until the swap).
  GLuint resolvedFramebuffer() const { return resolveFramebuffer_; }
  // Copies the finished frame to the window's framebuffer unless it is there already.
  void present();

 private:
  void release();
  GLuint drawFramebuffer() const { return samples_ ? msaaFramebuffer_ : resolveFramebuffer_; }

  int width_ = 0, height_ = 0, samples_ = 0;
  bool toWindow_ = false;
  GLuint msaaFramebuffer_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  GLuint resolveFramebuffer_ = 0, resolveColor_ = 0, resolveDepth_ = 0;
};

}  // namespace engine
