/*
 * Registers the core's component and pose types under the names that data files and templates use.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Animator.h"
#include "engine/core/PoseAnimator.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
void registerCoreTypes() {
  registerType<Animator>("Animator");
  registerType<PoseAnimator>("PoseAnimator");
  registerType<PoseSet>("PoseSet");
}
}  // namespace engine
