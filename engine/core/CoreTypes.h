#pragma once

namespace engine {
// Registers the core's own component types (Animator) for data files and templates.
void registerCoreTypes();
}  // namespace engine
