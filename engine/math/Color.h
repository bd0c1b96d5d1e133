#pragma once

#include <glm/vec4.hpp>

namespace engine {

// r, g, b, a, each 0..1.
using Color = glm::vec4;

}  // namespace engine
