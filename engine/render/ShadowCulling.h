#pragma once
// Which meshes are worth drawing into the sun's shadow map: only those whose shadow can fall on
// something the camera sees. Plain maths, no GPU.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Camera.h"

namespace engine {

// The part of the view volume where shadows show: up to `shadowDistance` metres deep along the
// camera's forward (unit length) axis.
FrustumPlanes shadowedView(const FrustumPlanes& view, glm::vec3 cameraPos, glm::vec3 cameraForward, float shadowDistance);

// The lowest world height of a mesh's local bounds (centre, half sizes) under `model`.
float lowestPoint(const glm::mat4& model, glm::vec3 localCenter, glm::vec3 localExtents);

// True when the sphere, swept along `lightTravel` (unit length) until it lies wholly below
// `floorY`, may touch the view volume. `floorY` is the lowest point of anything visible that
// receives shadows: a shadow ends there. A light that travels level or upwards sweeps
// `maxReach` metres instead.
bool shadowCanReachView(const FrustumPlanes& view, glm::vec3 center, float radius, glm::vec3 lightTravel, float floorY,
                        float maxReach = 1000.0f);

}  // namespace engine
