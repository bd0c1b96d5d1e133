#pragma once
// Internal to the physics layer: the overlapping trigger pairs of the last step and the enter and
// exit events between two steps. Pairs are kept sorted by the colliders' ids, so events come in
// the same order every run. The lists are reused from step to step.
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/PhysicsState.h"

namespace engine::detail {

struct TriggerEvent {
  ColliderState* a;
  ColliderState* b;
  std::uint32_t generationA;
  std::uint32_t generationB;
  bool enter;
};

class TriggerPairs {
 public:
  TriggerPairs();

  // Reads the dispatcher's manifolds after a step: this step's overlapping pairs, and the events
  // against the last step's. Clears the trigger manifolds so that no stale contact survives.
  void collect(btCollisionDispatcher& dispatcher);
  // A collider left the world: its pairs end without events.
  void forget(const ColliderState& s);
  void clear();

  const std::vector<TriggerEvent>& events() const { return events_; }
  size_t overlapping() const { return previous_.size(); }

 private:
  struct Pair {
    std::uint64_t key;
    ColliderState* a;
    ColliderState* b;
    bool operator<(const Pair& o) const { return key < o.key; }
  };
  static Pair makePair(ColliderState* x, ColliderState* y);

  std::vector<Pair> current_;
  std::vector<Pair> previous_;
  std::vector<TriggerEvent> events_;
  std::vector<TriggerEvent> enters_;
};

}  // namespace engine::detail
