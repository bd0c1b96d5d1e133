#pragma once
// A hidden SDL window with a current OpenGL 3.3 core context, for tests, benchmarks and tools that
// draw without the game's window (under Xvfb, or SDL's offscreen driver where there is no display).
#include <memory>
#include <string>

namespace engine {

class OffscreenGl {
 public:
  // Null, with the reason in `whyNot`, when no context can be made. With `allowNoDisplay` and no
  // DISPLAY set, SDL's offscreen (EGL) driver is tried.
  static std::unique_ptr<OffscreenGl> create(int width, int height, std::string& whyNot, bool allowNoDisplay = true);
  ~OffscreenGl();
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  void swap();

 private:
  OffscreenGl() = default;
  void* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace engine
