#pragma once
// SDL events into the engine's input for the frame. The mouse is the first touch (left button:
// press, drag, release); on a touch screen the first finger down is, until it lifts (SDL's mouse
// events made from touches are ignored, so a tap counts once). Keys, typed text, and the arrow keys
// and WASD as a stand-in for the joystick (a developer convenience).
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Input.h"

union SDL_Event;

namespace engine::platform {

class SdlInput {
 public:
  // What the window must know about an event besides the input.
  struct WindowChange {
    bool quit = false;
    bool resized = false;
    bool exposed = false;  // the window's content was lost and must be shown again
  };

  // `pixelsPerPoint` turns mouse coordinates (points) into pixels; `pixels` is the drawable size
  // that normalised touch coordinates span.
  WindowChange handle(const SDL_Event& event, Input& input, float pixelsPerPoint, glm::vec2 pixels);
  // After the frame's events: the keyboard's stand-in stick.
  void finishFrame(Input& input);

 private:
  void releaseAll(Input& input);

  bool fingerDown_ = false;
  std::int64_t finger_ = 0;
  bool mouseDown_ = false;
  bool stickFromKeys_ = false;
};

}  // namespace engine::platform
