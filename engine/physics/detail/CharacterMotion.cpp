// The character controller's move: out of any overlap, then a sliding sweep sideways, then one
// up or down. Sweeps stop `skinWidth` short of surfaces, and a surface within that gap counts as
// touched, so a controller resting on the ground stays grounded under a small downward push.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/CharacterController.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {
namespace {

constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
// A surface facing down more steeply than this is a ceiling.
constexpr float kCeilingNormalY = -0.5f;

bool blocks(const btCollisionObject* o, const btCollisionObject* self) {
  if (!o || o == self || !o->hasContactResponse()) return false;
  const ProxyInfo* info = proxyOf(o);
  return info && !info->trigger;
}

struct SweepIgnoringSelf : btCollisionWorld::ConvexResultCallback {
  const btCollisionObject* self;
  btVector3 normal{0, 1, 0};
  bool hit = false;

  explicit SweepIgnoringSelf(const btCollisionObject* s) : self(s) {}

  bool needsCollision(btBroadphaseProxy* p) const override {
    return blocks(static_cast<const btCollisionObject*>(p->m_clientObject), self);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit = true;
    return r.m_hitFraction;
  }
};

struct OverlapPush : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self;
  btVector3 push{0, 0, 0};
  bool any = false;

  explicit OverlapPush(const btCollisionObject* s) : self(s) {}

  bool needsCollision(btBroadphaseProxy* p) const override {
    return blocks(static_cast<const btCollisionObject*>(p->m_clientObject), self);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const float depth = -cp.getDistance();
    if (depth <= 0) return 0;
    // The normal points from the second object towards the first.
    const btVector3 away = a->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    const btVector3 wanted = away * depth;
    // The deepest contact along each axis decides, so that two contacts do not push twice.
    for (int i = 0; i < 3; ++i)
      if (std::abs(wanted[i]) > std::abs(push[i])) push[i] = wanted[i];
    any = true;
    return 0;
  }
};

}  // namespace

std::uint32_t WorldImpl::moveCharacter(CharacterController& cc, glm::vec3 displacement) {
  endWarming();
  ColliderState* s = cc.state_;
  Transform& t = cc.transform();
  if (!s || !s->placed || !s->object) {
    t.setPosition(t.position() + displacement);
    return kCollidedNone;
  }
  const WorldPose pose = worldPoseOf(t);
  const glm::vec3 offset = pose.rotation * (cc.center() * pose.scale);
  glm::vec3 centre = pose.position + offset;
  const float skin = std::max(cc.skinWidth(), 1e-3f);

  std::uint32_t flags = kCollidedNone;
  centre = depenetrate(*s, centre, skin);
  centre = slide(*s, cc, centre, {displacement.x, 0.0f, displacement.z}, flags);
  centre = slide(*s, cc, centre, {0.0f, displacement.y, 0.0f}, flags);

  t.setPosition(centre - offset);
  // Casts and triggers see the controller where it now stands.
  const btTransform placedAt(btQuaternion::getIdentity(), toBt(centre));
  s->object->setWorldTransform(placedAt);
  s->pushed = placedAt;
  world_.updateSingleAabb(s->object.get());
  return flags;
}

glm::vec3 WorldImpl::depenetrate(ColliderState& s, glm::vec3 centre, float skin) {
  btCollisionObject& self = *s.object;
  for (int i = 0; i < kDepenetrationIterations; ++i) {
    self.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    OverlapPush overlap(&self);
    world_.contactTest(&self, overlap);
    if (!overlap.any) break;
    glm::vec3 push = toGlm(overlap.push);
    float length = glm::length(push);
    if (length < 1e-6f) break;
    // Out, plus half the skin so that the next sweep starts clear of the surface.
    centre += push + push / length * (0.5f * skin);
  }
  return centre;
}

glm::vec3 WorldImpl::slide(ColliderState& s, const CharacterController& cc, glm::vec3 centre, glm::vec3 move,
                           std::uint32_t& flags) {
  const auto* shape = static_cast<const btConvexShape*>(s.shape.get());
  const float skin = std::max(cc.skinWidth(), 1e-3f);
  const float walkableY = std::cos(glm::radians(std::clamp(cc.slopeLimit(), 0.0f, 90.0f)));
  const bool vertical = move.x == 0.0f && move.z == 0.0f;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float length = glm::length(move);
    if (length < 1e-6f) break;
    const glm::vec3 dir = move / length;
    SweepIgnoringSelf sweep(s.object.get());
    const btTransform from(btQuaternion::getIdentity(), toBt(centre));
    const btTransform to(btQuaternion::getIdentity(), toBt(centre + dir * (length + skin)));
    world_.convexSweepTest(shape, from, to, sweep);
    if (!sweep.hit) {
      centre += move;
      break;
    }
    const float travel = std::clamp(sweep.m_closestHitFraction * (length + skin) - skin, 0.0f, length);
    centre += dir * travel;
    glm::vec3 n = toGlm(sweep.normal);
    const float nl = glm::length(n);
    n = nl > 1e-6f ? n / nl : -dir;
    if (glm::dot(n, dir) > 0) n = -n;  // facing the controller
    glm::vec3 rest = dir * (length - travel);
    if (n.y >= walkableY) {
      flags |= kCollidedBelow;
      // Landing ends a fall; walking on ground follows its slope.
      if (vertical && rest.y < 0) break;
      rest -= n * glm::dot(rest, n);
    } else if (n.y <= kCeilingNormalY) {
      flags |= kCollidedAbove;
      rest -= n * std::min(0.0f, glm::dot(rest, n));
    } else {
      flags |= kCollidedSides;
      // Walls do not lift the controller: slide along their horizontal face only.
      glm::vec3 h{n.x, 0.0f, n.z};
      const float hl = glm::length(h);
      if (hl > 1e-6f) {
        h /= hl;
        rest -= h * std::min(0.0f, glm::dot(rest, h));
      } else {
        rest -= n * std::min(0.0f, glm::dot(rest, n));
      }
    }
    move = rest;
  }
  return centre;
}

}  // namespace engine::detail
