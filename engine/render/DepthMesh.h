#pragma once
// What a depth-only pass (the shadow map) needs of a mesh: its positions, with the vertices that
// sit at the same place (split only for their normals, colours or texture coordinates) merged.
// A flat-shaded box drops from 24 vertices to 8, and a software rasteriser pays per vertex.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace engine {

struct DepthMesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> blendOffsets;  // of blend shape 0, one per position; empty without shapes
  std::vector<std::uint32_t> indices;   // the mesh's triangles over `positions`
};

DepthMesh makeDepthMesh(const Mesh& mesh);

}  // namespace engine
