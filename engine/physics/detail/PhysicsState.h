#pragma once
// Internal to the physics layer: what the world keeps for each collider and rigid body.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {
class RigidBody;
class Transform;
}  // namespace engine

namespace engine::detail {

enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

struct BodyState;
struct ColliderState;

// What a Bullet collision object stands for (its user pointer).
struct ProxyInfo {
  ColliderState* collider = nullptr;  // objects that hold a single collider
  BodyState* body = nullptr;          // the body it moves with, if any
  Motion ownMotion = Motion::Static;  // of a lone collider
  bool trigger = false;

  Motion motion() const;
  // The collider a contact or cast result refers to; `childIndex` picks a child of a body.
  ColliderState* colliderAt(int childIndex) const;
};

inline ProxyInfo* proxyOf(const btCollisionObject* o) {
  return o ? static_cast<ProxyInfo*>(o->getUserPointer()) : nullptr;
}

struct WorldPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};
// World pose from one walk up the hierarchy.
WorldPose worldPoseOf(const Transform& t);

struct MeshData {
  std::vector<btScalar> vertices;  // scaled, three per vertex
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct ColliderState {
  Collider* collider = nullptr;
  std::uint32_t id = 0;          // creation order: sorts pairs and events the same way every run
  std::uint32_t generation = 0;  // grows each time it leaves the world
  bool registered = false;       // active and enabled: meant to be in the world
  bool placed = false;           // in the world: in its body's compound or as its own object

  std::unique_ptr<MeshData> mesh;           // declared first: the shape refers to it
  std::unique_ptr<btCollisionShape> shape;  // null when the geometry is unusable
  glm::vec3 shapeScale{0.0f};  // lossy scale the shape was built for
  float volume = 0;            // of the built shape, for the body's mass split
  bool shapeDirty = true;

  std::unique_ptr<btCollisionObject> object;  // its own Bullet object (lone colliders, triggers)
  ProxyInfo proxy;
  BodyState* body = nullptr;  // the body it moves with
  bool inCompound = false;    // a child of body->compound rather than its own object
  btTransform pushed;         // last world (or, in a compound, body-relative) transform given to Bullet
  // What the per-step sync last looked at: while neither changed, `pushed` is still right.
  std::uint64_t seenStamp = 0;  // the transform's worldChangeStamp()
  glm::vec3 seenCenter{0.0f};
};

struct BodyState {
  RigidBody* rigidBody = nullptr;
  bool registered = false;
  Motion motion = Motion::Kinematic;
  // Every solid collider of the body is a child of the compound. A body with one solid collider
  // collides with that collider's shape directly (cheaper, and Bullet's compound contacts
  // allocate at every step), its frame at the collider's centre.
  std::unique_ptr<btCompoundShape> compound;
  ColliderState* direct = nullptr;
  btTransform offset = btTransform::getIdentity();  // the Bullet body's frame in its object's frame
  std::unique_ptr<btRigidBody> body;
  ProxyInfo proxy;
  std::vector<ColliderState*> colliders;  // attached: compound children and triggers
  // The transform's world pose as last seen; a change means the game moved the body.
  glm::vec3 seenPosition{0.0f};
  glm::quat seenRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t seenStamp = 0;  // the transform's worldChangeStamp() when last compared
  btTransform written = btTransform::getIdentity();  // last pose written back to the transform
};

inline Motion ProxyInfo::motion() const { return body ? body->motion : ownMotion; }

}  // namespace engine::detail
