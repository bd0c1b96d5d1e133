// Rigid bodies joining and leaving the world, switching between kinematic and dynamic, and
// their mass from the colliders that move with them.
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ShapeBuilder.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {
namespace {

// Checks the object and each of its ancestors; one inactive link is enough to return false.
bool activeUpToRoot(const Transform& t) {
  for (const Transform* a = &t; a; a = a->parent())
    if (!a->object().activeInHierarchy()) return false;
  return true;
}

}  // namespace

// Creates the state once and hands back the same one afterwards. `bodyStates_` owns it through a
// unique_ptr, so the raw pointers in the RigidBody and the proxy stay valid when the vector grows.
// The body starts with no mass; updateMass sets it once the motion is known.
BodyState& WorldImpl::ensureBodyState(RigidBody& rb) {
  if (rb.state_) return *rb.state_;
  auto made = std::make_unique<BodyState>();
  made->rigidBody = &rb;
  made->compound = std::make_unique<btCompoundShape>(true, 4);
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, made->compound.get(), btVector3(0, 0, 0));
  made->body = std::make_unique<btRigidBody>(info);
  made->proxy.body = made.get();
  made->body->setUserPointer(&made->proxy);
  made->colliders.reserve(4);
  BodyState* b = made.get();
  bodyStates_.push_back(std::move(made));
  rb.state_ = b;
  return *b;
}

// Puts the body into the world at its transform's pose; a second call does nothing. Flags and mass
// must be set before addRigidBody, since Bullet sorts bodies by them. The colliders come last,
// when the body is registered and in place.
void WorldImpl::addBody(RigidBody& rb) {
  BodyState* b = &ensureBodyState(rb);
  if (b->registered) return;
  stopWarming(b->body.get());
  b->registered = true;
  bodies_.push_back(b);

  const WorldPose pose = worldPoseOf(rb.transform());
  // The Bullet body sits at the offset within its object: an unrotated object at height 5 with an
  // offset of 1 upwards puts it at 6.
  const btTransform t = toBt(pose.rotation, pose.position) * b->offset;
  b->seenPosition = pose.position;
  b->seenRotation = pose.rotation;
  b->written = t;
  b->body->setWorldTransform(t);
  b->body->setInterpolationWorldTransform(t);
  b->motion = rb.isKinematic_ ? Motion::Kinematic : Motion::Dynamic;
  applyMotion(*b);
  world_.addRigidBody(b->body.get(), -1, -1);
  // addRigidBody gives a dynamic body the world's gravity unless its flag forbids it, so the
  // body's own setting follows the add.
  applyGravitySetting(*b);
  if (b->motion == Motion::Dynamic) {
    b->body->setLinearVelocity(toBt(rb.velocity_));
    b->body->setAngularVelocity(toBt(rb.angularVelocity_));
  }
  adoptColliders(*b);
}

// Saves the velocities of a dynamic body in the RigidBody, from where addBody restores them. The
// body counts as unregistered before its colliders are placed again.
void WorldImpl::removeBody(RigidBody& rb) {
  BodyState* b = rb.state_;
  if (!b || !b->registered) return;
  if (b->motion == Motion::Dynamic) {
    rb.velocity_ = toGlm(b->body->getLinearVelocity());
    rb.angularVelocity_ = toGlm(b->body->getAngularVelocity());
  }
  world_.removeRigidBody(b->body.get());
  b->registered = false;
  std::erase(bodies_, b);
  releaseColliders(*b);
}

// Ends the state's life. Removal comes first because it still needs `state_`, and erasing the
// owner comes last because it destroys `b`.
void WorldImpl::forgetBody(RigidBody& rb) {
  BodyState* b = rb.state_;
  if (!b) return;
  stopWarming(b->body.get());
  removeBody(rb);
  rb.state_ = nullptr;
  rb.world_ = nullptr;
  std::erase_if(bodyStates_, [b](const std::unique_ptr<BodyState>& p) { return p.get() == b; });
}

// Resolves the registered colliders at or below the body's object, so that those already in the
// world can move over to this body.
void WorldImpl::adoptColliders(BodyState& b) {
  scratchColliders_.clear();
  b.rigidBody->object().getComponentsInChildren<Collider>(scratchColliders_, false);
  for (Collider* c : scratchColliders_)
    if (c->state_ && c->state_->registered) resolve(*c->state_);
}

void WorldImpl::releaseColliders(BodyState& b) {
  // The loop walks a copy, so it holds up even if unplacing or placing changes the body's own
  // list.
  scratchStates_.assign(b.colliders.begin(), b.colliders.end());
  for (ColliderState* s : scratchStates_) {
    unplace(*s);
    // Colliders whose object is going inactive with the body are about to leave anyway.
    if (activeUpToRoot(s->collider->transform())) place(*s);
  }
}

// Sets flags, activation and mass for the current motion. Both callers run it while the body is
// out of the Bullet world.
void WorldImpl::applyMotion(BodyState& b) {
  btRigidBody& body = *b.body;
  // Both type flags are cleared first, so that none is left over from the previous motion.
  const int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.motion == Motion::Kinematic) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // No velocity from a pose jump at the next step.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    // A sleeping kinematic body never pairs with another resting one.
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(flags);
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  updateMass(b);
  applyBodySettings(b);
}

// For a body outside the world only the motion is noted; addBody applies it on joining.
void WorldImpl::setMotion(BodyState& b, Motion motion) {
  if (b.motion == motion) return;
  b.motion = motion;
  if (!b.registered) return;
  // Bullet sorts bodies into static, kinematic and dynamic when they are added: remove first.
  world_.removeRigidBody(b.body.get());
  applyMotion(b);
  if (motion == Motion::Dynamic) {
    // Bullet keeps the velocity a kinematic body moved at; a body turned dynamic starts from rest.
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
  }
  world_.addRigidBody(b.body.get(), -1, -1);
  applyGravitySetting(b);
  // Triggers have their own objects, and PairFilter judges their pairs by the body's motion.
  // Adding them again makes those pairs be decided afresh.
  for (ColliderState* s : b.colliders)
    if (!s->inCompound && s->placed) readd(*s->object);
}

// The flag keeps Bullet from handing the world's gravity back to a body that opted out. A dynamic
// body is woken, since a sleeping one would not respond to the change.
void WorldImpl::applyGravitySetting(BodyState& b) {
  btRigidBody& body = *b.body;
  if (b.rigidBody->useGravity_) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(world_.getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  if (b.motion == Motion::Dynamic) body.activate();
}

void WorldImpl::applyBodySettings(BodyState& b) {
  const RigidBody& rb = *b.rigidBody;
  btRigidBody& body = *b.body;
  body.setDamping(std::clamp(rb.drag_, 0.0f, 1.0f), std::clamp(rb.angularDrag_, 0.0f, 1.0f));
  // A factor of 0 stops rotation about that axis, and 1 leaves it free.
  body.setAngularFactor(btVector3(rb.freezeRotationX_ ? 0.0f : 1.0f, rb.freezeRotationY_ ? 0.0f : 1.0f,
                                  rb.freezeRotationZ_ ? 0.0f : 1.0f));
  if (b.motion == Motion::Dynamic) body.activate();
}

void WorldImpl::updateMass(BodyState& b) {
  btRigidBody& body = *b.body;
  if (b.motion == Motion::Dynamic) {
    // Bullet takes a mass of zero to mean immovable, so a dynamic body keeps at least a tiny one.
    const float mass = std::max(b.rigidBody->mass_, 1e-4f);
    btVector3 inertia;
    if (b.direct) b.direct->shape->calculateLocalInertia(mass, inertia);
    else inertia = compoundInertia(*b.compound, mass);
    body.setMassProps(mass, inertia);
    // setMassProps changes only the local inertia; this brings the world-space tensor in line with
    // it.
    body.updateInertiaTensor();
  }
}

// Brings the Bullet body in line with its compound after children were added, removed or moved.
// With exactly one child the body uses that child's shape and frame; with none or several it uses
// the compound and an identity offset. Going from one child to two thus switches the shape and
// moves the frame back to the object's origin.
void WorldImpl::bodyShapeChanged(BodyState& b) {
  ColliderState* direct = nullptr;
  btTransform offset = btTransform::getIdentity();
  if (b.compound->getNumChildShapes() == 1) {
    direct = static_cast<ColliderState*>(b.compound->getChildShape(0)->getUserPointer());
    offset = b.compound->getChildTransform(0);
  }
  if (direct != b.direct) {
    b.direct = direct;
    btCollisionShape* shape = direct ? direct->shape.get() : static_cast<btCollisionShape*>(b.compound.get());
    // Collision algorithms are chosen by shape when pairs form: re-add with the new shape.
    if (b.registered) world_.removeRigidBody(b.body.get());
    b.body->setCollisionShape(shape);
    if (b.registered) {
      world_.addRigidBody(b.body.get(), -1, -1);
      applyGravitySetting(b);
    }
  }
  if (!(offset == b.offset)) {
    // The body's frame moved within its object: place it again, with no velocity from the jump.
    b.offset = offset;
    const btTransform t = toBt(b.seenRotation, b.seenPosition) * offset;
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.written = t;
  }
  // Must follow the switch above, because updateMass picks its inertia source by `direct`.
  updateMass(b);
  // The body's surface is its first solid collider's.
  if (b.compound->getNumChildShapes() > 0) {
    const auto* first = static_cast<const ColliderState*>(b.compound->getChildShape(0)->getUserPointer());
    if (first && first->collider) {
      b.body->setFriction(first->collider->friction());
      b.body->setRestitution(first->collider->bounciness());
    }
  }
  // The shape or frame may have changed without a re-add, so the broadphase box is refreshed here.
  if (b.registered) world_.updateSingleAabb(b.body.get());
}

}  // namespace engine::detail
