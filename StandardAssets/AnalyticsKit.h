#pragma once
// What the shell needs from an analytics kit: initialisation, progression events, design events
// and app events with parameters. The shell talks to two kits through this interface.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace StandardAssets {

using AnalyticsValue = std::variant<bool, std::int32_t, std::string>;
// Keys and values in the order they were added.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

std::string analyticsValueText(const AnalyticsValue& value);

// Progression statuses, numbered as the kits number them.
enum class ProgressionStatus : std::int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
const char* progressionStatusName(ProgressionStatus status);

class AnalyticsKit {
 public:
  virtual ~AnalyticsKit() = default;
  virtual void initialize(const AnalyticsParameters& options) = 0;
  virtual void progressionEvent(ProgressionStatus status, const std::string& name) = 0;
  virtual void designEvent(const std::string& name, const AnalyticsParameters& fields) = 0;
  virtual void appEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
};

// The two kits the events go to. Each is the embedded default (JSON lines in the data folder)
// unless another kit was installed.
AnalyticsKit& facebookKit();
AnalyticsKit& gameAnalyticsKit();
// Installs kits (not owned; they must outlive their use). Null puts the embedded default back.
void setAnalyticsKits(AnalyticsKit* facebook, AnalyticsKit* gameAnalytics);

}  // namespace StandardAssets
