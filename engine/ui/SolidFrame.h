#pragma once
// Whether a screen canvas leaves the frame one colour: a frame that is, and looks like the one on
// screen, need not be shown again (the window's swap is the dearest part of a loading screen's frame).
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/UiMesh.h"

namespace engine::ui {

// The colour of the whole frame after `mesh` is drawn over it in a canvas of `canvasSize` units,
// given the frame's colour before (none: not one colour). A plain opaque quad over the whole
// canvas makes the frame its colour; plain quads of that very colour keep it where blending
// gives it back exactly (channels of 0 or 1); anything else, texts and images included, ends it.
std::optional<glm::vec3> solidColourAfter(const UiMesh& mesh, glm::vec2 canvasSize, std::optional<glm::vec3> before);

}  // namespace engine::ui
