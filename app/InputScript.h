#pragma once
// Scripted input for headless runs: JSON lines keyed by frame number.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Input.h"

namespace app {

struct InputEvent {
  long frame = 0;
  enum class Kind { Stick, Release, Tap, Key } kind = Kind::Stick;
  glm::vec2 value{0};  // stick direction or tap position (pixels, origin top left)
  engine::Key key = engine::Key::Escape;
};

class InputScript {
 public:
  // Reads a script; on a bad line returns false with the line number and reason in `error`.
  bool load(const std::string& path, std::string& error);
  // The runners' form: an empty path is no script; a bad one is reported on stderr (false).
  bool loadForRun(const std::string& path);
  bool parse(const std::string& text, std::string& error);

  // Applies the events of this frame (call after Input::beginFrame, before the frame runs).
  void apply(long frame, engine::Input& input);

 private:
  std::vector<InputEvent> events_;  // sorted by frame, stable
  size_t next_ = 0;
  std::optional<engine::Key> heldKey_;
  bool tapHeld_ = false;
};

}  // namespace app
