#include "engine/physics/detail/TriggerPairs.h"

#include <algorithm>

namespace engine::detail {

TriggerPairs::TriggerPairs() {
  current_.reserve(512);
  previous_.reserve(512);
  events_.reserve(256);
  enters_.reserve(128);
}

TriggerPairs::Pair TriggerPairs::makePair(ColliderState* x, ColliderState* y) {
  if (y->id < x->id) std::swap(x, y);
  return {(static_cast<std::uint64_t>(x->id) << 32) | y->id, x, y};
}

void TriggerPairs::collect(btCollisionDispatcher& dispatcher) {
  current_.clear();
  events_.clear();
  enters_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const ProxyInfo* p0 = proxyOf(m->getBody0());
    const ProxyInfo* p1 = proxyOf(m->getBody1());
    if (!p0 || !p1 || (!p0->trigger && !p1->trigger)) continue;
    for (int k = 0, n = m->getNumContacts(); k < n; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() >= 0) continue;
      ColliderState* a = p0->colliderAt(pt.m_index0);
      ColliderState* b = p1->colliderAt(pt.m_index1);
      if (a && b && a != b) current_.push_back(makePair(a, b));
    }
    // Deep contacts linger in a manifold for a few steps after the shapes part; start clean.
    m->clearManifold();
  }
  std::sort(current_.begin(), current_.end());
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                 current_.end());

  // Both lists are sorted: one merge finds the pairs that began and the ones that ended.
  size_t i = 0, j = 0;
  while (i < current_.size() || j < previous_.size()) {
    if (j == previous_.size() || (i < current_.size() && current_[i].key < previous_[j].key)) {
      const Pair& p = current_[i++];
      enters_.push_back({p.a, p.b, p.a->generation, p.b->generation, true});
    } else if (i == current_.size() || previous_[j].key < current_[i].key) {
      const Pair& p = previous_[j++];
      events_.push_back({p.a, p.b, p.a->generation, p.b->generation, false});
    } else {
      ++i;
      ++j;
    }
  }
  // Exits first: something that moved from one volume into another leaves before it enters.
  events_.insert(events_.end(), enters_.begin(), enters_.end());
  current_.swap(previous_);
}

void TriggerPairs::forget(const ColliderState& s) {
  std::erase_if(previous_, [&](const Pair& p) { return p.a == &s || p.b == &s; });
}

void TriggerPairs::clear() {
  current_.clear();
  previous_.clear();
  events_.clear();
  enters_.clear();
}

}  // namespace engine::detail
