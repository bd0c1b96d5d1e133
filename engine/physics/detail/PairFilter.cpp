/*
 * Settles each candidate pair from the ProxyInfo behind the two objects.
 */
#include "engine/physics/detail/PairFilter.h"

#include "engine/physics/detail/PhysicsState.h"

namespace engine::detail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  const ProxyInfo* pa = proxyOf(static_cast<const btCollisionObject*>(a->m_clientObject));
  const ProxyInfo* pb = proxyOf(static_cast<const btCollisionObject*>(b->m_clientObject));
  // Without ProxyInfo there is nothing to judge by, so the pair goes through.
  if (!pa || !pb) return true;
  if (pa->body && pa->body == pb->body) return false;
  const Motion ma = pa->motion();
  const Motion mb = pb->motion();
  // A kinematic body therefore meets a static trigger, though not a static solid.
  if (pa->trigger || pb->trigger) return ma != Motion::Static || mb != Motion::Static;
  return ma == Motion::Dynamic || mb == Motion::Dynamic;
}

}  // namespace engine::detail
