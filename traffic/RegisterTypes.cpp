/*
 * Binds the traffic's component classes to the strings that data names them by; changing a string
 * breaks data that still uses the old one.
 */
#include "traffic/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "traffic/BrokenPartScript.h"
#include "traffic/CarController.h"
#include "traffic/RoadManager.h"
#include "traffic/RoadScript.h"

namespace traffic {

void registerTypes() {
  engine::registerType<RoadManager>("RoadManager");
  engine::registerType<RoadScript>("RoadScript");
  engine::registerType<CarController>("CarController");
  engine::registerType<BrokenPartScript>("BrokenPartScript");
}

}  // namespace traffic
