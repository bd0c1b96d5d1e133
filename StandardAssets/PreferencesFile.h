#pragma once
// The player's own switches, kept apart from the save record: "preferences.json" in the data folder,
// {"sound": true, "vibration": true, "look": 1} ("look" only once the player has chosen one).
#include <filesystem>
#include <string>

namespace StandardAssets {

inline constexpr const char* kPreferencesFileName = "preferences.json";

struct Preferences {
  bool soundOn = true;
  bool vibrationOn = true;
  int look = -1;  // the character's look chosen in the settings; -1: the scene's own
};

struct PreferencesRead {
  Preferences preferences;  // the file's, else the defaults
  bool found = false;       // a file was there
  std::string error;        // why the file (or a field of it) was not used; empty when it was
};

// Reads without changing anything on disk. A missing file gives the defaults; an unreadable or
// malformed one gives the defaults with the reason; a field of the wrong kind keeps its default.
PreferencesRead readPreferencesFile(const std::filesystem::path& file);

// Replaces the file all at once (temporary file, rename). False with the reason in `error`.
bool writePreferencesFile(const std::filesystem::path& file, const Preferences& preferences, std::string& error);

}  // namespace StandardAssets
