/*
 * Turns events into JSON lines stamped with the frame and game time, and sends each one to an open
 * file, to memory, or to both. The free functions forward to the current engine's trace and do
 * nothing when there is no engine.
 */
#include "engine/core/Trace.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Trace::~Trace() {
  if (file_) std::fclose(file_);
}

bool Trace::openFile(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) log::error("trace: cannot write " + path);
  return file_ != nullptr;
}

void Trace::emit(std::string_view event, const TraceFields& fields) {
  if (!enabled()) return;
  TraceFields line = TraceFields::object();
  line["frame"] = time_.frameCount;
  // Millisecond precision keeps lines short and stable.
  line["t"] = std::round(time_.time * 1000.0) / 1000.0;
  if (wallClock_) line["wall"] = std::round(wallClock_() * 10.0) / 10.0;
  line["event"] = event;
  // Caller fields go in last, so one named "t" or "event" replaces the stamped value.
  for (const auto& [k, v] : fields.items()) line[k] = v;
  // Invalid UTF-8 becomes a replacement character; the default handler would throw here.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (file_) {
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
    // Flushed per line, so lines already emitted survive a crash of the process.
    std::fflush(file_);
  }
  if (capture_) lines_.push_back(std::move(text));
}

std::vector<nlohmann::json> Trace::events(std::string_view name) const {
  std::vector<nlohmann::json> out;
  for (const std::string& l : lines_) {
    auto j = nlohmann::json::parse(l);
    if (j["event"] == name) out.push_back(std::move(j));
  }
  return out;
}

bool tracing() {
  Engine* e = Engine::current();
  return e && e->trace().enabled();
}

void trace(std::string_view event) {
  if (tracing()) Engine::current()->trace().emit(event);
}

void trace(std::string_view event, const TraceFields& fields) {
  if (Engine* e = Engine::current()) e->trace().emit(event, fields);
}

}  // namespace engine
