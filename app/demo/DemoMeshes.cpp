/*
 * Builds the demo street's models from coloured primitives, with sizes and positions in each
 * model's own space. Small helpers fill in one part, join parts into a mesh and stack up a house;
 * one function uses them to make the whole set, with the palettes for boxes and cars. The set is
 * made at the first request and then shared, so asking again costs nothing. Models differ in where
 * their origin lies, at the foot or in the middle, and whoever places them has to allow for it.
 */
#include "app/demo/DemoMeshes.h"

#include "engine/math/MathUtil.h"
#include "engine/render/MeshParts.h"

namespace app {

namespace {

using engine::MeshPart;
using engine::PrimitiveShape;

MeshPart part(PrimitiveShape shape, glm::vec3 size, glm::vec3 pos, engine::Color color, glm::vec3 euler = {0, 0, 0}) {
  MeshPart p;
  p.shape = shape;
  p.size = size;
  p.position = pos;
  p.color = color;
  p.rotation = engine::eulerRotation(euler);
  return p;
}

engine::MeshPtr compose(std::vector<MeshPart> parts) {
  engine::MeshDesc d;
  d.parts = std::move(parts);
  return engine::buildMesh(d);
}

// A house standing on its origin, with a roof slab that overhangs by 0.2 on each side. Windows are
// laid out from the size: 7 wide and 9 high gives rows at 2.0, 4.6 and 7.2 and three columns, so
// nine panes. Each pane sinks 0.02 into the wall and stands 0.08 out, which keeps the two surfaces
// apart.
engine::MeshPtr building(glm::vec3 size, engine::Color wall, engine::Color roof) {
  const engine::Color glass{0.55f, 0.72f, 0.86f, 1};
  std::vector<MeshPart> parts{part(PrimitiveShape::Box, size, {0, size.y * 0.5f, 0}, wall),
                              part(PrimitiveShape::Box, {size.x + 0.4f, 0.4f, size.z + 0.4f}, {0, size.y + 0.2f, 0}, roof)};
  // Window rows on the street side (facing -z, towards the camera).
  for (float y = 2.0f; y < size.y - 1.0f; y += 2.6f)
    for (float x = -size.x * 0.5f + 1.2f; x < size.x * 0.5f - 0.8f; x += 1.8f)
      parts.push_back(part(PrimitiveShape::Box, {1.0f, 1.3f, 0.1f}, {x + 0.3f, y, -size.z * 0.5f - 0.03f}, glass));
  return compose(std::move(parts));
}

DemoMeshes make() {
  DemoMeshes m;
  m.ground = compose({part(PrimitiveShape::Plane, {140, 1, 140}, {0, 0, 20}, {0.55f, 0.78f, 0.42f, 1})});
  m.road = compose({part(PrimitiveShape::Box, {140, 0.02f, 8}, {0, 0, 0}, {0.33f, 0.35f, 0.39f, 1})});
  m.laneMark = compose({part(PrimitiveShape::Box, {2, 0.02f, 0.2f}, {0, 0, 0}, {0.96f, 0.96f, 0.92f, 1})});
  m.sidewalk = compose({part(PrimitiveShape::Box, {140, 0.16f, 2.4f}, {0, 0, 0}, {0.78f, 0.76f, 0.72f, 1})});
  // Crate and box stay white so that the material colour set on each object shows unchanged. They
  // share one size, so the same positions suit both.
  MeshPart crate = part(PrimitiveShape::RoundedBox, {0.8f, 0.8f, 0.8f}, {0, 0, 0}, {1, 1, 1, 1});
  crate.radius = 0.08f;
  crate.segments = 1;
  m.crate = compose({crate});
  m.box = compose({part(PrimitiveShape::Box, {0.8f, 0.8f, 0.8f}, {0, 0, 0}, {1, 1, 1, 1})});
  m.barrel = compose({part(PrimitiveShape::Cylinder, {0.7f, 1.0f, 0.7f}, {0, 0, 0}, {0.2f, 0.55f, 0.85f, 1}),
                      part(PrimitiveShape::Cylinder, {0.74f, 0.08f, 0.74f}, {0, 0.25f, 0}, {0.85f, 0.85f, 0.9f, 1}),
                      part(PrimitiveShape::Cylinder, {0.74f, 0.08f, 0.74f}, {0, -0.25f, 0}, {0.85f, 0.85f, 0.9f, 1})});
  // Centred on its origin, unlike the hydrant and the tree, so it has to be placed half its
  // height, 0.35, above the ground. The barrel above needs 0.5 in the same way.
  m.trafficCone = compose({part(PrimitiveShape::Cone, {0.5f, 0.7f, 0.5f}, {0, 0, 0}, {1.0f, 0.5f, 0.1f, 1}),
                           part(PrimitiveShape::Box, {0.6f, 0.05f, 0.6f}, {0, -0.33f, 0}, {0.95f, 0.45f, 0.1f, 1})});
  m.hydrant = compose({part(PrimitiveShape::Capsule, {0.4f, 0.9f, 0.4f}, {0, 0.4f, 0}, {0.9f, 0.15f, 0.15f, 1}),
                       part(PrimitiveShape::Cylinder, {0.2f, 0.5f, 0.2f}, {0, 0.45f, 0}, {0.8f, 0.12f, 0.12f, 1}, {0, 0, 90})});
  m.tree = compose({part(PrimitiveShape::Cylinder, {0.35f, 1.6f, 0.35f}, {0, 0.8f, 0}, {0.5f, 0.35f, 0.22f, 1}),
                    part(PrimitiveShape::Sphere, {2.0f, 2.0f, 2.0f}, {0, 2.3f, 0}, {0.3f, 0.62f, 0.3f, 1}),
                    part(PrimitiveShape::Sphere, {1.3f, 1.3f, 1.3f}, {0.3f, 3.2f, 0.1f}, {0.36f, 0.7f, 0.34f, 1})});
  m.buildings = {building({7, 9, 6}, {0.95f, 0.85f, 0.62f, 1}, {0.75f, 0.42f, 0.3f, 1}),
                 building({6, 13, 6}, {0.72f, 0.82f, 0.92f, 1}, {0.4f, 0.45f, 0.55f, 1}),
                 building({7, 7, 6}, {0.95f, 0.7f, 0.7f, 1}, {0.55f, 0.35f, 0.35f, 1})};
  // The radius of 0.35 is also the number the car driver uses to turn distance into spin, and the
  // height of the axles; change them together. The hub is 0.02 wider than the tyre so that it
  // shows on both sides.
  MeshPart tyre = part(PrimitiveShape::Cylinder, {0.7f, 0.3f, 0.7f}, {0, 0, 0}, {0.15f, 0.15f, 0.17f, 1});
  MeshPart hub = part(PrimitiveShape::Cylinder, {0.36f, 0.32f, 0.36f}, {0, 0, 0}, {0.8f, 0.8f, 0.82f, 1});
  tyre.segments = 12;
  hub.segments = 8;
  m.wheel = compose({tyre, hub});

  // A car body with a crumpled front as blend shape 0; the material tints the white parts.
  engine::MeshDesc car;
  MeshPart body = part(PrimitiveShape::RoundedBox, {1.9f, 0.7f, 4.0f}, {0, 0.65f, 0}, {1, 1, 1, 1});
  body.radius = 0.22f;
  body.segments = 2;
  MeshPart cabin = part(PrimitiveShape::RoundedBox, {1.6f, 0.6f, 2.0f}, {0, 1.25f, -0.3f}, {0.92f, 0.95f, 1.0f, 1});
  cabin.radius = 0.18f;
  cabin.segments = 2;
  // The dark box is 0.02 wider than the cabin but shorter, so it shows as side windows only. The
  // two lamps at z = 2 mark the nose, which makes +z the car's forward direction.
  car.parts = {body, cabin,
               part(PrimitiveShape::Box, {1.62f, 0.42f, 1.7f}, {0, 1.27f, -0.3f}, {0.22f, 0.28f, 0.36f, 1}),
               part(PrimitiveShape::Box, {0.4f, 0.16f, 0.06f}, {-0.6f, 0.75f, 2.0f}, {1.0f, 0.95f, 0.7f, 1}),
               part(PrimitiveShape::Box, {0.4f, 0.16f, 0.06f}, {0.6f, 0.75f, 2.0f}, {1.0f, 0.95f, 0.7f, 1})};
  car.blendShapes = {{"dent", {{{0.3f, 0.9f, 2.1f}, 1.3f, {0, -0.25f, -0.45f}}, {{-0.2f, 1.6f, 0.2f}, 0.9f, {0, -0.25f, 0}}}}};
  m.carBody = engine::buildMesh(car);

  m.boxColors = {{0.85f, 0.62f, 0.38f, 1}, {0.95f, 0.8f, 0.3f, 1}, {0.45f, 0.75f, 0.95f, 1}, {0.6f, 0.85f, 0.5f, 1}};
  m.carColors = {{0.92f, 0.25f, 0.22f, 1}, {0.2f, 0.5f, 0.92f, 1}, {0.98f, 0.78f, 0.2f, 1}, {0.3f, 0.78f, 0.45f, 1}};
  return m;
}

}  // namespace

// The static is initialised once, even when several threads call at the same time, and the
// reference stays valid until the program ends.
const DemoMeshes& demoMeshes() {
  static const DemoMeshes meshes = make();
  return meshes;
}

}  // namespace app
