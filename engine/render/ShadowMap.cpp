#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

ShadowVolume fitShadowVolume(const Camera& camera, glm::vec3 lightDir, float distance, int mapSize, float floorY,
                             const ShadowVolume* previous) {
  glm::vec3 dir = glm::length(lightDir) > 0 ? glm::normalize(lightDir) : glm::vec3(0, -1, 0);
  float nearZ = std::max(camera.nearClip, 1e-3f);
  float farZ = std::clamp(distance, nearZ + 0.1f, std::max(camera.farClip, nearZ + 0.1f));
  // The view volume's slice from near to far: near corners 0-3, far corners 4-7.
  glm::vec3 corners[8];
  int w = camera.pixelWidth(), h = camera.pixelHeight();
  const glm::vec2 pixels[4] = {{0, 0}, {static_cast<float>(w), 0}, {0, static_cast<float>(h)},
                               {static_cast<float>(w), static_cast<float>(h)}};
  for (int i = 0; i < 4; ++i) {
    corners[i] = camera.screenToWorldPoint({pixels[i], nearZ});
    corners[i + 4] = camera.screenToWorldPoint({pixels[i], farZ});
  }
  // Nothing below the floor receives a shadow: the slice is cut there (a camera looking down has
  // most of its slice underground), which leaves the map's texels for what shows.
  glm::vec3 points[8 + 12];
  int count = 0;
  for (const glm::vec3& c : corners)
    if (c.y >= floorY) points[count++] = c;
  static constexpr int kEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                        {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : kEdges) {
    glm::vec3 a = corners[e[0]], b = corners[e[1]];
    if ((a.y < floorY) != (b.y < floorY)) points[count++] = glm::mix(a, b, (floorY - a.y) / (b.y - a.y));
  }
  if (count == 0) {
    std::copy(std::begin(corners), std::end(corners), points);
    count = 8;
  }

  glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAt(glm::vec3(0.0f), dir, up);
  // The cut slice's bounds in light space, with half a metre to spare. Its sizes are rounded up to
  // whole metres so that they (and the texel size) stay the same while the camera moves without turning.
  glm::vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  for (int i = 0; i < count; ++i) {
    glm::vec3 p = glm::vec3(view * glm::vec4(points[i], 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  ShadowVolume v;
  v.mapSize = std::max(mapSize, 1);
  v.view = view;
  v.half = glm::ceil((glm::vec2(hi) - glm::vec2(lo)) * 0.5f + 0.5f);
  glm::vec2 center = (glm::vec2(hi) + glm::vec2(lo)) * 0.5f;
  // Snap the centre to the texel grid in light space.
  glm::vec2 texel = 2.0f * v.half / static_cast<float>(v.mapSize);
  v.centre = glm::ivec2(glm::floor(center / texel));
  // Casters up to 30 m towards the light from the slice still throw shadows into it.
  const float behind = 30.0f;
  v.depth = {-hi.z - behind, -lo.z + 1.0f};
  if (previous) {
    // The depth range widened to whole steps, and the last volume's window and range kept while
    // they still hold the slice: then still casters keep their place and depth in the map.
    const float step = 4.0f;
    glm::vec2 need = v.depth;
    v.depth = {std::floor(need.x / step) * step, std::ceil(need.y / step) * step};
    bool same = previous->mapSize == v.mapSize && previous->half == v.half && previous->view == v.view;
    if (same && previous->depth.x <= need.x && previous->depth.y >= need.y && previous->depth.x > need.x - 2 * step &&
        previous->depth.y < need.y + 2 * step)
      v.depth = previous->depth;
    glm::vec2 kept = glm::vec2(previous->centre) * texel;
    if (same && glm::all(glm::lessThanEqual(kept - v.half, glm::vec2(lo) - 0.5f)) &&
        glm::all(glm::greaterThanEqual(kept + v.half, glm::vec2(hi) + 0.5f)))
      v.centre = previous->centre;
  }
  center = glm::vec2(v.centre) * texel;
  glm::mat4 proj = glm::orthoNO(center.x - v.half.x, center.x + v.half.x, center.y - v.half.y, center.y + v.half.y,
                                v.depth.x, v.depth.y);
  v.viewProj = proj * view;
  return v;
}

ShadowMap::~ShadowMap() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
}

bool ShadowMap::create(int size) {
  size_ = size;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // 16 bits keep depths a few millimetres apart over the sun's volume, well within the shadow
  // bias, and halve what each lookup reads.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log::error("shadow map " + std::to_string(size) + "²: framebuffer incomplete (" + std::to_string(status) +
               "); drawing without shadows");
    return false;
  }
  return true;
}

void ShadowMap::begin(bool clear) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  if (clear) glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine
