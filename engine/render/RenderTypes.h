#pragma once

namespace engine {

// Registers the render components by name for data files and templates: Camera, MeshRenderer,
// SkinnedMeshRenderer, DirectionalLight, Environment, ParticleSystem.
void registerRenderTypes();

}  // namespace engine
