#pragma once
// A small engine for tests that speaks in frames and seconds.
#include <cmath>

#include "engine/core/Engine.h"

namespace testing_support {

class TestWorld {
 public:
  explicit TestWorld(int fps = 60) : fps_(fps) { engine.trace().setCapture(true); }

  engine::Engine engine;

  float frameStep() const { return 1.0f / static_cast<float>(fps_); }
  void runFrame() {
    engine.input().beginFrame();
    engine.frame(frameStep());
  }
  void runFrames(int n) {
    for (int i = 0; i < n; ++i) runFrame();
  }
  // Whole frames covering at least s seconds of real time.
  void runSeconds(double s) { runFrames(static_cast<int>(std::ceil(s * fps_ - 1e-6))); }

 private:
  int fps_;
};

}  // namespace testing_support
