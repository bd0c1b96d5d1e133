#include "traffic/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "traffic/BrokenPartScript.h"
#include "traffic/CarController.h"

namespace traffic {

void registerTypes() {
  engine::registerType<CarController>("CarController");
  engine::registerType<BrokenPartScript>("BrokenPartScript");
}

}  // namespace traffic
