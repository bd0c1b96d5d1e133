#pragma once
// Meshes composed in data from procedural primitives:
//
//   "mesh": {"parts": [{"shape": "roundedBox", "size": [1.8, 0.6, 4], "radius": 0.2, "color": "#e8463c"},
//                      {"shape": "box", "size": [1.5, 0.5, 2], "position": [0, 0.55, -0.3]}],
//            "blendShapes": [{"name": "dent", "dents": [{"center": [0, 0.3, 2], "radius": 1, "offset": [0, -0.2, -0.4]}]}]}
//
// or one primitive by name ("mesh": "box"). Equal descriptions share one mesh, so the renderer can
// draw them together.
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Fields.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveShape { Box, RoundedBox, Cylinder, Sphere, Capsule, Cone, Plane };
inline std::span<const char* const> enumNames(PrimitiveShape) {
  static const char* const names[] = {"box", "roundedBox", "cylinder", "sphere", "capsule", "cone", "plane"};
  return names;
}

// One primitive filling the box `size` (round shapes stand along y; a plane lies in xz).
struct MeshPart {
  PrimitiveShape shape = PrimitiveShape::Box;
  glm::vec3 size{1.0f};
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec4 color{1.0f};
  float radius = 0.1f;  // rounded box edges
  int segments = 0;     // 0: the shape's default
  float cellSize = 0;   // rounded boxes: flat spans cut into cells at most this long (room for dents); 0: one span

  static void describe(Fields<MeshPart>& f) {
    f("shape", &MeshPart::shape)("size", &MeshPart::size)("position", &MeshPart::position)(
        "rotation", &MeshPart::rotation)("color", &MeshPart::color)("radius", &MeshPart::radius)(
        "segments", &MeshPart::segments)("cellSize", &MeshPart::cellSize);
  }
};

// Pushes the vertices within `radius` of `center` by up to `offset`, fading out towards the edge.
struct MeshDent {
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  glm::vec3 offset{0.0f, -0.1f, 0.0f};

  static void describe(Fields<MeshDent>& f) {
    f("center", &MeshDent::center)("radius", &MeshDent::radius)("offset", &MeshDent::offset);
  }
};

struct BlendShapeDesc {
  std::string name;
  std::vector<MeshDent> dents;

  static void describe(Fields<BlendShapeDesc>& f) {
    f("name", &BlendShapeDesc::name)("dents", &BlendShapeDesc::dents);
  }
};

struct MeshDesc {
  std::vector<MeshPart> parts;
  std::vector<BlendShapeDesc> blendShapes;

  static void describe(Fields<MeshDesc>& f) {
    f("parts", &MeshDesc::parts)("blendShapes", &MeshDesc::blendShapes);
  }
};

// Builds the mesh of a description (not cached), with its coarser levels unless told not to.
MeshPtr buildMesh(const MeshDesc& desc, bool withLevels = true);
// The target positions of a dented mesh, for Mesh::addBlendShape.
void applyDents(const Mesh& mesh, std::span<const MeshDent> dents, std::vector<glm::vec3>& out);
// A unit primitive (fills a 1 m box), shared.
MeshPtr primitiveMesh(PrimitiveShape shape);

// The shared mesh of a data description, built on first use.
MeshPtr meshFromData(const Json& value, LoadContext& ctx);

template <>
struct FieldCodec<MeshPtr> {
  static void read(const Json& v, MeshPtr& out, LoadContext& ctx) { out = meshFromData(v, ctx); }
  static void copy(const MeshPtr& a, MeshPtr& b, const CloneContext&) { b = a; }
};

}  // namespace engine
