/*
 * Turns a script of JSON lines into input events and plays them into the engine's Input as the
 * frames go by. Loading hands the whole text to parse, which checks each line and leaves the
 * events sorted by frame. apply then walks them with a cursor that only moves forward, so it has
 * to be called with rising frame numbers. It also remembers the tap or key it pressed, to let go
 * of it on its next call.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <fstream>
#include <sstream>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"

namespace app {
namespace {

std::optional<engine::Key> keyByName(const std::string& name) {
  static const std::pair<const char*, engine::Key> table[] = {
      {"escape", engine::Key::Escape}, {"f12", engine::Key::F12},     {"left", engine::Key::Left},
      {"right", engine::Key::Right},   {"up", engine::Key::Up},       {"down", engine::Key::Down},
      {"w", engine::Key::W},           {"a", engine::Key::A},         {"s", engine::Key::S},
      {"d", engine::Key::D},           {"space", engine::Key::Space}, {"return", engine::Key::Return},
      {"backspace", engine::Key::Backspace}, {"tab", engine::Key::Tab}};
  // The match is exact and the table is lower case: "space" is found, "Space" is not and makes
  // parse refuse the line.
  for (auto& [n, k] : table)
    if (name == n) return k;
  return std::nullopt;
}

// A number that fits a float: 1e300 would become infinity, and a stick of infinities a NaN.
bool readFloat(const nlohmann::json& v, float& out) {
  // Written as a negated <= so that a NaN, for which every comparison is false, is refused too.
  if (!v.is_number() || !(std::abs(v.get<double>()) <= std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(v.get<double>());
  return true;
}

// Takes exactly two numbers. When the second one fails, out.x is already overwritten, so out is
// only meaningful on true.
bool readPair(const nlohmann::json& v, glm::vec2& out) {
  return v.is_array() && v.size() == 2 && readFloat(v[0], out.x) && readFloat(v[1], out.y);
}

}  // namespace

bool InputScript::loadForRun(const std::string& path) {
  std::string error;
  // With an empty path load is never called, so there are no events and apply has nothing to play.
  if (path.empty() || load(path, error)) return true;
  std::fprintf(stderr, "pileup: %s\n", error.c_str());
  return false;
}

bool InputScript::load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open the input script";
    return false;
  }
  std::stringstream s;
  s << in.rdbuf();
  if (!parse(s.str(), error)) {
    // parse's error starts with the line number, so joining with a bare colon gives the usual
    // "path:3: reason" form.
    error = path + ":" + error;
    return false;
  }
  return true;
}

bool InputScript::parse(const std::string& text, std::string& error) {
  events_.clear();
  next_ = 0;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // Blank lines are skipped after being counted, so a reported number matches the line in the
    // file.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    auto fail = [&](const std::string& why) {
      error = std::to_string(number) + ": " + why;
      return false;
    };
    // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    // The order matters: get<long> would throw on a string, so the type is tested first. 2.0 is
    // refused as well, being a floating-point number in JSON.
    if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long>() < 1)
      return fail("needs \"frame\": a whole number from 1");
    InputEvent e;
    e.frame = j["frame"].get<long>();
    // A line yields one event. With several of these keys present, the first tested here wins:
    // "stick" before "release", "tap" and "key".
    if (j.contains("stick")) {
      e.kind = InputEvent::Kind::Stick;
      if (!readPair(j["stick"], e.value)) return fail("\"stick\" takes [x, y]");
      // Only directions longer than 1 are shortened: [3, 4] has length 5 and becomes [0.6, 0.8],
      // while [0.3, 0] stays a partial push. A zero stick never reaches normalize, which would
      // divide by its length.
      if (glm::length(e.value) > 1.0f) e.value = glm::normalize(e.value);
    } else if (j.contains("release")) {
      e.kind = InputEvent::Kind::Release;
    } else if (j.contains("tap")) {
      e.kind = InputEvent::Kind::Tap;
      if (!readPair(j["tap"], e.value)) return fail("\"tap\" takes [x, y] in pixels");
    } else if (j.contains("key")) {
      e.kind = InputEvent::Kind::Key;
      auto k = j["key"].is_string() ? keyByName(j["key"].get<std::string>()) : std::nullopt;
      if (!k) return fail("unknown key " + engine::describeJson(j["key"]));
      e.key = *k;
    } else {
      return fail("needs one of \"stick\", \"release\", \"tap\", \"key\"");
    }
    events_.push_back(e);
  }
  // Lines may be in any frame order. Those with the same frame keep their file order, because the
  // sort is stable.
  std::stable_sort(events_.begin(), events_.end(), [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  return true;
}

void InputScript::apply(long frame, engine::Input& input) {
  // A tap or key lasts one frame: let go of last frame's first.
  if (tapHeld_) {
    input.releasePointer();
    tapHeld_ = false;
  }
  if (heldKey_) {
    input.releaseKey(*heldKey_);
    heldKey_.reset();
  }
  // The <= also plays events whose frame was passed over, late rather than never; an exact match
  // would leave the cursor stuck on them.
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const InputEvent& e = events_[next_++];
    switch (e.kind) {
      case InputEvent::Kind::Stick:
        // The finger is on the screen while it steers; the press itself is not a tap on anything.
        input.stickOverride = e.value;
        input.pointer.held = true;
        break;
      case InputEvent::Kind::Release:
        input.stickOverride.reset();
        input.releasePointer();
        break;
      case InputEvent::Kind::Tap:
        input.pressPointer(e.value);
        tapHeld_ = true;
        break;
      case InputEvent::Kind::Key:
        input.pressKey(e.key);
        heldKey_ = e.key;
        break;
    }
  }
}

}  // namespace app
