#pragma once
// The embedded analytics kit: appends every call as one JSON line to "analytics.jsonl" in the data
// folder and emits the trace event "analytics" {"kit", "name", "params"}.
#include "StandardAssets/AnalyticsKit.h"

namespace StandardAssets {

inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

class JsonLinesAnalyticsKit final : public AnalyticsKit {
 public:
  explicit JsonLinesAnalyticsKit(std::string kitName) : kit_(std::move(kitName)) {}

  void initialize(const AnalyticsParameters& options) override;
  void progressionEvent(ProgressionStatus status, const std::string& name) override;
  void designEvent(const std::string& name, const AnalyticsParameters& fields) override;
  void appEvent(const std::string& name, const AnalyticsParameters& parameters) override;

 private:
  void record(const char* type, const std::string& name, const AnalyticsParameters& params);
  std::string kit_;
};

}  // namespace StandardAssets
