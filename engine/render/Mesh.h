#pragma once
// Triangle mesh data on the CPU: positions, normals, vertex colours, texture coordinates and
// optional blend shapes (offsets applied by a weight 0..100). Immutable once shared; the renderer
// uploads each mesh once, keyed by its id.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec4 color{1.0f};
  glm::vec2 uv{0.0f};
};

// A second vertex set held as offsets from the base vertices.
struct BlendShape {
  std::string name;
  std::vector<glm::vec3> positionOffsets;  // one per vertex
  std::vector<glm::vec3> normalOffsets;    // one per vertex
};

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
};

class Mesh;
using MeshPtr = std::shared_ptr<const Mesh>;

class Mesh {
 public:
  // A coarser stand-in: at most `error` metres from the true shape this mesh approximates.
  struct Level {
    MeshPtr mesh;
    float error = 0;
  };

  Mesh();
  Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

  std::uint64_t id() const { return id_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<BlendShape>& blendShapes() const { return blendShapes_; }
  int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
  const Bounds& bounds() const { return bounds_; }  // of the base vertices and every full shape

  // The shape given as target positions (one per vertex); normals of the target come from its faces.
  // Returns false (and adds nothing) when the count does not match.
  bool addBlendShape(std::string name, std::span<const glm::vec3> targetPositions);

  // Coarser levels, coarsest last, each with fewer triangles and a larger error; they carry the
  // same blend shapes. Added before the mesh is shared.
  const std::vector<Level>& coarserLevels() const { return levels_; }
  void addCoarserLevel(MeshPtr mesh, float error) { levels_.push_back({std::move(mesh), error}); }

  // Vertices with the shapes applied at weights 0..100 (missing weights count as 0).
  void blend(std::span<const float> weights, std::vector<Vertex>& out) const;

  // Normals from the faces around each vertex (flat where vertices are not shared).
  static void computeNormals(std::span<const glm::vec3> positions, std::span<const std::uint32_t> indices,
                             std::vector<glm::vec3>& out);

 private:
  void updateBounds();

  std::uint64_t id_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<BlendShape> blendShapes_;
  std::vector<Level> levels_;
  Bounds bounds_;
};

}  // namespace engine
