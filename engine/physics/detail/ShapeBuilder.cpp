#include "engine/physics/detail/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine::detail {
namespace {

// Bullet misbehaves on degenerate shapes; a collider scaled to nothing keeps a sliver.
constexpr float kMinExtent = 1e-3f;
constexpr float kDefaultMargin = 0.04f;
constexpr float kPi = 3.14159265358979f;

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

BuiltShape buildMesh(const ColliderShape& g, glm::vec3 scale, const SceneObject& context) {
  BuiltShape out;
  const auto& verts = *g.vertices;
  const auto& idx = *g.indices;
  if (idx.empty() || idx.size() % 3 != 0) {
    log::error("MeshCollider: needs three indices per triangle, got " + std::to_string(idx.size()) +
                   "; the mesh is left out",
               &context);
    return out;
  }
  for (int i : idx)
    if (i < 0 || static_cast<size_t>(i) >= verts.size()) {
      log::error("MeshCollider: index " + std::to_string(i) + " is outside the " + std::to_string(verts.size()) +
                     " vertices; the mesh is left out",
                 &context);
      return out;
    }
  auto mesh = std::make_unique<MeshData>();
  mesh->vertices.reserve(verts.size() * 3);
  for (glm::vec3 v : verts) {
    glm::vec3 s = v * scale;
    mesh->vertices.insert(mesh->vertices.end(), {s.x, s.y, s.z});
  }
  mesh->indices = idx;
  mesh->array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(idx.size() / 3), mesh->indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(verts.size()), mesh->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
  out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
  out.mesh = std::move(mesh);
  return out;
}

}  // namespace

BuiltShape buildShape(const ColliderShape& g, glm::vec3 scale, const SceneObject& context) {
  scale = glm::abs(scale);
  BuiltShape out;
  switch (g.kind) {
    case ColliderShape::Kind::Box: {
      glm::vec3 half = glm::max(glm::abs(g.size) * scale * 0.5f, glm::vec3(kMinExtent));
      auto box = std::make_unique<btBoxShape>(toBt(half));
      box->setMargin(std::min(kDefaultMargin, 0.2f * std::min({half.x, half.y, half.z})));
      out.volume = 8.0f * half.x * half.y * half.z;
      out.shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere: {
      float r = std::max(std::abs(finiteOr(g.radius, 0.5f)) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
      out.volume = 4.0f / 3.0f * kPi * r * r * r;
      out.shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(g.axis, 0, 2);
      const float along = scale[axis];
      const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      float r = std::max(std::abs(finiteOr(g.radius, 0.5f)) * across, kMinExtent);
      float cylinder = std::max(std::abs(finiteOr(g.height, 2.0f)) * along - 2.0f * r, 0.0f);
      out.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
      if (axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 1) out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      else out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      break;
    }
    case ColliderShape::Kind::Mesh:
      if (!g.vertices || !g.indices) return out;
      return buildMesh(g, scale, context);
  }
  return out;
}

btVector3 compoundInertia(const btCompoundShape& compound, float mass) {
  const int n = compound.getNumChildShapes();
  float totalVolume = 0;
  for (int i = 0; i < n; ++i) {
    const auto* s = static_cast<const ColliderState*>(compound.getChildShape(i)->getUserPointer());
    totalVolume += s ? s->volume : 0.0f;
  }
  if (n == 0 || totalVolume <= 0) {
    // No shape to go by: a solid ball half a metre across.
    float i = 0.4f * mass * 0.25f * 0.25f;
    return {i, i, i};
  }
  glm::mat3 sum(0.0f);
  for (int i = 0; i < n; ++i) {
    const btCollisionShape* shape = compound.getChildShape(i);
    const auto* s = static_cast<const ColliderState*>(shape->getUserPointer());
    const float m = mass * (s ? s->volume : 0.0f) / totalVolume;
    if (m <= 0) continue;
    btVector3 local;
    shape->calculateLocalInertia(m, local);
    const btTransform& t = compound.getChildTransform(i);
    glm::mat3 r;
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) r[c][k] = t.getBasis()[k][c];
    glm::mat3 rotated = r * glm::mat3(glm::vec3(local.x(), 0, 0), glm::vec3(0, local.y(), 0),
                                      glm::vec3(0, 0, local.z())) * glm::transpose(r);
    // Parallel axes: the child's centre sits away from the body's origin.
    glm::vec3 d = toGlm(t.getOrigin());
    glm::mat3 shift = m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    sum += rotated + shift;
  }
  const float floor = 1e-6f * mass;
  return {std::max(sum[0][0], floor), std::max(sum[1][1], floor), std::max(sum[2][2], floor)};
}

}  // namespace engine::detail
