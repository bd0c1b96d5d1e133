#pragma once
// The enabled components of one kind, in the order they were enabled; the renderer walks these
// instead of the whole scene.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class ComponentList {
 public:
  void add(T* c) {
    if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
  }
  void remove(T* c) {
    auto it = std::find(items_.begin(), items_.end(), c);
    if (it != items_.end()) items_.erase(it);
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

}  // namespace engine
