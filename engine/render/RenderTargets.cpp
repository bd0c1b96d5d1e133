#include "engine/render/RenderTargets.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
bool complete(const char* what) {
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) return true;
  log::error(std::string(what) + " framebuffer incomplete (status " + std::to_string(status) + ")");
  return false;
}
GLuint renderbuffer(GLenum format, int samples, int w, int h) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
  else glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
  return rb;
}

bool hasStencil(GLenum depthFormat) {
  return depthFormat == GL_DEPTH24_STENCIL8 || depthFormat == GL_DEPTH32F_STENCIL8;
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
  GLenum color = epoxy_is_desktop_gl() ? GL_BACK_LEFT : GL_BACK;
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  bool suits = samples == 0 && windowAttachment(color, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) == GL_FRAMEBUFFER_DEFAULT &&
               windowAttachment(color, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
               windowAttachment(color, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
               windowAttachment(color, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8;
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
  msaaFramebuffer_ = msaaColor_ = msaaDepth_ = resolveFramebuffer_ = resolveColor_ = resolveDepth_ = 0;
}

bool RenderTargets::create(int width, int height, int samples, bool toWindow, GLenum depthFormat) {
  release();
  depthFormat_ = depthFormat;
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  toWindow_ = toWindow;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;
  if (samples_ < 2) samples_ = 0;

  bool ok = true;
  if (!toWindow || !windowSuits(/*depth=*/samples_ == 0)) {
    glGenFramebuffers(1, &resolveFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    resolveColor_ = renderbuffer(GL_RGBA8, 0, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    if (!samples_) {
      resolveDepth_ = renderbuffer(depthFormat_, 0, width_, height_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, hasStencil(depthFormat_) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                GL_RENDERBUFFER, resolveDepth_);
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
      return create(width, height, 0, toWindow, depthFormat);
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
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void RenderTargets::present() {
  if (!toWindow_ || resolveFramebuffer_ == 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTargets::copyFrom(const RenderTargets& other) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, other.resolveFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer());
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_,
                    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (hasStencil(other.depthFormat_) ? GL_STENCIL_BUFFER_BIT : 0u),
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GLenum RenderTargets::drawnDepthFormat() const {
  const GLuint fb = drawFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, fb);
  auto attachment = [&](GLenum window, GLenum framebuffer, GLenum property) {
    GLint type = 0, value = 0;
    const GLenum which = fb == 0 ? window : framebuffer;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, which, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type != GL_NONE) glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, which, property, &value);
    return value;
  };
  const GLint depth = attachment(GL_DEPTH, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
  const GLint stencil = attachment(GL_STENCIL, GL_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
  const bool floating = attachment(GL_DEPTH, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE) == GL_FLOAT;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  while (glGetError() != GL_NO_ERROR) {
  }
  if (floating) return stencil ? GL_DEPTH32F_STENCIL8 : GL_DEPTH_COMPONENT32F;
  if (stencil) return depth == 24 ? GL_DEPTH24_STENCIL8 : 0;
  return depth == 16 ? GL_DEPTH_COMPONENT16 : depth == 24 ? GL_DEPTH_COMPONENT24 : depth == 32 ? GL_DEPTH_COMPONENT32 : 0;
}

}  // namespace engine
