#pragma once

namespace level {

// Registers the level flow's component types by name, so scene files and templates can name them.
void registerTypes();

}  // namespace level
