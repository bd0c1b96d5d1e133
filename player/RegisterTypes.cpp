/*
 * Enters the player components into the engine's type registry, one call for each class, under a
 * string equal to the class name.
 */
#include "player/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "player/DropDownPlayerChange.h"
#include "player/GlobalSettings.h"
#include "player/HealthBarController.h"
#include "player/JoystickMovement.h"
#include "player/MoverButtons.h"
#include "player/ObjectScript.h"
#include "player/PlayerController.h"
#include "player/SettingsScript.h"
#include "player/TriggerScript.h"

namespace player {

void registerTypes() {
  // Lookups by name match the string, not the class: changing it would cut off scene files that
  // use the old one.
  engine::registerType<GlobalSettings>("GlobalSettings");
  engine::registerType<SettingsScript>("SettingsScript");
  engine::registerType<PlayerController>("PlayerController");
  engine::registerType<ObjectScript>("ObjectScript");
  engine::registerType<TriggerScript>("TriggerScript");
  engine::registerType<HealthBarController>("HealthBarController");
  engine::registerType<DropDownPlayerChange>("DropDownPlayerChange");
  engine::registerType<JoystickMovement>("JoystickMovement");
  engine::registerType<MoverButtons>("MoverButtons");
}

}  // namespace player
