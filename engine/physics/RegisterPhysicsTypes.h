#pragma once

namespace engine {

// Registers every physics component type with its fields, for scene and template files.
void registerPhysicsTypes();

}  // namespace engine
