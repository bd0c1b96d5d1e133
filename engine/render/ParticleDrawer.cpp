/*
 * Gathers the particles of one engine's enabled systems into a CPU list and draws them with a
 * single instanced call. create() must succeed first: it builds the program and a vertex array
 * that joins four shared corners to a per-instance stream. draw() fills the list and sets the
 * uniforms, drawAhead() does so with one particle of its own, and both end in submit(), which
 * uploads the list and sets the blend state.
 */
#include "engine/render/ParticleDrawer.h"

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shaders.h"

namespace engine {

ParticleDrawer::~ParticleDrawer() {
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (cornerBuffer_) glDeleteBuffers(1, &cornerBuffer_);
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool ParticleDrawer::create(bool desktop) {
  if (!program_.build("particles", desktop, shaders::kParticleVertex, shaders::kParticleFragment)) return false;
  // Ordered for a triangle strip: the two triangles share the diagonal from (1, -1) to (-1, 1).
  const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &cornerBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &instanceBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), nullptr);
  // Divisor 1 steps the attribute once per instance, so the four corners of a quad read the same
  // values.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<const void*>(sizeof(glm::vec4)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  instances_.reserve(1024);
  return true;
}

int ParticleDrawer::draw(const Engine& engine, const glm::mat4& viewProjection, glm::vec3 cameraPos,
                         glm::vec3 cameraRight, glm::vec3 cameraUp, const FogParams& fog) {
  instances_.clear();
  for (const ParticleSystem* ps : ParticleSystem::enabledSystems()) {
    if (ps->object().engine() != &engine || ps->particleCount() == 0) continue;
    bool local = ps->simulationSpace == ParticleSpace::Local;
    // World-space particles already hold world positions; local ones follow the system's
    // transform, though their size is left unscaled.
    glm::mat4 toWorld = local ? ps->transform().localToWorld() : glm::mat4(1.0f);
    for (const Particle& p : ps->particles()) {
      glm::vec3 world = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
      instances_.push_back({glm::vec4(world, ps->sizeOf(p)), ps->colorOf(p)});
    }
  }
  if (instances_.empty()) return 0;

  program_.use();
  program_.set("uViewProj", viewProjection);
  program_.set("uCamRight", cameraRight);
  program_.set("uCamUp", cameraUp);
  program_.set("uCameraPos", cameraPos);
  program_.set("uFogColor", fog.color);
  program_.set("uFog", fog.range);
  submit();
  return static_cast<int>(instances_.size());
}

void ParticleDrawer::drawAhead() {
  instances_.clear();
  instances_.push_back({glm::vec4(0.0f, 0.0f, 0.0f, 0.1f), glm::vec4(0.0f)});
  program_.use();
  program_.set("uViewProj", glm::mat4(1.0f));
  program_.set("uCamRight", glm::vec3(1.0f, 0.0f, 0.0f));
  program_.set("uCamUp", glm::vec3(0.0f, 1.0f, 0.0f));
  submit();
  instances_.clear();
}

void ParticleDrawer::submit() {
  // The vertex array does not record this binding, so the upload has to make it itself.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  size_t bytes = instances_.size() * sizeof(Instance);
  if (bytes > instanceCapacity_) {
    // Doubling keeps a growing effect from reallocating each frame: 100 particles of 32 bytes
    // reserve 6400 bytes, enough for 200.
    instanceCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // With depth writes off, overlapping particles do not hide one another; writes go back on below
  // because glClear obeys this mask too.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vertexArray_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances_.size()));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine
