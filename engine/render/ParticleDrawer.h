#pragma once
// Draws the live particles of every enabled particle system as soft round billboards in one
// instanced call, blended over the scene without writing depth.
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/GlProgram.h"

namespace engine {

class Engine;

struct FogParams {
  glm::vec3 color{1.0f};
  glm::vec3 range{0.0f};  // start, end, on
};

class ParticleDrawer {
 public:
  ParticleDrawer() = default;
  ~ParticleDrawer();
  ParticleDrawer(const ParticleDrawer&) = delete;
  ParticleDrawer& operator=(const ParticleDrawer&) = delete;

  bool create(bool desktop);
  // Returns the number of particles drawn.
  int draw(const Engine& engine, const glm::mat4& viewProjection, glm::vec3 cameraPos, glm::vec3 cameraRight,
           glm::vec3 cameraUp, const FogParams& fog);
  // One see-through particle into the bound target with the pass's state, so that the driver
  // makes its shader variant ahead rather than at the first effect in play.
  void drawAhead();

 private:
  struct Instance {
    glm::vec4 centerSize;
    glm::vec4 color;
  };
  void submit();  // instances_ with the pass's state
  GlProgram program_;
  GLuint vertexArray_ = 0, cornerBuffer_ = 0, instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  std::vector<Instance> instances_;
};

}  // namespace engine
