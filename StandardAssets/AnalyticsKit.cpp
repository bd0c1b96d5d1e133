/*
 * Chooses the kit that receives events and turns values and statuses into text. An installed
 * pointer wins over the embedded kit, and the choice is made anew at each accessor call, so a kit
 * installed later affects the next call but not a reference fetched earlier.
 */
#include "StandardAssets/AnalyticsKit.h"

#include "StandardAssets/JsonLinesAnalyticsKit.h"

namespace StandardAssets {
namespace {
AnalyticsKit* g_facebook = nullptr;
AnalyticsKit* g_gameAnalytics = nullptr;
}  // namespace

std::string analyticsValueText(const AnalyticsValue& value) {
  if (const auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
  if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  return std::get<std::string>(value);
}

const char* progressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Undefined: return "Undefined";
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  // Reached when a number outside the four enumerators was cast to the type.
  return "Undefined";
}

AnalyticsKit& facebookKit() {
  // Built on the first call, even if another kit is installed by then.
  static JsonLinesAnalyticsKit embedded("facebook");
  return g_facebook ? *g_facebook : embedded;
}

AnalyticsKit& gameAnalyticsKit() {
  static JsonLinesAnalyticsKit embedded("gameanalytics");
  return g_gameAnalytics ? *g_gameAnalytics : embedded;
}

void setAnalyticsKits(AnalyticsKit* facebook, AnalyticsKit* gameAnalytics) {
  g_facebook = facebook;
  g_gameAnalytics = gameAnalytics;
}

}  // namespace StandardAssets
