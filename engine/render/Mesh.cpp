/*
 * Holds triangle data with its blend shapes and bounding box, under an id taken from a
 * process-wide counter. addBlendShape() stores a target as offsets, with normals from
 * computeNormals(), and then refreshes the bounds; blend() adds the weighted offsets to a copy of
 * the base vertices. Each shape must have one offset per vertex, since the loops index both
 * together.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

#include <glm/geometric.hpp>

namespace engine {

namespace {
std::uint64_t nextMeshId() {
  // Atomic, so meshes constructed on different threads get different ids.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

Mesh::Mesh() : id_(nextMeshId()) {}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : id_(nextMeshId()), vertices_(std::move(vertices)), indices_(std::move(indices)) {
  // Indices past the vertices would read outside the buffers on the GPU.
  size_t whole = indices_.size() - indices_.size() % 3;
  indices_.resize(whole);
  std::erase_if(indices_, [&](std::uint32_t i) { return i >= vertices_.size(); });
  indices_.resize(indices_.size() - indices_.size() % 3);
  updateBounds();
}

void Mesh::updateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  bounds_.min = bounds_.max = vertices_.front().position;
  auto grow = [&](glm::vec3 p) {
    bounds_.min = glm::min(bounds_.min, p);
    bounds_.max = glm::max(bounds_.max, p);
  };
  for (const Vertex& v : vertices_) grow(v.position);
  // Each shape counts at full weight by itself. At a partial weight its positions lie between base
  // and target, so the box holds them too.
  for (const BlendShape& s : blendShapes_)
    for (size_t i = 0; i < vertices_.size(); ++i) grow(vertices_[i].position + s.positionOffsets[i]);
}

bool Mesh::addBlendShape(std::string name, std::span<const glm::vec3> targetPositions) {
  if (targetPositions.size() != vertices_.size()) return false;
  std::vector<glm::vec3> normals;
  computeNormals(targetPositions, indices_, normals);
  BlendShape shape{std::move(name), {}, {}};
  shape.positionOffsets.resize(vertices_.size());
  shape.normalOffsets.resize(vertices_.size());
  for (size_t i = 0; i < vertices_.size(); ++i) {
    shape.positionOffsets[i] = targetPositions[i] - vertices_[i].position;
    shape.normalOffsets[i] = normals[i] - vertices_[i].normal;
  }
  blendShapes_.push_back(std::move(shape));
  updateBounds();
  return true;
}

void Mesh::blend(std::span<const float> weights, std::vector<Vertex>& out) const {
  out.assign(vertices_.begin(), vertices_.end());
  for (size_t s = 0; s < blendShapes_.size() && s < weights.size(); ++s) {
    // Weight 25 scales the offsets by 0.25; 150 is clamped to 100, and -10 to 0, which skips the
    // shape.
    float w = std::clamp(weights[s], 0.0f, 100.0f) / 100.0f;
    if (w == 0.0f) continue;
    const BlendShape& shape = blendShapes_[s];
    for (size_t i = 0; i < out.size(); ++i) {
      out[i].position += shape.positionOffsets[i] * w;
      out[i].normal += shape.normalOffsets[i] * w;
    }
  }
  // Adding offsets changes a normal's length. A zero sum stays as it is, since normalizing it
  // would divide by zero.
  for (Vertex& v : out)
    if (glm::dot(v.normal, v.normal) > 0) v.normal = glm::normalize(v.normal);
}

void Mesh::computeNormals(std::span<const glm::vec3> positions, std::span<const std::uint32_t> indices,
                          std::vector<glm::vec3>& out) {
  out.assign(positions.size(), glm::vec3(0.0f));
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // Area-weighted: the cross product's length is twice the triangle's area.
    glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    out[a] += n;
    out[b] += n;
    out[c] += n;
  }
  // A vertex in no triangle, or whose faces cancel out, has a near-zero sum and gets +Y.
  for (glm::vec3& n : out) n = glm::dot(n, n) > 1e-20f ? glm::normalize(n) : glm::vec3(0, 1, 0);
}

}  // namespace engine
