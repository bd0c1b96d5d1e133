/*
 * Opens the SDL window and its GL context, trying desktop core first and ES second, and wraps the
 * size queries and buffer swaps that follow. open() hands out a Window only once a context exists
 * and is current. The Window owns the context, the SDL window and one hold on the video subsystem,
 * and its destructor gives them back in that order.
 */
#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::platform {
namespace {

// SDL reads these attributes when the window and context are created, so they must be set before
// both. The reset clears what an earlier attempt asked for, such as the forward-compatible flag,
// which is wanted for core only.
void requestContext(bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  if (!gles) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// Shrinks the size, keeping its shape, to fit the display's usable area.
void fitToDisplay(int& w, int& h) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  // The tighter side decides, and 1.0 keeps small windows from growing. 720 x 1280 on a usable
  // area of 1920 x 1040 gives 0.8125, so 585 x 1040.
  double scale = std::min({1.0, static_cast<double>(usable.w) / w, static_cast<double>(usable.h) / h});
  if (scale >= 1.0) return;
  w = std::max(1, static_cast<int>(w * scale));
  h = std::max(1, static_cast<int>(h * scale));
  log::info("window: " + std::to_string(w) + " x " + std::to_string(h) + " points to fit the display");
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowSettings& settings) {
  // Has to come before the video subsystem starts, which is when SDL reads it.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::error(std::string("window: no display: ") + SDL_GetError() + " (run with --headless, or under xvfb-run)");
    return nullptr;
  }
  // Created only after the subsystem started, because the destructor always quits it; from here on
  // every early return cleans up by itself.
  std::unique_ptr<Window> w(new Window());
  int width = std::max(settings.width, 1), height = std::max(settings.height, 1);
  if (settings.fitToDisplay) fitToDisplay(width, height);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (settings.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                 (settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  for (bool gles : {false, true}) {
    requestContext(gles);
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) continue;
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) {
      w->gles_ = gles;
      break;
    }
    // The window was made for this attempt's attributes, so the next attempt needs a new one.
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
  if (!w->context_) {
    log::error(std::string("window: no OpenGL 3.3 core or ES 3.0 context: ") + SDL_GetError());
    return nullptr;  // the window's destructor releases the video subsystem
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  auto text = [](GLenum name) {
    // glGetString may return null, which std::string must not be built from.
    auto s = reinterpret_cast<const char*>(glGetString(name));
    return std::string(s ? s : "?");
  };
  w->description_ = text(GL_VERSION) + ", " + text(GL_RENDERER);
  log::info("window: " + std::to_string(w->pixelWidth()) + " x " + std::to_string(w->pixelHeight()) + " pixels, " +
            w->description_);
  return w;
}

Window::~Window() {
  // The context goes before the window it was made for, and the video subsystem last.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::pixelWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::pixelHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

int Window::pointWidth() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int Window::pointHeight() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

float Window::dpiScale() const {
  int points = pointWidth();
  // 1440 pixels over 720 points gives 2. A window without width counts as 1 to avoid dividing by
  // zero.
  return points > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(points) : 1.0f;
}

bool Window::setSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void Window::showBlack() {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The clear lands in the back buffer, so it shows only after the swap.
  swap();
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine::platform
