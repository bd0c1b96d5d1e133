#pragma once
// The demo street's meshes, composed from primitives once and shared by every object.
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

namespace app {

struct DemoMeshes {
  engine::MeshPtr ground, road, laneMark, sidewalk, crate, box, barrel, trafficCone, hydrant, tree, wheel, carBody;
  std::vector<engine::MeshPtr> buildings;
  std::vector<engine::Color> boxColors, carColors;
};

const DemoMeshes& demoMeshes();

}  // namespace app
