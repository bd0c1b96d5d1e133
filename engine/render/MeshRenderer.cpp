#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/ComponentList.h"

namespace engine {

namespace {
ComponentList<MeshRenderer>& list() {
  static ComponentList<MeshRenderer> l;
  return l;
}
// Never destroyed: renderers in templates held by other statics go at exit, after it would.
std::vector<MeshRenderer*>& all() {
  static auto* v = new std::vector<MeshRenderer*>();
  return *v;
}
std::uint64_t made = 0;
}  // namespace

MeshRenderer::MeshRenderer() {
  all().push_back(this);
  ++made;
}

MeshRenderer::~MeshRenderer() {
  list().remove(this);
  std::erase(all(), this);
}
void MeshRenderer::onEnabled() { list().add(this); }
void MeshRenderer::onDisabled() { list().remove(this); }
const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() { return list().items(); }
const std::vector<MeshRenderer*>& MeshRenderer::allRenderers() { return all(); }
std::uint64_t MeshRenderer::madeCount() { return made; }
Engine* MeshRenderer::liveEngine() const { return attached() ? object().engine() : nullptr; }

float MeshRenderer::blendShapeWeight(int index) const {
  return index >= 0 && index < kMaxBlendShapes ? weights_[static_cast<size_t>(index)] : 0.0f;
}

void MeshRenderer::setBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= kMaxBlendShapes) return;
  // NaN would spread into every vertex of the shape; it reads as 0.
  weights_[static_cast<size_t>(index)] = weight > 0.0f ? std::min(weight, 100.0f) : 0.0f;
}

}  // namespace engine
