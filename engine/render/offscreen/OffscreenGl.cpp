/*
 * Brings up SDL video, a hidden window and a GL 3.3 core context in that order, each failure
 * undoing the steps before it and reporting SDL's error text. The finished object owns all three,
 * and the destructor takes them down in reverse. The context is made current on the thread that
 * calls create().
 */
#include "engine/render/offscreen/OffscreenGl.h"

#include <cstdlib>

#include <SDL.h>

namespace engine {

std::unique_ptr<OffscreenGl> OffscreenGl::create(int width, int height, std::string& whyNot, bool allowNoDisplay) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // An empty variable counts as unset for the two displays, but SDL_VIDEODRIVER counts as soon as
  // it exists, so a driver chosen by the caller is kept.
  bool noDisplay = (!display || !*display) && (!wayland || !*wayland) && !std::getenv("SDL_VIDEODRIVER");
  if (noDisplay) {
    if (!allowNoDisplay) {
      whyNot = "no display (run under xvfb-run)";
      return nullptr;
    }
    // The hint is read when video starts, so it must come before SDL_InitSubSystem.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    whyNot = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // Attributes apply to windows and contexts made afterwards, so they precede SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("pileup offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                        height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    whyNot = std::string("SDL window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    whyNot = std::string("GL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(0);  // may fail under Xvfb; the frame is read offscreen anyway
  auto gl = std::unique_ptr<OffscreenGl>(new OffscreenGl());
  gl->window_ = window;
  gl->context_ = context;
  return gl;
}

OffscreenGl::~OffscreenGl() {
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenGl::swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

}  // namespace engine
