#pragma once
// Draws a mesh with a material at its object's transform. Identical meshes are drawn together.
// Blend-shape weights (0..100) deform the mesh by its shapes; the GPU path draws shape 0.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshParts.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  static constexpr int kMaxBlendShapes = 8;

  MeshPtr mesh;
  Material material;
  bool castShadows = true;
  bool receiveShadows = true;

  static void describe(Fields<MeshRenderer>& f) { describeAs(f); }
  // The same fields for a derived renderer.
  template <class Self>
  static void describeAs(Fields<Self>& f) {
    f("mesh", static_cast<MeshPtr Self::*>(&MeshRenderer::mesh))(
        "material", static_cast<Material Self::*>(&MeshRenderer::material))(
        "castShadows", static_cast<bool Self::*>(&MeshRenderer::castShadows))(
        "receiveShadows", static_cast<bool Self::*>(&MeshRenderer::receiveShadows));
  }

  MeshRenderer();
  ~MeshRenderer() override;

  // The weight of a shape, 0 for indices outside 0..kMaxBlendShapes-1.
  float blendShapeWeight(int index) const;
  // Clamped to 0..100; indices outside 0..kMaxBlendShapes-1 are ignored.
  void setBlendShapeWeight(int index, float weight);
  std::span<const float> blendShapeWeights() const { return weights_; }

  // Mesh renderers of active objects, in the order they were enabled.
  static const std::vector<MeshRenderer*>& enabledRenderers();
  // Every mesh renderer that exists, shown or not, and how many have been made so far: the
  // renderer uploads their meshes when objects are made, not mid-play when they first show.
  static const std::vector<MeshRenderer*>& allRenderers();
  static std::uint64_t madeCount();
  // The engine of the renderer's object; null in a template or before it is attached.
  Engine* liveEngine() const;

 protected:
  void onEnabled() override;
  void onDisabled() override;

 private:
  std::array<float, kMaxBlendShapes> weights_{};
};

// The same renderer under the name the game's data uses for deforming meshes.
class SkinnedMeshRenderer : public MeshRenderer {
 public:
  static void describe(Fields<SkinnedMeshRenderer>& f) { describeAs(f); }
};

}  // namespace engine
