#pragma once
// A perspective camera looking along its transform's forward (+z). Its maths run without a GPU:
// projection to screen pixels, rays from screen points and the view-volume planes.
#include <array>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Geometry.h"

namespace engine {

// Indices into the planes of frustumPlanes(): left, right, bottom, top, near, far.
enum class FrustumPlane { Left, Right, Bottom, Top, Near, Far };
using FrustumPlanes = std::array<Plane, 6>;

// The six planes of a view-projection matrix, normals pointing into the view volume.
void extractFrustumPlanes(const glm::mat4& viewProjection, FrustumPlanes& out);

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;

  static void describe(Fields<Camera>& f) {
    f("fieldOfView", &Camera::fieldOfView)("nearClip", &Camera::nearClip)("farClip", &Camera::farClip);
  }

  ~Camera() override;

  // The enabled camera of the current engine tagged "MainCamera", else its first enabled camera;
  // null when there is none.
  static Camera* main();
  // The same for a given engine (null: any engine).
  static Camera* mainOf(const Engine* engine);

  // Viewport size in pixels: the engine's screen unless set here (offscreen renders, tests).
  int pixelWidth() const;
  int pixelHeight() const;
  void setPixelSize(int width, int height);
  void resetPixelSize() { pixelWidth_ = pixelHeight_ = 0; }

  // Width / height of the viewport unless set.
  float aspect() const;
  void setAspect(float aspect) { aspect_ = aspect; }
  void resetAspect() { aspect_ = 0; }

  // Kept from the last call while the pose, field of view, clip planes and aspect are unchanged.
  glm::mat4 viewMatrix() const { return matrices().view; }  // world to eye space (eye looks down -z)
  glm::mat4 projectionMatrix() const { return matrices().projection; }  // eye to clip space, depth -1..1
  glm::mat4 viewProjection() const { return matrices().viewProjection; }

  // Pixels from the bottom left of the viewport; z is the depth in metres in front of the camera
  // (negative behind it).
  glm::vec3 worldToScreenPoint(glm::vec3 world) const;
  // The world point at pixel (x, y) and depth z in metres in front of the camera.
  glm::vec3 screenToWorldPoint(glm::vec3 screen) const;
  // The ray from the near plane through pixel (x, y), pixels from the bottom left.
  Ray screenPointToRay(glm::vec2 pixel) const;

  // The view volume's planes in the order left, right, bottom, top, near, far; normals inward.
  void frustumPlanes(FrustumPlanes& out) const;
  FrustumPlanes frustumPlanes() const {
    FrustumPlanes p;
    frustumPlanes(p);
    return p;
  }

 protected:
  void onEnabled() override;
  void onDisabled() override;

 private:
  // The matrices and the world pose they were made from, with the inputs they were made for.
  struct Matrices {
    bool valid = false;
    std::uint64_t stamp = 0;  // the transform's worldChangeStamp()
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 0, nearClip = 0, farClip = 0, aspect = 0;
    glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    glm::vec3 position{0.0f}, forward{0.0f};
  };
  const Matrices& matrices() const;

  mutable Matrices matrices_;
  float aspect_ = 0;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
};

}  // namespace engine
