/*
 * Turns the preferences into a small JSON file and back. Reading starts from the defaults and
 * overwrites only the fields that pass their own check, so one bad field does not cost the others.
 * Problems are gathered in one error string while the usable values are still returned.
 */
#include "StandardAssets/PreferencesFile.h"

#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/SaveFormatFile.h"

namespace StandardAssets {
namespace {

// Two switches and a look fit in a few dozen bytes; anything far larger is not ours.
constexpr std::size_t kMaxBytes = 4096;

// An absent key is no error: `out` keeps its default. Messages are appended, so two bad fields are
// both reported, separated by "; ".
void readSwitch(const nlohmann::json& doc, const char* key, bool& out, std::string& error) {
  if (!doc.contains(key)) return;
  if (doc[key].is_boolean()) {
    out = doc[key].get<bool>();
    return;
  }
  if (!error.empty()) error += "; ";
  error += std::string("\"") + key + "\" is not true or false";
}

void readLook(const nlohmann::json& doc, int& out, std::string& error) {
  if (!doc.contains("look")) return;
  const nlohmann::json& v = doc["look"];
  // The integer test comes first, so 1.0 is refused, as are -1 and 1001, while 0 and 1000 pass.
  if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 1000) {
    out = static_cast<int>(v.get<std::int64_t>());
    return;
  }
  if (!error.empty()) error += "; ";
  error += "\"look\" is not a whole number from 0 to 1000";
}

}  // namespace

PreferencesRead readPreferencesFile(const std::filesystem::path& file) {
  PreferencesRead result;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return result;
  result.found = true;
  std::vector<std::uint8_t> bytes;
  if (!engine::readSmallFile(file, kMaxBytes, bytes, result.error)) return result;
  // With exceptions switched off, malformed text comes back as a discarded value, which the next
  // check catches.
  nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    result.error = "not a JSON object";
    return result;
  }
  readSwitch(doc, "sound", result.preferences.soundOn, result.error);
  readSwitch(doc, "vibration", result.preferences.vibrationOn, result.error);
  readLook(doc, result.preferences.look, result.error);
  return result;
}

bool writePreferencesFile(const std::filesystem::path& file, const Preferences& preferences, std::string& error) {
  nlohmann::ordered_json doc = {{"sound", preferences.soundOn}, {"vibration", preferences.vibrationOn}};
  // An unchosen look (-1) is left out, because readLook would report it as an error.
  if (preferences.look >= 0) doc["look"] = preferences.look;
  const std::string text = doc.dump(2) + "\n";
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  return engine::replaceFileAtomically(file, bytes, error);
}

}  // namespace StandardAssets
