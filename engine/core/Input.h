#pragma once
// What the player did this frame, filled by the platform (window or headless script) before the
// frame's first callbacks run.
#include <bitset>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

enum class Key {
  Escape, F12, Left, Right, Up, Down, W, A, S, D, Space, Return, Backspace, Delete, Home, End, Tab,
  Count
};

struct Pointer {
  bool down = false;       // pressed during this frame
  bool up = false;         // released during this frame
  bool held = false;       // touching now
  glm::vec2 position{0};   // pixels, origin top left
  glm::vec2 pressPosition{0};
};

class Input {
 public:
  Pointer pointer;             // the first touch (the mouse on desktop)
  // A direction set by an input script or the keyboard; when present it stands in for the joystick.
  std::optional<glm::vec2> stickOverride;
  std::string textEntered;     // characters typed this frame (UTF-8)

  bool keyDown(Key k) const { return down_[static_cast<size_t>(k)]; }
  bool keyHeld(Key k) const { return held_[static_cast<size_t>(k)]; }

  // Platform side.
  void beginFrame() {
    pointer.down = pointer.up = false;
    down_.reset();
    textEntered.clear();
  }
  void pressPointer(glm::vec2 at) {
    pointer.down = pointer.held = true;
    pointer.position = pointer.pressPosition = at;
  }
  void movePointer(glm::vec2 at) { pointer.position = at; }
  void releasePointer() {
    if (!pointer.held) return;
    pointer.up = true;
    pointer.held = false;
  }
  void pressKey(Key k) {
    down_.set(static_cast<size_t>(k));
    held_.set(static_cast<size_t>(k));
  }
  void releaseKey(Key k) { held_.reset(static_cast<size_t>(k)); }

 private:
  std::bitset<static_cast<size_t>(Key::Count)> down_, held_;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

// Screen size in pixels and the safe area (origin bottom left, as canvases measure it).
struct Screen {
  int width = 720;
  int height = 1280;
  Rect safeArea{0, 0, 720, 1280};
  float dpiScale = 1.0f;
};

}  // namespace engine
