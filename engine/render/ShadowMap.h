#pragma once
// The sun's shadow: a depth texture seen from the light, fitted each frame around the part of the
// camera's view volume that lies within the shadow distance.
#include <limits>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Camera;

// Light view-projection covering the camera's view up to `distance` metres, seen along `lightDir`
// (the direction the light travels). Snapped to whole texels of a `mapSize` map so that shadow
// edges stay still while the camera moves. Nothing below `floorY` (the lowest shadow receiver)
// needs the map, so the view is cut there first.
glm::mat4 fitShadowVolume(const Camera& camera, glm::vec3 lightDir, float distance, int mapSize,
                          float floorY = -std::numeric_limits<float>::infinity());

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // False (with the reason logged) when the framebuffer cannot be made.
  bool create(int size);
  int size() const { return size_; }
  GLuint texture() const { return texture_; }
  GLuint framebuffer() const { return framebuffer_; }
  // Binds the map's framebuffer and viewport and clears it unless told not to.
  void begin(bool clear = true);

 private:
  int size_ = 0;
  GLuint texture_ = 0;
  GLuint framebuffer_ = 0;
};

}  // namespace engine
