#pragma once
// The game's SDL window with an OpenGL 3.3 core context (OpenGL ES 3.0 where core is not offered),
// HiDPI aware: sizes are asked in window points, drawn in pixels.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine::platform {

struct WindowSettings {
  std::string title = "Window";
  int width = 720;    // points; shrunk, keeping the shape, when the display is smaller
  int height = 1280;
  bool resizable = true;
  bool hidden = false;
  bool fitToDisplay = true;  // off for screenshots of an exact size
};

class Window {
 public:
  // Null, with the reason logged, when there is no display or no suitable GL context.
  static std::unique_ptr<Window> open(const WindowSettings& settings);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* handle() const { return window_; }
  int pixelWidth() const;
  int pixelHeight() const;
  int pointWidth() const;
  int pointHeight() const;
  float dpiScale() const;  // pixels per point
  bool isGles() const { return gles_; }
  const std::string& glDescription() const { return description_; }

  // 0: no vertical sync. False when the driver will not (Xvfb, some drivers).
  bool setSwapInterval(int interval);
  void swap();
  // Fills the window with black and shows it: a first frame before the renderer and the scene are
  // ready (a scene fading in from black starts from the same picture).
  void showBlack();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  std::string description_;
};

}  // namespace engine::platform
