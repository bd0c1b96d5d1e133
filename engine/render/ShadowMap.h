#pragma once
// The sun's shadow: a depth texture seen from the light, fitted each frame around the part of the
// camera's view volume that lies within the shadow distance.
#include <limits>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Camera;

// The box the shadow map sees, in the light's view space (a rotation of the world).
struct ShadowVolume {
  glm::mat4 viewProj{1.0f};
  glm::mat4 view{1.0f};
  glm::vec2 half{0.0f};      // the box's half sides across the light, in metres
  glm::ivec2 centre{0};      // the box's middle, in texels of the light's view
  glm::vec2 depth{0.0f};     // near and far, in metres along the light
  int mapSize = 0;

  glm::vec2 texel() const { return 2.0f * half / static_cast<float>(mapSize); }
  // The same box moved by whole texels across the light: a map drawn through one, shifted by
  // `centre - other.centre` texels, is the map drawn through the other.
  bool shiftOf(const ShadowVolume& other) const {
    return mapSize == other.mapSize && half == other.half && depth == other.depth && view == other.view;
  }
};

// The volume covering the camera's view up to `distance` metres, seen along `lightDir` (the
// direction the light travels). Snapped to whole texels of a `mapSize` map so that shadow edges
// stay still while the camera moves. Nothing below `floorY` (the lowest shadow receiver) needs the
// map, so the view is cut there first. Given the `previous` frame's volume, the depth range is
// widened to whole steps and that volume's window and range are kept while they still hold the
// view, so that a map of still casters can be kept (or shifted) while the camera glides.
ShadowVolume fitShadowVolume(const Camera& camera, glm::vec3 lightDir, float distance, int mapSize,
                             float floorY = -std::numeric_limits<float>::infinity(),
                             const ShadowVolume* previous = nullptr);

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
