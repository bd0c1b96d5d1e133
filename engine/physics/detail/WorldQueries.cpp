// Ray casts and sphere casts against a layer mask.
#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {
namespace {

// Beyond this a cast loses precision; longer casts are cut to it.
constexpr float kMaxCastDistance = 10000.0f;

bool accepts(const ColliderState* s, std::uint32_t mask, bool hitTriggers) {
  if (!s || !s->collider || !s->registered) return false;
  const Collider& c = *s->collider;
  if (c.isTrigger() && !hitTriggers) return false;
  return (Layers::maskOf(c.layer()) & mask) != 0;
}

// Lone colliders are judged by their proxy; a body's children one by one as they are hit, and
// the body not at all when none of them could count (a cast for the ground skips every car).
bool proxyMayHit(const btBroadphaseProxy* p, std::uint32_t mask, bool hitTriggers) {
  const ProxyInfo* info = proxyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
  if (!info) return false;
  if (info->collider) return accepts(info->collider, mask, hitTriggers);
  if (!info->body) return true;
  for (const ColliderState* s : info->body->colliders)
    if (s->inCompound && accepts(s, mask, hitTriggers)) return true;
  return false;
}

ColliderState* hitCollider(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* shapeInfo) {
  const ProxyInfo* info = proxyOf(o);
  return info ? info->colliderAt(shapeInfo ? shapeInfo->m_triangleIndex : -1) : nullptr;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  std::uint32_t mask;
  bool hitTriggers;
  ColliderState* hit = nullptr;
  btVector3 normal{0, 0, 0};

  RayCallback(std::uint32_t m, bool t) : mask(m), hitTriggers(t) {}

  bool needsCollision(btBroadphaseProxy* p) const override { return proxyMayHit(p, mask, hitTriggers); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ColliderState* s = hitCollider(r.m_collisionObject, r.m_localShapeInfo);
    if (!accepts(s, mask, hitTriggers) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hit = s;
    normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  std::uint32_t mask;
  bool hitTriggers;
  ColliderState* hit = nullptr;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};

  SweepCallback(std::uint32_t m, bool t) : mask(m), hitTriggers(t) {}

  bool needsCollision(btBroadphaseProxy* p) const override { return proxyMayHit(p, mask, hitTriggers); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    ColliderState* s = hitCollider(r.m_hitCollisionObject, r.m_localShapeInfo);
    // A fraction of 0 means the sphere already overlaps the collider at the origin.
    if (!accepts(s, mask, hitTriggers) || r.m_hitFraction <= 0 || r.m_hitFraction > m_closestHitFraction)
      return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    hit = s;
    point = r.m_hitPointLocal;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

// A ray whose layers only a few lone colliders are on (the ground, say) tests them one by one:
// walking the broadphase's trees costs more than that. Finding them means a look at every collider,
// which in a crowded world (a hundred cars) costs more than the walk.
constexpr std::size_t kLookedThroughAtMost = 128;

bool castSetup(glm::vec3& direction, float& maxDistance) {
  const float length = glm::length(direction);
  if (!(length > 1e-6f) || !std::isfinite(length) || !(maxDistance > 0)) return false;
  direction /= length;
  maxDistance = std::min(maxDistance, kMaxCastDistance);
  return true;
}

glm::vec3 unitNormal(const btVector3& n) {
  glm::vec3 v = toGlm(n);
  float l = glm::length(v);
  return l > 1e-6f ? v / l : glm::vec3(0.0f);
}

}  // namespace

const WorldImpl::FewColliders& WorldImpl::fewColliders(std::uint32_t layerMask, bool hitTriggers) const {
  FewColliders& f = fewColliders_;
  const std::uint64_t layerChanges = SceneObject::layerChanges();
  if (f.valid && f.version == collidersVersion_ && f.layerChanges == layerChanges && f.mask == layerMask &&
      f.hitTriggers == hitTriggers)
    return f;
  f.valid = true;
  f.version = collidersVersion_;
  f.layerChanges = layerChanges;
  f.mask = layerMask;
  f.hitTriggers = hitTriggers;
  f.few = false;
  f.count = 0;
  if (colliders_.size() > kLookedThroughAtMost) return f;
  for (const ColliderState* s : colliders_) {
    if (!s->placed || !accepts(s, layerMask, hitTriggers)) continue;
    // A body's children are found through the body's own tests.
    if (s->inCompound || f.count == f.objects.size()) return f;
    f.objects[f.count++] = s->object.get();
  }
  f.few = true;
  return f;
}

bool WorldImpl::rayTestFew(const btVector3& from, const btVector3& to, std::uint32_t layerMask, bool hitTriggers,
                           btCollisionWorld::RayResultCallback& cb) const {
  const FewColliders& few = fewColliders(layerMask, hitTriggers);
  if (!few.few) return false;
  // As the broadphase's walk would: each object whose bounds the ray crosses, until a hit at the start.
  const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
  for (std::size_t i = 0; i < few.count && cb.m_closestHitFraction > 0; ++i) {
    btCollisionObject* o = few.objects[i];
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    btScalar along = 1;
    btVector3 normal;
    if (!proxy || !btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, along, normal)) continue;
    btCollisionWorld::rayTestSingle(fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(), cb);
  }
  return true;
}

bool WorldImpl::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                        RaycastHit& out, bool hitTriggers) const {
  if (!castSetup(direction, maxDistance)) return false;
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + direction * maxDistance);
  RayCallback cb(layerMask, hitTriggers);
  if (!rayTestFew(from, to, layerMask, hitTriggers, cb)) world_.rayTest(from, to, cb);
  if (!cb.hit) return false;
  out.collider = cb.hit->collider;
  out.distance = cb.m_closestHitFraction * maxDistance;
  out.point = origin + direction * out.distance;
  out.normal = unitNormal(cb.normal);
  return true;
}

bool WorldImpl::sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit& out, bool hitTriggers) const {
  if (!castSetup(direction, maxDistance)) return false;
  // A sweep for layers no collider in the world is on finds nothing (the tutorial arrow's look
  // for cars, at the menu): no walk of the broadphase's trees.
  if (std::none_of(colliders_.begin(), colliders_.end(),
                   [&](const ColliderState* s) { return s->placed && accepts(s, layerMask, hitTriggers); }))
    return false;
  btSphereShape sphere(std::max(std::abs(radius), 1e-3f));
  const btTransform from(btQuaternion::getIdentity(), toBt(origin));
  const btTransform to(btQuaternion::getIdentity(), toBt(origin + direction * maxDistance));
  SweepCallback cb(layerMask, hitTriggers);
  world_.convexSweepTest(&sphere, from, to, cb);
  if (!cb.hit) return false;
  out.collider = cb.hit->collider;
  out.distance = cb.m_closestHitFraction * maxDistance;
  out.point = toGlm(cb.point);
  out.normal = unitNormal(cb.normal);
  return true;
}

}  // namespace engine::detail
