#include "engine/render/MeshLevels.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

constexpr int kDefaultRoundSegments = 16;  // cylinders, cones, spheres and capsules
constexpr int kDefaultRoundedBoxSegments = 3;
constexpr int kCapsuleRings = 8;
constexpr int kFewestRoundSegments = 6;  // a hexagon still reads as round from afar

// The gap between an arc of `radius` and its chord over `angle` radians.
float chordGap(float radius, float angle) { return radius * (1.0f - std::cos(angle * 0.5f)); }
// The same for a patch curved both ways: the flat cell's middle sinks by about its diagonal's gap.
float cellGap(float radius, float angleU, float angleV) { return chordGap(radius, std::hypot(angleU, angleV)); }

float roundedBoxRadius(const MeshPart& p) {
  glm::vec3 h = glm::max(p.size, glm::vec3(0.0f)) * 0.5f;
  return std::clamp(p.radius, 0.0f, std::min({h.x, h.y, h.z}));
}

// Each face of a rounded box meets its edge's quarter circle halfway round, so every half of the
// arc is cut at the angles atan(cos(90° i / s)): the widest piece, curved both ways in the
// corners, sets the error.
float roundedBoxError(float radius, int segments) {
  float widest = 0, previous = glm::quarter_pi<float>();
  for (int i = 1; i <= segments; ++i) {
    float a = std::atan(std::cos(glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(segments)));
    widest = std::max(widest, previous - a);
    previous = a;
  }
  return cellGap(radius, widest, widest);
}

int segmentsOr(const MeshPart& p, int fallback) { return p.segments > 0 ? p.segments : fallback; }

// Half the segments, never below a hexagon; 0 when it cannot go coarser.
int halved(int segments) {
  if (segments <= kFewestRoundSegments) return 0;
  return std::max(segments / 2, kFewestRoundSegments);
}

int triangleCount(const Mesh& m) { return static_cast<int>(m.indices().size() / 3); }

}  // namespace

float tessellationError(const MeshPart& p) {
  glm::vec3 s = glm::max(p.size, glm::vec3(0.0f));
  float roundRadius = std::max(s.x, s.z) * 0.5f;
  switch (p.shape) {
    case PrimitiveShape::Box:
    case PrimitiveShape::Plane:
      return 0.0f;
    case PrimitiveShape::RoundedBox:
      return roundedBoxError(roundedBoxRadius(p), segmentsOr(p, kDefaultRoundedBoxSegments));
    case PrimitiveShape::Cylinder:
    case PrimitiveShape::Cone:
      return chordGap(roundRadius, glm::two_pi<float>() / static_cast<float>(segmentsOr(p, kDefaultRoundSegments)));
    case PrimitiveShape::Sphere: {
      // The builder's rings: 10 by default, else half the segments and one.
      int n = segmentsOr(p, kDefaultRoundSegments), rings = p.segments > 0 ? std::max(2, n / 2 + 1) : 10;
      float r = std::max(s.y, std::max(s.x, s.z)) * 0.5f;
      return cellGap(r, glm::two_pi<float>() / static_cast<float>(n), glm::pi<float>() / static_cast<float>(rings));
    }
    case PrimitiveShape::Capsule: {
      int n = segmentsOr(p, kDefaultRoundSegments);
      return cellGap(roundRadius, glm::two_pi<float>() / static_cast<float>(n),
                     glm::pi<float>() / static_cast<float>(kCapsuleRings));
    }
  }
  return 0.0f;
}

bool coarsen(MeshPart& p, float& error) {
  switch (p.shape) {
    case PrimitiveShape::Box:
    case PrimitiveShape::Plane:
      return false;
    case PrimitiveShape::RoundedBox: {
      float r = roundedBoxRadius(p);
      if (r <= 0) return false;
      int s = segmentsOr(p, kDefaultRoundedBoxSegments);
      if (s > 1) {
        p.segments = s - 1;
        error = tessellationError(p);
      } else if (p.cellSize > 0) {
        return false;  // its cells carry the dents a plain box would lose
      } else {
        // Square corners: the farthest a corner stands out of the rounded one.
        p.shape = PrimitiveShape::Box;
        error = r * (std::sqrt(3.0f) - 1.0f);
      }
      return true;
    }
    case PrimitiveShape::Cylinder:
    case PrimitiveShape::Cone:
    case PrimitiveShape::Sphere:
    case PrimitiveShape::Capsule: {
      int next = halved(segmentsOr(p, kDefaultRoundSegments));
      if (next == 0) return false;
      p.segments = next;
      error = tessellationError(p);
      return true;
    }
  }
  return false;
}

void addCoarserLevels(Mesh& mesh, const MeshDesc& desc) {
  MeshDesc level = desc;
  std::vector<float> errors;
  errors.reserve(level.parts.size());
  for (const MeshPart& p : level.parts) errors.push_back(tessellationError(p));
  int trianglesBefore = triangleCount(mesh);
  for (;;) {
    bool changed = false;
    for (size_t i = 0; i < level.parts.size(); ++i) changed |= coarsen(level.parts[i], errors[i]);
    if (!changed) return;
    MeshPtr coarse = buildMesh(level, /*withLevels=*/false);
    // A level that saves little is not worth a batch of its own.
    if (triangleCount(*coarse) > trianglesBefore * 4 / 5) continue;
    trianglesBefore = triangleCount(*coarse);
    mesh.addCoarserLevel(std::move(coarse), *std::max_element(errors.begin(), errors.end()));
  }
}

const MeshPtr& coarsestWithin(const MeshPtr& mesh, float error) {
  if (!mesh) return mesh;
  const MeshPtr* best = &mesh;
  for (const Mesh::Level& l : mesh->coarserLevels()) {
    if (l.error > error) break;
    best = &l.mesh;
  }
  return *best;
}

}  // namespace engine
