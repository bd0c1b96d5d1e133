#pragma once
// Builds meshes from procedural primitives, each placed by a transform and coloured. Triangles wind
// so that cross(b - a, c - a) points out of the surface.
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
 public:
  // Placement and colour of the primitives added next.
  void setTransform(const glm::mat4& m);
  void setTransform(glm::vec3 position, glm::quat rotation = {1, 0, 0, 0}, glm::vec3 scale = glm::vec3(1.0f));
  void setColor(glm::vec4 color) { color_ = color; }

  // Every primitive is centred on the origin; round ones stand along y.
  void box(glm::vec3 size);
  // Edges rounded with `radius` (clamped to half the smallest side), `segments` steps per rounding.
  // With a `cellSize`, the flat span of each face is cut into cells at most that long, so that a
  // blend shape has vertices to move in the middle of a face.
  void roundedBox(glm::vec3 size, float radius, int segments = 3, float cellSize = 0);
  void cylinder(float radius, float height, int segments = 16);
  // Base at -height/2, tip at +height/2.
  void cone(float radius, float height, int segments = 16);
  void sphere(float radius, int segments = 16, int rings = 10);
  // Height includes both caps (at least 2 × radius).
  void capsule(float radius, float height, int segments = 16, int rings = 8);
  // In the xz plane facing up, `subdivisions` quads along each side.
  void plane(float width, float depth, int subdivisions = 1);

  size_t vertexCount() const { return vertices_.size(); }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  MeshPtr build() const;
  Mesh buildMesh() const { return Mesh(vertices_, indices_); }

 private:
  std::uint32_t add(glm::vec3 p, glm::vec3 n, glm::vec2 uv);
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);  // a b c d around the face
  // A grid of rows × columns quads from vertex `first`, rows of columns + 1 vertices.
  void grid(std::uint32_t first, int rows, int columns);
  void disc(glm::vec3 center, float radius, float y, bool up, int segments);

  glm::mat4 transform_{1.0f};
  glm::mat3 normalTransform_{1.0f};
  bool mirrored_ = false;
  glm::vec4 color_{1.0f};
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace engine
