/*
 * Makes the five effect component types known to the engine's type registry, each under the same
 * string as its class name, in one call to registerTypes.
 */
#include "effects/RegisterTypes.h"

#include "effects/CameraController.h"
#include "effects/FOVScaler.h"
#include "effects/FeedbackScript.h"
#include "effects/ParticleManager.h"
#include "effects/SoundManager.h"
#include "engine/core/TypeRegistry.h"

namespace effects {

void registerTypes() {
  engine::registerType<ParticleManager>("ParticleManager");
  engine::registerType<SoundManager>("SoundManager");
  engine::registerType<FeedbackScript>("FeedbackScript");
  engine::registerType<CameraController>("CameraController");
  engine::registerType<FOVScaler>("FOVScaler");
}

}  // namespace effects
