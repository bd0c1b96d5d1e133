#include "engine/render/ShadowCulling.h"

#include <algorithm>
#include <cmath>

namespace engine {

FrustumPlanes shadowedView(const FrustumPlanes& view, glm::vec3 cameraPos, glm::vec3 cameraForward, float shadowDistance) {
  FrustumPlanes cut = view;
  cut[static_cast<size_t>(FrustumPlane::Far)] = Plane(-cameraForward, glm::dot(cameraForward, cameraPos) + shadowDistance);
  return cut;
}

float lowestPoint(const glm::mat4& model, glm::vec3 localCenter, glm::vec3 localExtents) {
  float y = (model * glm::vec4(localCenter, 1.0f)).y;
  // Half height of the transformed box's world-aligned bounds.
  float half = std::abs(model[0].y) * localExtents.x + std::abs(model[1].y) * localExtents.y +
               std::abs(model[2].y) * localExtents.z;
  return y - half;
}

bool shadowCanReachView(const FrustumPlanes& view, glm::vec3 center, float radius, glm::vec3 lightTravel, float floorY,
                        float maxReach) {
  float reach = maxReach;
  if (lightTravel.y < -1e-3f) {
    // Every shadowed point lies within this distance along the light from the sphere's top.
    reach = std::min(reach, (center.y + radius - floorY) / -lightTravel.y);
    if (reach < 0.0f) return false;  // wholly below everything that could show its shadow
  }
  glm::vec3 end = center + lightTravel * reach;
  for (const Plane& p : view)
    if (p.signedDistance(center) < -radius && p.signedDistance(end) < -radius) return false;
  return true;
}

}  // namespace engine
