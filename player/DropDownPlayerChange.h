#pragma once
// Switches the character's look from a dropdown of the settings: bind ChangePlayer to the dropdown's
// value change; option i stands for PlayerType i. The choice is remembered with the player's other
// preferences and the dropdown shows the look in use.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Dropdown.h"

namespace player {

class DropDownPlayerChange : public engine::Component {
 public:
  void ChangePlayer();

  static void describe(engine::Fields<DropDownPlayerChange>& f) {
    f.method("ChangePlayer", &DropDownPlayerChange::ChangePlayer);
  }

 private:
  void onFirstFrame() override;

  engine::ui::Dropdown* dropdown = nullptr;
};

}  // namespace player
