#include "engine/core/CoreTypes.h"

#include "engine/core/Animator.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
void registerCoreTypes() { registerType<Animator>("Animator"); }
}  // namespace engine
