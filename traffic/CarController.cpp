#include "traffic/CarController.h"

// The behaviour arrives with the traffic work; these keep the type loadable meanwhile.
namespace traffic {

void CarController::GetMyRoad(RoadScript*, int, const std::vector<engine::Transform*>&) {}
void CarController::ActivateCar() {}
engine::Sequence CarController::DeactivateCar(float) { co_return; }
void CarController::StopTheCar() {}
void CarController::ContinueTheCar() {}
void CarController::CrashControl(float, CarController*) {}
void CarController::GroundAndRotationCheck() {}

}  // namespace traffic
