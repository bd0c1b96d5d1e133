#pragma once
// Internal to the physics layer: which Bullet objects may form pairs. The default broadphase
// filter drops static–kinematic and kinematic–kinematic pairs, which driving (kinematic) cars
// need for their trigger volumes, so every object is added with all bits and this decides.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

struct PairFilter : btOverlapFilterCallback {
  // Pairs with a trigger: unless both stand still (static). Solid pairs: when one is dynamic.
  // Never two parts of one body.
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

}  // namespace engine::detail
