/*
 * Hands each message to the registered captures and then prints it to stderr, unless a capture is
 * silent or the level is below the print threshold. Captures put themselves on a shared list when
 * constructed and leave it when destroyed, so their lifetime bounds what they record. The level
 * functions all go through write, which holds a lock while it walks the list and prints.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {
std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> list;
  return list;
}
LogLevel g_printLevel = LogLevel::Info;

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void log::write(LogLevel level, std::string_view message, const SceneObject* context) {
  // Devices opened on worker threads log too.
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  bool silenced = false;
  for (LogCapture* c : captures()) {
    c->entries_.push_back({level, std::string(message), context ? context->name() : std::string()});
    // One silent capture, inner or outer, is enough to suppress printing; the loop still goes on
    // so that the remaining captures get the entry.
    silenced = silenced || c->silent();
  }
  if (silenced || level < g_printLevel) return;
  if (context) {
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s (%s)\n", levelName(level), static_cast<int>(message.size()),
                 message.data(), context->name().c_str());
  } else {
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
  }
}

void log::info(std::string_view message, const SceneObject* context) { write(LogLevel::Info, message, context); }
void log::warning(std::string_view message, const SceneObject* context) {
  write(LogLevel::Warning, message, context);
}
void log::error(std::string_view message, const SceneObject* context) { write(LogLevel::Error, message, context); }
void log::setPrintLevel(LogLevel level) { g_printLevel = level; }

LogCapture::LogCapture() { captures().push_back(this); }
LogCapture::~LogCapture() { std::erase(captures(), this); }

bool LogCapture::contains(LogLevel level, std::string_view text) const {
  for (const LogEntry& e : entries_)
    if (e.level == level && e.message.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::count(LogLevel level) const {
  int n = 0;
  for (const LogEntry& e : entries_) n += e.level == level;
  return n;
}

}  // namespace engine
