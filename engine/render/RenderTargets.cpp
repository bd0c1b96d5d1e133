/*
 * Builds the framebuffers a frame passes through and moves the finished image between them.
 * create() picks one of several layouts, recorded only in which names are nonzero: a zero
 * resolveFramebuffer_ means the window itself holds the finished frame. Each frame then runs
 * bindForDrawing(), the draws, resolve() and present(), and the last two return early when the
 * layout gives them nothing to do. All of it needs the GL context current, the destructor
 * included.
 */
#include "engine/render/RenderTargets.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Judges whichever framebuffer is bound to GL_FRAMEBUFFER, so call it after attaching and before
// binding another; `what` only labels the log line.
bool complete(const char* what) {
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) return true;
  log::error(std::string(what) + " framebuffer incomplete (status " + std::to_string(status) + ")");
  return false;
}
// The caller owns the returned name, which release() deletes once it is stored in a member.
GLuint renderbuffer(GLenum format, int samples, int w, int h) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
  else glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
  return rb;
}

GLint windowAttachment(GLenum attachment, GLenum property) {
  GLint value = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, property, &value);
  return value;
}

// Whether the window's framebuffer can take the finished frame (single-sampled, 8-bit colour)
// and, with `depth`, be drawn in directly.
bool windowSuits(bool depth) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Desktop GL and OpenGL ES name the window's back colour buffer differently in attachment
  // queries.
  GLenum color = epoxy_is_desktop_gl() ? GL_BACK_LEFT : GL_BACK;
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  bool suits = samples == 0 && windowAttachment(color, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) == GL_FRAMEBUFFER_DEFAULT &&
               windowAttachment(color, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
               windowAttachment(color, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
               windowAttachment(color, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8;
  // Depth matters only when meshes are drawn straight into the window; a multisampled frame brings
  // its own depth buffer and sends over colour alone.
  if (suits && depth)
    suits = windowAttachment(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) == GL_FRAMEBUFFER_DEFAULT &&
            windowAttachment(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) >= 24;
  // A window without a back buffer (single-buffered) answers with errors: they mean no.
  bool errors = false;
  while (glGetError() != GL_NO_ERROR) errors = true;
  return suits && !errors;
}
}  // namespace

RenderTargets::~RenderTargets() { release(); }

void RenderTargets::release() {
  GLuint fbs[] = {msaaFramebuffer_, resolveFramebuffer_};
  for (GLuint f : fbs)
    if (f) glDeleteFramebuffers(1, &f);
  GLuint rbs[] = {msaaColor_, msaaDepth_, resolveColor_, resolveDepth_};
  for (GLuint r : rbs)
    if (r) glDeleteRenderbuffers(1, &r);
  // Zeroed names make a second release() harmless and let create() start from the window layout.
  msaaFramebuffer_ = msaaColor_ = msaaDepth_ = resolveFramebuffer_ = resolveColor_ = resolveDepth_ = 0;
}

bool RenderTargets::create(int width, int height, int samples, bool toWindow) {
  release();
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  toWindow_ = toWindow;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // With a driver limit of 4, a request for 8 gives 4 and a request for 1 gives 0.
  samples_ = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;
  if (samples_ < 2) samples_ = 0;

  bool ok = true;
  // When this is skipped, resolveFramebuffer_ stays 0, so resolve() writes straight to the window
  // and present() has nothing to copy.
  if (!toWindow || !windowSuits(/*depth=*/samples_ == 0)) {
    glGenFramebuffers(1, &resolveFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    resolveColor_ = renderbuffer(GL_RGBA8, 0, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    // With MSAA the depth test runs in the multisampled buffers, so this framebuffer needs colour
    // only.
    if (!samples_) {
      resolveDepth_ = renderbuffer(GL_DEPTH24_STENCIL8, 0, width_, height_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, resolveDepth_);
    }
    ok = complete("frame");
  }
  if (samples_) {
    glGenFramebuffers(1, &msaaFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
    msaaColor_ = renderbuffer(GL_RGBA8, samples_, width_, height_);
    msaaDepth_ = renderbuffer(GL_DEPTH24_STENCIL8, samples_, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    if (!complete("multisampled")) {
      // Drawing without MSAA beats drawing nothing.
      release();
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      // Recurses once at most, since 0 samples skips this branch; the window is then tested again,
      // this time for depth too.
      return create(width, height, 0, toWindow);
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

void RenderTargets::bindForDrawing() {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer());
  glViewport(0, 0, width_, height_);
}

void RenderTargets::resolve() {
  if (!samples_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
  // Source and destination rectangles match because a multisampled blit may not scale.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void RenderTargets::present() {
  if (!toWindow_ || resolveFramebuffer_ == 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
