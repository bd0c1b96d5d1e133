#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/render/ComponentList.h"

namespace engine {

namespace {
ComponentList<MeshRenderer>& list() {
  static ComponentList<MeshRenderer> l;
  return l;
}
}  // namespace

MeshRenderer::~MeshRenderer() { list().remove(this); }
void MeshRenderer::onEnabled() { list().add(this); }
void MeshRenderer::onDisabled() { list().remove(this); }
const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() { return list().items(); }

float MeshRenderer::blendShapeWeight(int index) const {
  return index >= 0 && index < kMaxBlendShapes ? weights_[static_cast<size_t>(index)] : 0.0f;
}

void MeshRenderer::setBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= kMaxBlendShapes) return;
  // NaN would spread into every vertex of the shape; it reads as 0.
  weights_[static_cast<size_t>(index)] = weight > 0.0f ? std::min(weight, 100.0f) : 0.0f;
}

}  // namespace engine
