/*
 * Turns each analytics call into one JSON object and appends it to a file in the data folder. The
 * public methods only choose the record's type, name and parameters; record() does the tracing and
 * the writing for all of them. No file handle is kept between calls.
 */
#include "StandardAssets/JsonLinesAnalyticsKit.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "StandardAssets/PlatformServices.h"

namespace StandardAssets {
namespace {

engine::TraceFields toJson(const AnalyticsParameters& params) {
  engine::TraceFields out = engine::TraceFields::object();
  // A named pair, not a structured binding: clang 14 cannot capture those.
  for (const auto& param : params) {
    const auto& key = param.first;
    // The generic lambda stores the type the variant holds, so a boolean stays a JSON boolean and
    // does not become text.
    std::visit([&out, &key](const auto& v) { out[key] = v; }, param.second);
  }
  return out;
}

}  // namespace

void JsonLinesAnalyticsKit::initialize(const AnalyticsParameters& options) { record("initialize", "initialize", options); }

void JsonLinesAnalyticsKit::progressionEvent(ProgressionStatus status, const std::string& name) {
  record("progression", name, {{"status", std::string(progressionStatusName(status))}});
}

void JsonLinesAnalyticsKit::designEvent(const std::string& name, const AnalyticsParameters& fields) {
  record("design", name, fields);
}

void JsonLinesAnalyticsKit::appEvent(const std::string& name, const AnalyticsParameters& parameters) {
  record("app", name, parameters);
}

void JsonLinesAnalyticsKit::record(const char* type, const std::string& name, const AnalyticsParameters& params) {
  engine::TraceFields fields = toJson(params);
  // The trace object takes a copy of `fields`, so the move into `line` has to stay after it.
  engine::trace("analytics", [&] { return engine::TraceFields{{"kit", kit_}, {"name", name}, {"params", fields}}; });

  engine::TraceFields line = {{"kit", kit_}, {"type", type}, {"name", name}, {"params", std::move(fields)}};
  std::filesystem::path file = std::filesystem::path(persistentDataPath()) / kAnalyticsFileName;
  // Append mode keeps the earlier records, and binary mode keeps the line end a single byte on
  // every platform.
  std::ofstream out(file, std::ios::app | std::ios::binary);
  // Indent -1 puts the whole object on one line, as one record per line requires. The replace
  // handler substitutes invalid UTF-8 in names or values, where the default handler would throw.
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (!out) engine::log::warning("SA: cannot append to " + file.string());
}

}  // namespace StandardAssets
