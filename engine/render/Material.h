#pragma once
// How a surface looks: a colour (times the mesh's vertex colours and the texture), a glow that
// ignores light, and an optional texture.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Fields.h"
#include "engine/render/Texture.h"

namespace engine {

struct Material {
  glm::vec4 color{1.0f};
  glm::vec3 emissive{0.0f};  // added after lighting, rgb
  TexturePtr texture;

  static void describe(Fields<Material>& f) {
    f("color", &Material::color)("emissive", &Material::emissive)("texture", &Material::texture);
  }
};

}  // namespace engine
