#pragma once
// The player's progress, as kept in the save file. A fresh record is all zero and false.
#include <cstdint>

namespace StandardAssets {

struct SaveData {
  bool privacyPolicyAccepted = false;
  std::int32_t level = 0;        // levels won so far: the zero-based index of the level to play
  std::int32_t coins = 0;        // carried in the file
  std::int32_t levelStarts = 0;  // carried in the file; reported with the level events

  bool operator==(const SaveData&) const = default;
};

}  // namespace StandardAssets
