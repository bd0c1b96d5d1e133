// One physics step: transforms in, the solver, poses out, trigger events.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ShapeBuilder.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {
namespace {

// Float noise of a body-relative pose recomputed from two world poses stays below this.
constexpr float kRelativeSlack = 1e-5f;

bool nearlyEqual(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > kRelativeSlack * kRelativeSlack) return false;
  for (int r = 0; r < 3; ++r)
    if ((a.getBasis()[r] - b.getBasis()[r]).length2() > kRelativeSlack * kRelativeSlack) return false;
  return true;
}

bool alive(const ColliderState* s, std::uint32_t generation) {
  return s->collider && s->registered && s->generation == generation;
}

void deliver(Collider& self, Collider& other, bool enter) {
  SceneObject& o = self.object();
  if (!o.activeInHierarchy()) return;
  const auto& components = o.components();
  // Components added by a callback wait for the next event.
  const size_t n = components.size();
  for (size_t k = 0; k < n && k < components.size(); ++k) {
    Component* c = components[k].get();
    if (c->isDestroyed()) continue;
    if (enter) c->onTriggerEnter(other);
    else c->onTriggerExit(other);
    if (!o.activeInHierarchy()) return;
  }
}

}  // namespace

void WorldImpl::step(float dt) {
  endWarming();
  released_.clear();
  if (!(dt > 0)) return;
  syncBeforeStep();
  // One step of exactly dt: forces added since the last step act over it, then Bullet clears them.
  world_.stepSimulation(dt, 0);
  writeBack();
  pairs_.collect(dispatcher_);
  deliverTriggerEvents();
}

void WorldImpl::syncTransforms() {
  endWarming();
  syncBeforeStep();
}

void WorldImpl::syncBeforeStep() {
  if (engine.hierarchyVersion() != seenHierarchy_) {
    // Something was reparented: a collider may now move with another body (or none).
    seenHierarchy_ = engine.hierarchyVersion();
    for (BodyState* b : bodies_) syncBody(*b);
    for (size_t i = 0; i < colliders_.size(); ++i) resolve(*colliders_[i]);
  }
  for (BodyState* b : bodies_) syncBody(*b);
  for (size_t i = 0; i < colliders_.size(); ++i) {
    ColliderState& s = *colliders_[i];
    if (s.placed) syncCollider(s);
    else if (s.shape || s.shapeDirty) place(s);
  }
}

void WorldImpl::syncBody(BodyState& b) {
  const Transform& tr = b.rigidBody->transform();
  const std::uint64_t stamp = tr.worldChangeStamp();
  if (stamp == b.seenStamp) return;
  b.seenStamp = stamp;
  const WorldPose pose = worldPoseOf(tr);
  if (pose.position == b.seenPosition && pose.rotation == b.seenRotation) return;
  b.seenPosition = pose.position;
  b.seenRotation = pose.rotation;
  const btTransform t = toBt(pose.rotation, pose.position) * b.offset;
  btRigidBody& body = *b.body;
  body.setWorldTransform(t);
  if (b.motion == Motion::Dynamic) {
    // Moved by the game: a teleport that keeps the velocity.
    body.setInterpolationWorldTransform(t);
    body.activate(true);
    b.written = t;
  }
  // A kinematic body keeps its interpolation pose: Bullet derives its velocity from the move.
}

void WorldImpl::syncCollider(ColliderState& s) {
  const Transform& tr = s.collider->transform();
  const std::uint64_t stamp = tr.worldChangeStamp();
  const glm::vec3 centre = s.collider->center();
  if (stamp == s.seenStamp && centre == s.seenCenter) return;
  s.seenStamp = stamp;
  s.seenCenter = centre;
  const WorldPose pose = worldPoseOf(tr);
  bool rescaled = false;
  if (pose.scale != s.shapeScale) {
    // A shrinking car or a popping piece: resize the shape where it stands.
    ColliderShape geometry;
    s.collider->describeShape(geometry);
    if (!rescaleInPlace(geometry, pose.scale, *s.shape, s.volume)) {
      unplace(s);
      place(s);  // builds the shape anew at the new scale
      return;
    }
    s.shapeScale = pose.scale;
    rescaled = true;
  }
  const btTransform world = colliderWorldTransform(s, pose);
  if (s.inCompound) {
    BodyState& b = *s.body;
    const btTransform relative = toBt(b.seenRotation, b.seenPosition).inverse() * world;
    if (!rescaled && nearlyEqual(relative, s.pushed)) return;
    s.pushed = relative;
    btCompoundShape& compound = *b.compound;
    for (int i = 0, n = compound.getNumChildShapes(); i < n; ++i)
      if (compound.getChildShape(i) == s.shape.get()) {
        compound.updateChildTransform(i, relative, true);
        break;
      }
    bodyShapeChanged(b);
    return;
  }
  if (!rescaled && world == s.pushed) return;
  s.pushed = world;
  s.object->setWorldTransform(world);
  // Kinematic objects are refreshed by the step; a static one is not.
  if (rescaled || s.object->isStaticObject()) world_.updateSingleAabb(s.object.get());
}

void WorldImpl::writeBack() {
  for (BodyState* b : bodies_) {
    if (b->motion != Motion::Dynamic) continue;
    const btTransform& t = b->body->getWorldTransform();
    if (t == b->written) continue;
    b->written = t;
    const btTransform object = t * b->offset.inverse();
    Transform& tr = b->rigidBody->transform();
    tr.setPositionAndRotation(toGlm(object.getOrigin()), toGlm(object.getRotation()));
    const WorldPose seen = worldPoseOf(tr);
    b->seenPosition = seen.position;
    b->seenRotation = seen.rotation;
    b->seenStamp = tr.worldChangeStamp();  // the next sync need not read back what was just written
  }
}

void WorldImpl::deliverTriggerEvents() {
  // Callbacks may switch colliders and bodies, move things or cast: the event list stays put
  // until the next step, and an event whose collider has left meanwhile is dropped.
  const auto& events = pairs_.events();
  for (size_t i = 0; i < events.size(); ++i) {
    const TriggerEvent e = events[i];
    if (!alive(e.a, e.generationA) || !alive(e.b, e.generationB)) continue;
    deliver(*e.a->collider, *e.b->collider, e.enter);
    if (!alive(e.a, e.generationA) || !alive(e.b, e.generationB)) continue;
    deliver(*e.b->collider, *e.a->collider, e.enter);
  }
}

}  // namespace engine::detail
