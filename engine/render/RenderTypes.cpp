/*
 * Ties each render component class to the name the type registry knows it by; nothing is
 * registered until registerRenderTypes() is called, as no static initialiser here does it.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void registerRenderTypes() {
  registerType<Camera>("Camera");
  registerType<MeshRenderer>("MeshRenderer");
  registerType<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  registerType<DirectionalLight>("DirectionalLight");
  registerType<Environment>("Environment");
  registerType<ParticleSystem>("ParticleSystem");
}

}  // namespace engine
