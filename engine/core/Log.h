#pragma once
// Process-wide log with three levels. Tests capture it with LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
  std::string context;  // name of the attached scene object, empty when none
};

namespace log {
void info(std::string_view message, const SceneObject* context = nullptr);
void warning(std::string_view message, const SceneObject* context = nullptr);
void error(std::string_view message, const SceneObject* context = nullptr);
void write(LogLevel level, std::string_view message, const SceneObject* context = nullptr);
// Lines below this level are not printed (they still reach captures).
void setPrintLevel(LogLevel level);
}  // namespace log

// Records every log entry while alive; nests (the innermost capture and all outer ones see entries).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  // True when some entry of the level contains the text.
  bool contains(LogLevel level, std::string_view text) const;
  int count(LogLevel level) const;
  void clear() { entries_.clear(); }
  // Keeps captured entries off stderr (default: still printed).
  void setSilent(bool silent) { silent_ = silent; }
  bool silent() const { return silent_; }

 private:
  friend void log::write(LogLevel, std::string_view, const SceneObject*);
  std::vector<LogEntry> entries_;
  bool silent_ = true;
};

}  // namespace engine
