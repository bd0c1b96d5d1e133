#pragma once
// The developer panel's operations: set the saved level from its input field, or reset the record
// (neither saves or reloads; the change shows when the game scene next loads); and win or lose the
// level at once, through the same calls as a real win and loss.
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
  // End the level as the full level bar (LevelController.CallEndGame) and zero health
  // (SA.EndGame(false, 1, false, true)) do. The panel is reached from the menu, before a game runs,
  // so each first closes the panel and starts the game as PLAY would: an ending outside a game is
  // ignored, and an ignored win would still use up the level's one CallEndGame.
  void Win();
  void Lose();

  // A 32-bit signed decimal, surrounding white space and a leading sign allowed.
  static bool ParseLevel(std::string_view text, std::int32_t& out);

  static void describe(engine::Fields<DevPanel>& f) {
    f("ipf", &DevPanel::ipf);
    f.method("Call", static_cast<void (DevPanel::*)()>(&DevPanel::Call))
        .method("ResetData", &DevPanel::ResetData)
        .method("Win", &DevPanel::Win)
        .method("Lose", &DevPanel::Lose);
  }

 private:
  void StartPlaying();
};

}  // namespace level
