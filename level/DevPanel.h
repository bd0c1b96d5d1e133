#pragma once
// The developer panel's operations: set the saved level from typed text, or reset the record.
// Neither saves or reloads; the change shows when the game scene next loads.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace level {

class DevPanel : public engine::Component {
 public:
  // Sets SA.SaveData.level from the text of the panel's input field; text that is not a 32-bit
  // whole number leaves it unchanged.
  void Call(std::string_view text);
  // Replaces the save record with a fresh one, in memory only.
  void ResetData();

  // A 32-bit signed decimal, surrounding white space and a leading sign allowed.
  static bool ParseLevel(std::string_view text, std::int32_t& out);

  static void describe(engine::Fields<DevPanel>& f) { f.method("ResetData", &DevPanel::ResetData); }
};

}  // namespace level
