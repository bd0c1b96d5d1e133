#include "effects/RegisterTypes.h"

#include "effects/ParticleManager.h"
#include "engine/core/TypeRegistry.h"

namespace effects {

void registerTypes() { engine::registerType<ParticleManager>("ParticleManager"); }

}  // namespace effects
