// Colliders joining and leaving the world, and which rigid body each one moves with.
#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ShapeBuilder.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

ColliderState& WorldImpl::ensureColliderState(Collider& c) {
  if (c.state_) return *c.state_;
  auto made = std::make_unique<ColliderState>();
  made->collider = &c;
  made->id = nextColliderId_++;
  made->proxy.collider = made.get();
  ColliderState* s = made.get();
  colliderStates_.push_back(std::move(made));
  c.state_ = s;
  return *s;
}

void WorldImpl::addCollider(Collider& c) {
  ColliderState* s = &ensureColliderState(c);
  if (s->registered) return;
  s->registered = true;
  colliders_.push_back(s);
  ++collidersVersion_;
  place(*s);
}

void WorldImpl::prepare(SceneObject& root, PhysicsWorld& world) {
  scratchBodies_.clear();
  root.getComponentsInChildren<RigidBody>(scratchBodies_, true);
  scratchObjects_.clear();
  for (RigidBody* rb : scratchBodies_) {
    BodyState& b = ensureBodyState(*rb);
    rb->world_ = &world;
    if (!b.registered) scratchObjects_.push_back(b.body.get());
  }
  scratchColliders_.clear();
  root.getComponentsInChildren<Collider>(scratchColliders_, true);
  for (Collider* c : scratchColliders_) {
    ColliderState& s = ensureColliderState(*c);
    c->world_ = &world;
    if (s.registered) continue;
    const WorldPose pose = worldPoseOf(c->transform());
    if (s.shapeDirty || pose.scale != s.shapeScale) rebuildShape(s, pose.scale);
    if (!s.shape) continue;
    BodyState* b = findBodyIncludingInactive(*c);
    if (b && !c->isTrigger()) {
      // The compound's room for the shape: the child list keeps it, its tree node goes to the pool.
      b->compound->addChildShape(btTransform::getIdentity(), s.shape.get());
      b->compound->removeChildShape(s.shape.get());
    } else {
      configureOwnObject(s);  // lone colliders and triggers are Bullet objects of their own
      scratchObjects_.push_back(s.object.get());
    }
  }
  // Bullet's memory for them all in the world at once (proxies, tree nodes, pair room): they join
  // now, with those of every other tree prepared before the next step, and leave again then; what
  // they took waits in the pool for play.
  // Without looking for their pairs: a pool's objects wait in one spot, and each would be tested
  // against all the others, to be taken out again before any step.
  broadphase_.m_deferedcollide = true;
  for (btCollisionObject* o : scratchObjects_)
    if (!o->getBroadphaseHandle()) {
      world_.addCollisionObject(o, -1, -1);
      warming_.push_back(o);
    }
  broadphase_.m_deferedcollide = false;
}

void WorldImpl::endWarming() {
  for (auto it = warming_.rbegin(); it != warming_.rend(); ++it) world_.removeCollisionObject(*it);
  warming_.clear();
}

void WorldImpl::stopWarming(btCollisionObject* o) {
  if (!o || warming_.empty()) return;
  auto it = std::find(warming_.begin(), warming_.end(), o);
  if (it == warming_.end()) return;
  world_.removeCollisionObject(o);
  warming_.erase(it);
}

void WorldImpl::removeCollider(Collider& c) {
  ColliderState* s = c.state_;
  if (!s || !s->registered) return;
  unplace(*s);
  s->registered = false;
  ++s->generation;
  ++collidersVersion_;
  std::erase(colliders_, s);
  pairs_.forget(*s);
}

void WorldImpl::forgetCollider(Collider& c) {
  ColliderState* s = c.state_;
  if (!s) return;
  stopWarming(s->object.get());
  removeCollider(c);
  s->collider = nullptr;
  c.state_ = nullptr;
  c.world_ = nullptr;
  auto it = std::find_if(colliderStates_.begin(), colliderStates_.end(),
                         [s](const std::unique_ptr<ColliderState>& p) { return p.get() == s; });
  if (it != colliderStates_.end()) {
    released_.push_back(std::move(*it));
    colliderStates_.erase(it);
  }
}

void WorldImpl::colliderChanged(Collider& c) {
  ColliderState* s = c.state_;
  if (!s) return;
  s->shapeDirty = true;
  if (!s->registered) return;
  unplace(*s);
  place(*s);
}

RigidBody* WorldImpl::attachedBody(const Collider& c) const {
  const ColliderState* s = c.state_;
  return s && s->body ? s->body->rigidBody : nullptr;
}

BodyState* WorldImpl::findBodyIncludingInactive(const Collider& c) const {
  if (!c.canJoinRigidBody()) return nullptr;
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (RigidBody* rb = t->object().getComponent<RigidBody>()) return rb->state_;
  return nullptr;
}

BodyState* WorldImpl::findBody(const Collider& c) const {
  if (!c.canJoinRigidBody()) return nullptr;
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    RigidBody* rb = t->object().getComponent<RigidBody>();
    if (rb && rb->state_ && rb->state_->registered) return rb->state_;
  }
  return nullptr;
}

void WorldImpl::rebuildShape(ColliderState& s, glm::vec3 scale) {
  ColliderShape geometry;
  s.collider->describeShape(geometry);
  s.shape.reset();  // before the mesh it may refer to
  BuiltShape built = buildShape(geometry, scale, s.collider->object());
  s.mesh = std::move(built.mesh);
  s.shape = std::move(built.shape);
  s.volume = built.volume;
  s.shapeScale = scale;
  s.shapeDirty = false;
  if (s.shape) s.shape->setUserPointer(&s);
}

void WorldImpl::configureOwnObject(ColliderState& s) {
  if (!s.object) s.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *s.object;
  const Collider& c = *s.collider;
  o.setCollisionShape(s.shape.get());
  o.setUserPointer(&s.proxy);
  o.setFriction(c.friction());
  o.setRestitution(c.bounciness());
  if (c.isTrigger()) {
    // Triggers never sleep: two resting volumes must still see each other.
    o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o.forceActivationState(DISABLE_DEACTIVATION);
  } else if (c.movesByItself()) {
    o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    o.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // A resting static object is skipped by the per-step bounds refresh; syncCollider moves it.
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o.forceActivationState(ISLAND_SLEEPING);
  }
}

void WorldImpl::place(ColliderState& s) {
  if (s.placed || !s.registered) return;
  s.seenStamp = 0;  // the next sync looks again
  Collider& c = *s.collider;
  const WorldPose pose = worldPoseOf(c.transform());
  if (s.shapeDirty || pose.scale != s.shapeScale) rebuildShape(s, pose.scale);
  if (!s.shape) return;

  BodyState* b = findBody(c);
  s.body = b;
  s.proxy.body = b;
  s.proxy.trigger = c.isTrigger();
  s.proxy.ownMotion = c.movesByItself() ? Motion::Kinematic : Motion::Static;
  const btTransform world = colliderWorldTransform(s, pose);
  if (b && !c.isTrigger()) {
    s.inCompound = true;
    s.pushed = toBt(b->seenRotation, b->seenPosition).inverse() * world;
    b->compound->addChildShape(s.pushed, s.shape.get());
    b->colliders.push_back(&s);
    bodyShapeChanged(*b);
  } else {
    s.inCompound = false;
    configureOwnObject(s);
    stopWarming(s.object.get());
    s.pushed = world;
    s.object->setWorldTransform(world);
    s.object->setInterpolationWorldTransform(world);
    world_.addCollisionObject(s.object.get(), -1, -1);
    if (b) b->colliders.push_back(&s);
  }
  s.placed = true;
  ++collidersVersion_;
}

void WorldImpl::unplace(ColliderState& s) {
  if (!s.placed) return;
  BodyState* b = s.body;
  if (b) std::erase(b->colliders, &s);
  if (s.inCompound) {
    b->compound->removeChildShape(s.shape.get());
    bodyShapeChanged(*b);
  } else {
    world_.removeCollisionObject(s.object.get());
  }
  s.placed = false;
  s.inCompound = false;
  ++collidersVersion_;
  s.body = nullptr;
  s.proxy.body = nullptr;
}

void WorldImpl::resolve(ColliderState& s) {
  if (!s.registered) return;
  if (s.placed && findBody(*s.collider) == s.body) return;
  unplace(s);
  place(s);
}

void WorldImpl::readd(btCollisionObject& o) {
  // Pairs are filtered when they form; re-adding makes the filter look at this object again.
  world_.removeCollisionObject(&o);
  world_.addCollisionObject(&o, -1, -1);
}

}  // namespace engine::detail
