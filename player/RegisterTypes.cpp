#include "player/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "player/GlobalSettings.h"
#include "player/ObjectScript.h"
#include "player/PlayerController.h"
#include "player/TriggerScript.h"

namespace player {

void registerTypes() {
  engine::registerType<GlobalSettings>("GlobalSettings");
  engine::registerType<PlayerController>("PlayerController");
  engine::registerType<ObjectScript>("ObjectScript");
  engine::registerType<TriggerScript>("TriggerScript");
}

}  // namespace player
