#pragma once
// The player's progress, as kept in the save file. A fresh record is all zero and false.
#include <cstdint>
#include <string_view>

namespace StandardAssets {

struct SaveData {
  bool privacyPolicyAccepted = false;
  std::int32_t level = 0;        // levels won so far: the zero-based index of the level to play
  std::int32_t coins = 0;        // carried in the file
  std::int32_t levelStarts = 0;  // carried in the file; reported with the level events

  bool operator==(const SaveData&) const = default;
};

// One more than a count of the record or a number made from one (the level won, the level number,
// the level starts): the record's fields stay 32-bit, so at the largest value the count stays there,
// with a warning that names `what`.
std::int32_t oneMore(std::int32_t count, std::string_view what);

}  // namespace StandardAssets
