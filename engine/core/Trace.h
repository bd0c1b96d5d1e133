#pragma once
// The game's event trace: one JSON object a line, each with the frame number and game time.
// Scenario tests read it; the same seed and input give the same bytes.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct Time;
using TraceFields = nlohmann::ordered_json;

class Trace {
 public:
  explicit Trace(const Time& time) : time_(time) {}
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // Writes lines to this file (replacing it). Returns false, with an error logged, when it cannot.
  bool openFile(const std::string& path);
  // Keeps lines in memory for tests.
  void setCapture(bool on) { capture_ = on; }
  const std::vector<std::string>& lines() const { return lines_; }
  std::vector<nlohmann::json> events(std::string_view name) const;  // captured events of a kind
  void clearCaptured() { lines_.clear(); }
  bool enabled() const { return file_ || capture_; }
  // Adds "wall", this clock's milliseconds, to every line (start-up measurements; the bytes then
  // differ from run to run). An empty function takes it off.
  void setWallClock(std::function<double()> milliseconds) { wallClock_ = std::move(milliseconds); }

  void emit(std::string_view event, const TraceFields& fields = TraceFields::object());

 private:
  const Time& time_;
  std::FILE* file_ = nullptr;
  bool capture_ = false;
  std::function<double()> wallClock_;
  std::vector<std::string> lines_;
};

// Emits on the current engine's trace (no-op without an engine or a trace).
void trace(std::string_view event);
void trace(std::string_view event, const TraceFields& fields);
// True when the current engine's trace is written or captured.
bool tracing();
// Builds the fields only when tracing, so events cost nothing in a plain run:
//   engine::trace("car_parked", [&] { return engine::TraceFields{{"car", name}}; });
template <class MakeFields>
  requires std::is_invocable_r_v<TraceFields, MakeFields&>
void trace(std::string_view event, MakeFields&& makeFields) {
  if (tracing()) trace(event, makeFields());
}

}  // namespace engine
