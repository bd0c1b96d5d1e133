#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

glm::mat4 fitShadowVolume(const Camera& camera, glm::vec3 lightDir, float distance, int mapSize) {
  glm::vec3 dir = glm::length(lightDir) > 0 ? glm::normalize(lightDir) : glm::vec3(0, -1, 0);
  float nearZ = std::max(camera.nearClip, 1e-3f);
  float farZ = std::clamp(distance, nearZ + 0.1f, std::max(camera.farClip, nearZ + 0.1f));
  // The bounding sphere of the view volume's slice from near to far.
  glm::vec3 corners[8];
  int w = camera.pixelWidth(), h = camera.pixelHeight();
  const glm::vec2 pixels[4] = {{0, 0}, {static_cast<float>(w), 0}, {0, static_cast<float>(h)},
                               {static_cast<float>(w), static_cast<float>(h)}};
  for (int i = 0; i < 4; ++i) {
    corners[i] = camera.screenToWorldPoint({pixels[i], nearZ});
    corners[i + 4] = camera.screenToWorldPoint({pixels[i], farZ});
  }
  glm::vec3 center(0.0f);
  for (const glm::vec3& c : corners) center += c;
  center /= 8.0f;
  float radius = 0.0f;
  for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - center));
  radius = std::ceil(radius);

  glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAt(glm::vec3(0.0f), dir, up);
  // Snap the centre to the texel grid in light space.
  glm::vec3 lc = glm::vec3(view * glm::vec4(center, 1.0f));
  float texel = 2.0f * radius / static_cast<float>(std::max(mapSize, 1));
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  // Casters up to 30 m towards the light from the slice still throw shadows into it.
  const float behind = 30.0f;
  glm::mat4 proj = glm::orthoNO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, -lc.z - radius - behind,
                              -lc.z + radius);
  return proj * view;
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

void ShadowMap::begin() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine
