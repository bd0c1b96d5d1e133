#pragma once
// The developer panel's operations: set the saved level from its input field, or reset the record.
// Neither saves or reloads; the change shows when the game scene next loads.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/InputField.h"

namespace level {

class DevPanel : public engine::Component {
 public:
  engine::ui::InputField* ipf = nullptr;  // where the level is typed

  // Sets SA.SaveData.level from the input field's text (nothing without a field).
  void Call();
  // Sets SA.SaveData.level from a text; text that is not a 32-bit whole number leaves it unchanged.
  void Call(std::string_view text);
  // Replaces the save record with a fresh one, in memory only.
  void ResetData();

  // A 32-bit signed decimal, surrounding white space and a leading sign allowed.
  static bool ParseLevel(std::string_view text, std::int32_t& out);

  static void describe(engine::Fields<DevPanel>& f) {
    f("ipf", &DevPanel::ipf);
    f.method("Call", static_cast<void (DevPanel::*)()>(&DevPanel::Call)).method("ResetData", &DevPanel::ResetData);
  }
};

}  // namespace level
