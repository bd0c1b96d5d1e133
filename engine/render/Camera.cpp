/*
 * Finds the main camera among the enabled ones and does the projection maths between world and
 * screen. Cameras enter and leave a shared list as they are enabled and disabled, and mainOf()
 * searches it in that order. View and projection matrices are built on demand by matrices() and
 * kept until the pose, lens or aspect changes. Going from screen to world needs no matrix inverse:
 * it works from the field of view and the transform directly.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "engine/render/ComponentList.h"

namespace engine {

namespace {
ComponentList<Camera>& enabledCameras() {
  static ComponentList<Camera> list;
  return list;
}
constexpr int kDefaultWidth = 720;
constexpr int kDefaultHeight = 1280;
}  // namespace

void extractFrustumPlanes(const glm::mat4& m, FrustumPlanes& out) {
  // Rows of the matrix combined (Gribb and Hartmann): each plane keeps -w <= x, y, z <= w.
  glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
  glm::vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
  glm::vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
  glm::vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
  // Inside the volume -w <= x, so w + x >= 0: row 3 plus row 0 is the left plane, with its normal
  // pointing inward. Minus gives the opposite side, and the other axes follow the same way.
  out[0] = Plane::fromCoefficients(r3 + r0);
  out[1] = Plane::fromCoefficients(r3 - r0);
  out[2] = Plane::fromCoefficients(r3 + r1);
  out[3] = Plane::fromCoefficients(r3 - r1);
  out[4] = Plane::fromCoefficients(r3 + r2);
  out[5] = Plane::fromCoefficients(r3 - r2);
}

// The list holds plain pointers, so a destroyed camera must not stay in it. Removing one that is
// already gone does nothing.
Camera::~Camera() { enabledCameras().remove(this); }
void Camera::onEnabled() { enabledCameras().add(this); }
void Camera::onDisabled() { enabledCameras().remove(this); }

Camera* Camera::main() { return mainOf(Engine::current()); }

Camera* Camera::mainOf(const Engine* current) {
  Camera* first = nullptr;
  for (Camera* c : enabledCameras().items()) {
    if (current && c->object().engine() != current) continue;
    if (c->object().compareTag("MainCamera")) return c;
    // Remembered as the fallback, while the search goes on for a tagged camera.
    if (!first) first = c;
  }
  return first;
}

int Camera::pixelWidth() const {
  if (pixelWidth_ > 0) return pixelWidth_;
  Engine* e = object().engine();
  return e && e->screen().width > 0 ? e->screen().width : kDefaultWidth;
}

int Camera::pixelHeight() const {
  if (pixelHeight_ > 0) return pixelHeight_;
  Engine* e = object().engine();
  return e && e->screen().height > 0 ? e->screen().height : kDefaultHeight;
}

void Camera::setPixelSize(int width, int height) {
  // At least 1, since 0 means "not set" and a height of 0 would break the aspect ratio.
  pixelWidth_ = std::max(1, width);
  pixelHeight_ = std::max(1, height);
}

float Camera::aspect() const {
  if (aspect_ > 0) return aspect_;
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

// Checks the cache in two steps: an unchanged stamp and lens return at once, while a new stamp
// still has its pose compared before anything is rebuilt. The reference points into the camera's
// own cache, so a later call can change what it shows.
const Camera::Matrices& Camera::matrices() const {
  Matrices& m = matrices_;
  const float aspectNow = aspect();
  const bool sameLens = m.valid && sameBits(m.fieldOfView, fieldOfView) && sameBits(m.nearClip, nearClip) &&
                        sameBits(m.farClip, farClip) && sameBits(m.aspect, aspectNow);
  // A camera that follows something is written every frame, often with the pose it already had.
  const std::uint64_t stamp = transform().worldChangeStamp();
  if (sameLens && m.stamp == stamp) return m;
  const glm::vec3 position = transform().position();
  const glm::quat rotation = transform().rotation();
  if (sameLens && sameBits(m.position, position) && sameBits(m.rotation, rotation)) {
    // Taking over the new stamp lets the next call return at the first check.
    m.stamp = stamp;
    return m;
  }
  m.valid = true;
  m.stamp = stamp;
  m.fieldOfView = fieldOfView;
  m.nearClip = nearClip;
  m.farClip = farClip;
  m.aspect = aspectNow;
  m.position = position;
  m.rotation = rotation;
  m.forward = transform().forward();

  // The world is left-handed (+z forward); flipping z gives OpenGL's eye space looking down -z.
  glm::mat4 pose = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  // A point 5 metres ahead has z = 5 in the camera's own space and -5 in eye space.
  m.view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);

  float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
  float nearZ = std::max(nearClip, 1e-4f);
  // Keeps the far plane beyond the near one, as equal planes would divide by zero: near 0.3 with
  // far 0.1 gives a far plane of 0.3003.
  float farZ = std::max(farClip, nearZ * 1.001f);
  // OpenGL clip depth -1..1, whatever GLM was configured for: the planes and shaders assume it.
  m.projection = glm::perspectiveNO(glm::radians(fov), aspectNow, nearZ, farZ);
  m.viewProjection = m.projection * m.view;
  return m;
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
  const Matrices& m = matrices();
  glm::vec4 clip = m.viewProjection * glm::vec4(world, 1.0f);
  float w = clip.w;
  // A point level with the camera has w near 0; a tiny value stands in to avoid dividing by zero.
  if (w > -1e-12f && w < 1e-12f) w = 1e-12f;
  glm::vec2 ndc{clip.x / w, clip.y / w};
  float depth = glm::dot(world - m.position, m.forward);
  // Maps -1..1 to the viewport, so 0 lands on pixel 360 of a 720 wide one.
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(pixelWidth()),
          (ndc.y * 0.5f + 0.5f) * static_cast<float>(pixelHeight()), depth};
}

glm::vec3 Camera::screenToWorldPoint(glm::vec3 screen) const {
  float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
  float nx = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
  float ny = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
  // At depth z the view reaches z * tanHalf above its centre: with 60 degrees and z = 10, the top
  // edge is about 5.77 metres up. The aspect widens this for x.
  glm::vec3 local{nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, screen.z};
  return transform().position() + transform().rotation() * local;
}

Ray Camera::screenPointToRay(glm::vec2 pixel) const {
  // Uses the same lower limit for the near plane as the projection, which also keeps the direction
  // below from being zero.
  glm::vec3 nearPoint = screenToWorldPoint({pixel, std::max(nearClip, 1e-4f)});
  return Ray(nearPoint, nearPoint - transform().position());
}

void Camera::frustumPlanes(FrustumPlanes& out) const { extractFrustumPlanes(viewProjection(), out); }

}  // namespace engine
