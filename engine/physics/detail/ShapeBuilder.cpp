/*
 * Turns collider geometry and a scale into Bullet shapes, together with the volume that later
 * decides how a body's mass is shared. Convex kinds pass through convexSize, which works out safe
 * dimensions, and then makeConvex, which builds either on the heap or inside an existing shape.
 * Meshes take their own path, are checked index by index and report a volume of zero.
 * compoundInertia reads the volumes back through each child shape's user pointer, which must
 * therefore point to its ColliderState.
 */
#include "engine/physics/detail/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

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

// Returns an empty result when the index list is unusable, so the caller must test `shape` for
// null.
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
  // The array and the shape keep raw pointers into this block. It lives on the heap so that moving
  // the unique_ptr leaves those addresses valid, and neither vector may grow once the array is
  // made.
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

namespace {

// Sizes of a convex shape at a scale.
struct ConvexSize {
  ColliderShape::Kind kind;
  btVector3 half{0, 0, 0};  // box
  float margin = kDefaultMargin;
  float radius = 0;         // sphere, capsule
  float cylinder = 0;       // capsule: length between the cap centres
  int axis = 1;
  float volume = 0;
};

// Gives sizes that are at least kMinExtent, whatever the sign of the scale. A mesh has no sizes
// here and keeps volume 0.
ConvexSize convexSize(const ColliderShape& g, glm::vec3 scale) {
  scale = glm::abs(scale);
  ConvexSize out{g.kind};
  switch (g.kind) {
    case ColliderShape::Kind::Box: {
      glm::vec3 half = glm::max(glm::abs(g.size) * scale * 0.5f, glm::vec3(kMinExtent));
      out.half = toBt(half);
      // Thin boxes get a thinner margin, so that it stays well inside them: a smallest half extent
      // of 0.05 gives 0.2 * 0.05 = 0.01 instead of 0.04.
      out.margin = std::min(kDefaultMargin, 0.2f * std::min({half.x, half.y, half.z}));
      out.volume = 8.0f * half.x * half.y * half.z;
      break;
    }
    case ColliderShape::Kind::Sphere:
      // A sphere cannot be stretched, so the largest scale axis sets its radius.
      out.radius = std::max(std::abs(finiteOr(g.radius, 0.5f)) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
      out.volume = 4.0f / 3.0f * kPi * out.radius * out.radius * out.radius;
      break;
    case ColliderShape::Kind::Capsule: {
      out.axis = std::clamp(g.axis, 0, 2);
      const float across = std::max(scale[(out.axis + 1) % 3], scale[(out.axis + 2) % 3]);
      out.radius = std::max(std::abs(finiteOr(g.radius, 0.5f)) * across, kMinExtent);
      // The height includes both caps: height 2 and radius 0.5 leave 2 - 2 * 0.5 = 1 between the
      // cap centres. A capsule shorter than its own diameter becomes a ball.
      out.cylinder = std::max(std::abs(finiteOr(g.height, 2.0f)) * scale[out.axis] - 2.0f * out.radius, 0.0f);
      out.volume = kPi * out.radius * out.radius * out.cylinder + 4.0f / 3.0f * kPi * out.radius * out.radius * out.radius;
      break;
    }
    case ColliderShape::Kind::Mesh:
      break;
  }
  return out;
}

// Constructs the shape in `reuse` when that already holds one of the same type (no allocation),
// else on the heap. Returns null for a type mismatch when `reuseOnly`.
template <class Shape, class... Args>
btCollisionShape* construct(btCollisionShape* reuse, bool reuseOnly, Args... args) {
  // Only an exact type match makes the old storage the right size for the new object. The test
  // comes before the destructor runs, so a mismatch leaves the old shape intact.
  if (reuse && typeid(*reuse) == typeid(Shape)) {
    reuse->~btCollisionShape();
    return new (reuse) Shape(args...);
  }
  return reuseOnly ? nullptr : new Shape(args...);
}

btCollisionShape* makeConvex(const ConvexSize& c, btCollisionShape* reuse, bool reuseOnly) {
  switch (c.kind) {
    case ColliderShape::Kind::Box: {
      btCollisionShape* shape = construct<btBoxShape>(reuse, reuseOnly, c.half);
      if (shape) shape->setMargin(c.margin);
      return shape;
    }
    case ColliderShape::Kind::Sphere:
      return construct<btSphereShape>(reuse, reuseOnly, c.radius);
    case ColliderShape::Kind::Capsule:
      // Each axis is a type of its own, so a capsule whose axis changed cannot be rebuilt in
      // place.
      if (c.axis == 0) return construct<btCapsuleShapeX>(reuse, reuseOnly, c.radius, c.cylinder);
      if (c.axis == 1) return construct<btCapsuleShape>(reuse, reuseOnly, c.radius, c.cylinder);
      return construct<btCapsuleShapeZ>(reuse, reuseOnly, c.radius, c.cylinder);
    case ColliderShape::Kind::Mesh:
      break;
  }
  return nullptr;
}

}  // namespace

BuiltShape buildShape(const ColliderShape& g, glm::vec3 scale, const SceneObject& context) {
  if (g.kind == ColliderShape::Kind::Mesh) {
    if (!g.vertices || !g.indices) return {};
    return buildMesh(g, glm::abs(scale), context);
  }
  const ConvexSize size = convexSize(g, scale);
  BuiltShape out;
  out.shape.reset(makeConvex(size, nullptr, false));
  out.volume = size.volume;
  return out;
}

// The shape keeps its address, so pointers to it stay good. On false, both the shape and `volume`
// are unchanged.
bool rescaleInPlace(const ColliderShape& g, glm::vec3 scale, btCollisionShape& shape, float& volume) {
  if (g.kind == ColliderShape::Kind::Mesh) return false;
  const ConvexSize size = convexSize(g, scale);
  // Constructing the shape again resets its user pointer, which leads back to the collider; it is
  // saved here and restored below.
  void* user = shape.getUserPointer();
  if (!makeConvex(size, &shape, true)) return false;
  shape.setUserPointer(user);
  volume = size.volume;
  return true;
}

// Adds up each child's inertia, turned into the body's axes and moved to its origin. Only the
// diagonal of the sum is returned.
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
    // Volumes 1 and 3 with a mass of 8 get 2 and 6.
    const float m = mass * (s ? s->volume : 0.0f) / totalVolume;
    // Children without volume, such as meshes, add nothing and are not asked for an inertia.
    if (m <= 0) continue;
    btVector3 local;
    shape->calculateLocalInertia(m, local);
    const btTransform& t = compound.getChildTransform(i);
    glm::mat3 r;
    // Bullet indexes its basis by row first and glm by column first, hence the swapped indices.
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) r[c][k] = t.getBasis()[k][c];
    glm::mat3 rotated = r * glm::mat3(glm::vec3(local.x(), 0, 0), glm::vec3(0, local.y(), 0),
                                      glm::vec3(0, 0, local.z())) * glm::transpose(r);
    // Parallel axes: the child's centre sits away from the body's origin.
    glm::vec3 d = toGlm(t.getOrigin());
    // A mass of 3 sitting 2 along x adds 3 * 4 = 12 about y and z, and nothing about x.
    glm::mat3 shift = m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    sum += rotated + shift;
  }
  // Bullet reads a zero inertia as an axis that cannot turn, so each axis keeps a little.
  const float floor = 1e-6f * mass;
  return {std::max(sum[0][0], floor), std::max(sum[1][1], floor), std::max(sum[2][2], floor)};
}

}  // namespace engine::detail
