/*
 * Turns mesh descriptions into shared meshes. meshFromData() sends a primitive's name to
 * primitiveMesh() and a parts object to buildMesh(), and each route has a static cache behind its
 * own mutex. buildMesh() runs the parts through addPart() into one MeshBuilder, bakes each blend
 * shape as a full list of moved positions, then adds the coarser levels, which call buildMesh()
 * again without levels of their own.
 */
#include "engine/render/MeshParts.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLevels.h"

namespace engine {

namespace {

void addPart(MeshBuilder& b, const MeshPart& p) {
  glm::vec3 s = glm::max(p.size, glm::vec3(0.0f));
  b.setColor(p.color);
  int seg = p.segments;
  switch (p.shape) {
    case PrimitiveShape::Box:
      b.setTransform(p.position, p.rotation);
      b.box(s);
      break;
    case PrimitiveShape::RoundedBox:
      b.setTransform(p.position, p.rotation);
      b.roundedBox(s, p.radius, seg > 0 ? seg : 3, p.cellSize);
      break;
    case PrimitiveShape::Cylinder:
      // A unit cylinder stretched by the size, so unequal x and z make it elliptical; cone and
      // sphere work the same way.
      b.setTransform(p.position, p.rotation, {s.x, s.y, s.z});
      b.cylinder(0.5f, 1.0f, seg > 0 ? seg : 16);
      break;
    case PrimitiveShape::Cone:
      b.setTransform(p.position, p.rotation, {s.x, s.y, s.z});
      b.cone(0.5f, 1.0f, seg > 0 ? seg : 16);
      break;
    case PrimitiveShape::Sphere:
      b.setTransform(p.position, p.rotation, {s.x, s.y, s.z});
      b.sphere(0.5f, seg > 0 ? seg : 16, seg > 0 ? std::max(2, seg / 2 + 1) : 10);
      break;
    case PrimitiveShape::Capsule: {
      // Round caps stay round: the diameter comes from x, the height from y, z squeezes.
      float d = std::max(s.x, 1e-4f);
      // With size x 2 and z 1, d is 2 and z is scaled by 0.5; the floor on d keeps that division
      // finite.
      b.setTransform(p.position, p.rotation, {1.0f, 1.0f, s.z / d});
      b.capsule(d * 0.5f, std::max(s.y, d), seg > 0 ? seg : 16);
      break;
    }
    case PrimitiveShape::Plane:
      b.setTransform(p.position, p.rotation);
      b.plane(s.x, s.z, seg > 0 ? seg : 1);
      break;
  }
}

}  // namespace

void applyDents(const Mesh& mesh, std::span<const MeshDent> dents, std::vector<glm::vec3>& out) {
  out.clear();
  for (const Vertex& v : mesh.vertices()) {
    glm::vec3 p = v.position;
    for (const MeshDent& d : dents) {
      float r = std::max(d.radius, 1e-4f);
      // Measured from the undented position, so overlapping dents add up whatever their order. At
      // half the radius t is 0.5 and the vertex takes half the offset.
      float dist = glm::length(v.position - d.center);
      if (dist >= r) continue;
      float t = 1.0f - dist / r;
      p += d.offset * (t * t * (3.0f - 2.0f * t));  // smooth falloff to the rim
    }
    out.push_back(p);
  }
}

MeshPtr buildMesh(const MeshDesc& desc, bool withLevels) {
  MeshBuilder b;
  for (const MeshPart& p : desc.parts) addPart(b, p);
  auto mesh = std::make_shared<Mesh>(b.buildMesh());
  std::vector<glm::vec3> target;
  for (const BlendShapeDesc& s : desc.blendShapes) {
    applyDents(*mesh, s.dents, target);
    mesh->addBlendShape(s.name, target);
  }
  if (withLevels) addCoarserLevels(*mesh, desc);
  return mesh;
}

MeshPtr primitiveMesh(PrimitiveShape shape) {
  static std::mutex mutex;
  static std::map<PrimitiveShape, MeshPtr> cache;
  // Held through the build, so that two threads asking for one shape cannot both make it.
  std::lock_guard lock(mutex);
  MeshPtr& m = cache[shape];
  if (!m) {
    MeshDesc d;
    d.parts.push_back(MeshPart{});
    d.parts.back().shape = shape;
    m = buildMesh(d);
  }
  return m;
}

MeshPtr meshFromData(const Json& value, LoadContext& ctx) {
  if (value.is_null()) return nullptr;
  if (value.is_string()) {
    PrimitiveShape shape{};
    FieldCodec<PrimitiveShape>::read(value, shape, ctx);
    return primitiveMesh(shape);
  }
  if (!value.is_object()) detail::typeError("a primitive name or {\"parts\": [...]}", value);
  // Same text, same mesh: keys are sorted, so equal descriptions print alike.
  static std::mutex mutex;
  static std::map<std::string, MeshPtr, std::less<>> cache;
  std::string key = value.dump();
  {
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
  }
  MeshDesc desc;
  FieldCodec<MeshDesc>::read(value, desc, ctx);
  MeshPtr mesh = buildMesh(desc);
  // The lock was free during the build, so another thread may have stored the same key meanwhile;
  // emplace then keeps that entry, and this call returns it and drops its own mesh.
  std::lock_guard lock(mutex);
  return cache.emplace(std::move(key), mesh).first->second;
}

}  // namespace engine
