/*
 * Prints or edits the save record from the command line. Both commands settle the data folder
 * first and read the file through the same reader. Printing writes the record as one line of JSON;
 * setting applies each key=value to a copy in memory and writes the file only once all of them
 * have passed. Complaints and notices go to the error stream, so the output stream carries nothing
 * but the record.
 */
#include "app/SaveTool.h"

#include <charconv>
#include <iostream>

#include <nlohmann/json.hpp>

#include "StandardAssets/PlatformServices.h"
#include "StandardAssets/SaveDataFile.h"
#include "engine/data/SaveFormatFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlatformServices.h"

namespace app {
namespace {

using StandardAssets::SaveData;
using StandardAssets::SaveFileRead;

const char* const kUsage =
    "usage: pileup save print [--data-dir DIR]\n"
    "       pileup save set level=N [coins=N levelStarts=N privacyPolicyAccepted=true|false] [--data-dir DIR]\n";

std::string recordJson(const SaveData& d) {
  // An ordered_json keeps the fields in the order written here; the plain json type would sort
  // them by name.
  nlohmann::ordered_json j = {{"privacyPolicyAccepted", d.privacyPolicyAccepted},
                              {"level", d.level},
                              {"coins", d.coins},
                              {"levelStarts", d.levelStarts}};
  return j.dump();
}

bool parseInt32(const std::string& text, std::int32_t& out) {
  // from_chars stops at the first character that does not fit, so the end is compared too: "12x"
  // parses as 12 but is refused. It takes a leading minus but no plus sign or spaces, and reports
  // a number beyond 32 bits through ec.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Applies one "key=value"; false with the reason in `error`.
bool applySetting(const std::string& word, SaveData& data, std::string& error) {
  size_t eq = word.find('=');
  if (eq == std::string::npos) {
    error = "expected key=value, got \"" + word + "\"";
    return false;
  }
  // Splits at the first '=': "level=3=4" gives the value "3=4", which parseInt32 then refuses, as
  // it does the empty value of "level=".
  std::string key = word.substr(0, eq), value = word.substr(eq + 1);
  if (key == "privacyPolicyAccepted") {
    if (value != "true" && value != "false") {
      error = "privacyPolicyAccepted takes true or false";
      return false;
    }
    data.privacyPolicyAccepted = value == "true";
    return true;
  }
  // Points into the caller's record, so a successful parse stores the number directly.
  std::int32_t* target = key == "level" ? &data.level
                         : key == "coins" ? &data.coins
                         : key == "levelStarts" ? &data.levelStarts
                                                : nullptr;
  if (!target) {
    error = "unknown field \"" + key + "\" (level, coins, levelStarts, privacyPolicyAccepted)";
    return false;
  }
  if (!parseInt32(value, *target)) {
    error = key + " takes a 32-bit whole number";
    return false;
  }
  // Tested after the value is stored, which is harmless because the caller drops its copy on
  // false. Only level has a lower bound; coins=-5 is accepted.
  if (key == "level" && data.level < 0) {
    error = "level cannot be negative";
    return false;
  }
  return true;
}

}  // namespace

int runSaveTool(const std::vector<std::string>& args, const std::string& dataDir) {
  return runSaveTool(args, dataDir, std::cout, std::cerr);
}

int runSaveTool(const std::vector<std::string>& argsIn, const std::string& dataDir, std::ostream& out,
                std::ostream& err) {
  std::vector<std::string> args = argsIn;
  // The leading "save" is optional, so both {"save", "print"} and {"print"} work.
  if (!args.empty() && args.front() == "save") args.erase(args.begin());
  if (args.empty() || (args[0] != "print" && args[0] != "set")) {
    err << kUsage;
    return 2;
  }
  // The game's own default: the user's data folder, as the game's log names it.
  std::string folder = dataDir;
  if (folder.empty()) {
    engine::platform::ServiceOptions defaults;
    folder = engine::DataFolder::platformFolder(defaults.organisation.c_str(), defaults.application.c_str());
    if (folder.empty()) {
      err << "pileup: the system gives no user data folder; name one with --data-dir DIR\n";
      return 1;
    }
  }
  std::error_code ec;
  // A folder that does not exist yet passes; only an existing path of another kind is refused. The
  // error_code forms report trouble without throwing.
  if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)) {
    err << "pileup: the data folder " << folder << " is not a folder\n";
    return 1;
  }
  // Must come before the next line, which builds the file's path from this setting.
  StandardAssets::setPersistentDataPath(folder);
  const std::filesystem::path file = StandardAssets::saveFilePath(StandardAssets::persistentDataPath());

  if (args[0] == "print") {
    if (args.size() != 1) {
      err << kUsage;
      return 2;
    }
    SaveFileRead read = StandardAssets::readSaveFile(file);
    // Printing only reports a damaged file and leaves it where it is; setting is what has it moved
    // aside.
    if (read.status == SaveFileRead::Status::Damaged) {
      err << "pileup: " << file.string() << " holds no valid save record: " << read.error << "\n";
      return 1;
    }
    // A missing file is not a failure: the notice goes to the error stream, the fresh record is
    // still printed and the exit code is 0.
    if (read.status == SaveFileRead::Status::Missing)
      err << "pileup: no save file at " << file.string() << "; the game starts from this fresh record\n";
    out << recordJson(read.data) << "\n";
    return 0;
  }

  if (args.size() < 2) {
    err << kUsage;
    return 2;
  }
  // Checked in full before anything on disk changes; other writers of the folder wait meanwhile.
  engine::FolderWriteLock lock(file.parent_path());
  // Read with the lock already held, and it stays held until return, so another writer's change
  // cannot slip in between this read and the write below and be lost.
  SaveFileRead read = StandardAssets::readSaveFile(file);
  // Starting from the record as read lets the fields not named on the command line keep their
  // values.
  SaveData data = read.data;
  // Words apply from left to right, so for a repeated key the last one wins: "level=1 level=2"
  // stores 2. One bad word ends the command with the file untouched.
  for (size_t i = 1; i < args.size(); ++i) {
    std::string error;
    if (!applySetting(args[i], data, error)) {
      err << "pileup: " << error << "\n" << kUsage;
      return 2;
    }
  }
  // A damaged file gets the game's treatment (moved aside, with a warning), so it stays at hand.
  if (read.status == SaveFileRead::Status::Damaged) StandardAssets::loadSaveFileOrFresh(file);
  std::string error;
  if (!StandardAssets::writeSaveFile(file, data, error)) {
    err << "pileup: " << error << "\n";
    return 1;
  }
  // Reached only after the write succeeded, so what is printed is the record just written.
  out << recordJson(data) << "\n";
  return 0;
}

}  // namespace app
