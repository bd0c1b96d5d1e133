/*
 * Binds each concrete physics component to a string name in the type registry. The abstract
 * Collider has no entry. Scene and template files depend on these strings, so renaming a class
 * should leave them unchanged.
 */
#include "engine/physics/RegisterPhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void registerPhysicsTypes() {
  registerType<RigidBody>("RigidBody");
  registerType<BoxCollider>("BoxCollider");
  registerType<SphereCollider>("SphereCollider");
  registerType<CapsuleCollider>("CapsuleCollider");
  registerType<MeshCollider>("MeshCollider");
  registerType<CharacterController>("CharacterController");
}

}  // namespace engine
