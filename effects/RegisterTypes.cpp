#include "effects/RegisterTypes.h"

#include "effects/CameraController.h"
#include "effects/FOVScaler.h"
#include "effects/ParticleManager.h"
#include "engine/core/TypeRegistry.h"

namespace effects {

void registerTypes() {
  engine::registerType<ParticleManager>("ParticleManager");
  engine::registerType<CameraController>("CameraController");
  engine::registerType<FOVScaler>("FOVScaler");
}

}  // namespace effects
