/*
 * Builds a smaller copy of a mesh for depth-only drawing by merging vertices that share both
 * position and blend movement. Each vertex is looked up in a hash map that gives its merged index,
 * and the triangles are then rewritten through that table.
 */
#include "engine/render/DepthMesh.h"

#include <cstring>
#include <functional>
#include <unordered_map>

namespace engine {

namespace {

// A vertex as the depth pass sees it: where it is, and where blend shape 0 moves it.
struct Place {
  glm::vec3 position;
  glm::vec3 offset;
  bool operator==(const Place& o) const { return position == o.position && offset == o.offset; }
};

struct PlaceHash {
  size_t operator()(const Place& p) const {
    float f[6] = {p.position.x, p.position.y, p.position.z, p.offset.x, p.offset.y, p.offset.z};
    size_t h = 0;
    for (float v : f) {
      std::uint32_t bits = 0;
      std::memcpy(&bits, &v, sizeof bits);
      h = h * 1000003u ^ std::hash<std::uint32_t>()(bits);
    }
    return h;
  }
};

}  // namespace

DepthMesh makeDepthMesh(const Mesh& mesh) {
  DepthMesh out;
  const auto& vertices = mesh.vertices();
  const BlendShape* shape = mesh.blendShapeCount() > 0 ? &mesh.blendShapes().front() : nullptr;
  std::unordered_map<Place, std::uint32_t, PlaceHash> merged;
  merged.reserve(vertices.size());
  std::vector<std::uint32_t> remap(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    // The offset is part of the key: two vertices at one spot that the blend shape moves apart
    // must stay separate.
    Place p{vertices[i].position, shape ? shape->positionOffsets[i] : glm::vec3(0.0f)};
    // The value is the next free index, used only if the place is new; otherwise the earlier index
    // stands.
    auto [it, added] = merged.emplace(p, static_cast<std::uint32_t>(out.positions.size()));
    if (added) {
      out.positions.push_back(p.position);
      if (shape) out.blendOffsets.push_back(p.offset);
    }
    remap[i] = it->second;
  }
  out.indices.reserve(mesh.indices().size());
  // Vertices at places A, B, A, C remap to 0, 1, 0, 2, so triangle 1, 2, 3 becomes 1, 0, 2.
  for (std::uint32_t i : mesh.indices()) out.indices.push_back(remap[i]);
  return out;
}

}  // namespace engine
