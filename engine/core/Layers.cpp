/*
 * Keeps the layer names in one process-wide table, built on first use, which the lookups by name
 * and by number both read and setName changes.
 */
#include "engine/core/Layers.h"

namespace engine {

std::array<std::string, Layers::kCount>& Layers::names() {
  static std::array<std::string, kCount> n = [] {
    std::array<std::string, kCount> a;
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
  }();
  return n;
}

int Layers::fromName(std::string_view name) {
  auto& n = names();
  // The lowest matching slot wins, and unnamed slots are skipped, so an empty name gives -1.
  for (int i = 0; i < kCount; ++i)
    if (!n[static_cast<size_t>(i)].empty() && n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::name(int layer) {
  static const std::string none;
  return layer >= 0 && layer < kCount ? names()[static_cast<size_t>(layer)] : none;
}

void Layers::setName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine
