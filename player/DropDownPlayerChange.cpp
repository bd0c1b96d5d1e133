/*
 * Keeps a dropdown and the character's look in step: the first frame shows the look in use, and
 * ChangePlayer carries a picked option to the character and the stored preference.
 */
#include "player/DropDownPlayerChange.h"

#include "StandardAssets/PlatformServices.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "player/PlayerController.h"

namespace player {

void DropDownPlayerChange::onFirstFrame() {
  dropdown = object().getComponent<engine::ui::Dropdown>();
  if (!dropdown) {
    engine::log::error("DropDownPlayerChange: no Dropdown on " + object().name(), &object());
    return;
  }
  // Set without notifying, so showing the current look does not count as a choice and store it
  // again.
  if (PlayerController::scr) dropdown->setValueWithoutNotify(static_cast<int>(PlayerController::scr->playerType));
}

void DropDownPlayerChange::ChangePlayer() {
  // Covers a value change that arrives before the first frame.
  if (!dropdown) dropdown = object().getComponent<engine::ui::Dropdown>();
  if (!dropdown) return;
  const int look = dropdown->value();
  if (look < 0 || static_cast<size_t>(look) >= enumNames(PlayerType{}).size()) {
    engine::log::error("DropDownPlayerChange: option " + std::to_string(look) + " is no look", &object());
    return;
  }
  if (PlayerController::scr) PlayerController::scr->ChangePlayerMesh(static_cast<PlayerType>(look));
  // Stored even when the scene has no character.
  StandardAssets::setChosenLook(look);
}

}  // namespace player
