/*
 * Opens a hidden SDL window, makes its OpenGL context current and binds an offscreen framebuffer
 * of the same size, which later drawing goes to. Setup runs wholly in the constructor and stops at
 * the first SDL failure, leaving the reason in error(), so callers check ok() before making GL
 * calls. After that the order is clear(), drawing, then readPixels().
 */
#pragma once
// A hidden SDL window with an OpenGL 3.3 core context, for drawing tests and the screenshot tool.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class GlContext {
 public:
  GlContext(int width, int height) : width_(width), height_(height) {
    // Without a display, Mesa's offscreen driver still gives a real context.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      // SDL's message is copied into a string because a later SDL call may overwrite SDL's own
      // buffer.
      error_ = SDL_GetError();
      return;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("ui", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
      error_ = SDL_GetError();
      return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error_ = SDL_GetError();
      return;
    }
    // Draw into our own framebuffer: a hidden window's back buffer may not be kept.
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(2, rbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, rbo_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbo_[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, rbo_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rbo_[1]);
    glViewport(0, 0, width, height);
  }
  ~GlContext() {
    // fbo_ is nonzero only once a context existed. GL objects go first because deleting them needs
    // the context, and the context goes before its window.
    if (fbo_) {
      glDeleteRenderbuffers(2, rbo_);
      glDeleteFramebuffers(1, &fbo_);
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void clear(float r, float g, float b) {
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // RGBA rows from the top.
  std::vector<std::uint8_t> readPixels() const {
    // Reads whichever framebuffer is bound, so drawing code that binds another must bind this one
    // again first.
    glFinish();
    std::vector<std::uint8_t> up(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
    std::vector<std::uint8_t> down(up.size());
    // Rows of width × 4 bytes already meet GL's default four-byte pack alignment, so there is no
    // padding to skip.
    size_t row = static_cast<size_t>(width_) * 4;
    // GL returns the bottom row first. With height 3, output row 0 comes from row 2, and row 2
    // from row 0.
    for (int y = 0; y < height_; ++y)
      std::copy_n(&up[static_cast<size_t>(height_ - 1 - y) * row], row, &down[static_cast<size_t>(y) * row]);
    return down;
  }

 private:
  int width_, height_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint fbo_ = 0;
  GLuint rbo_[2] = {0, 0};
  std::string error_;
};

}  // namespace testing_support
