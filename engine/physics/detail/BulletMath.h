/*
 * Converts vectors, rotations and poses by value between the two libraries, without rescaling or
 * changing axes.
 */
#pragma once
// Internal to the physics layer: glm <-> Bullet conversions.
#include <LinearMath/btTransform.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::detail {

inline btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// glm's constructor takes w first, Bullet's takes it last: no rotation is (1, 0, 0, 0) here and
// (0, 0, 0, 1) there.
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(glm::quat q, glm::vec3 p) { return btTransform(toBt(q), toBt(p)); }

}  // namespace engine::detail
