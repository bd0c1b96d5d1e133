#pragma once

namespace player {

// Registers this subsystem's component types by name, so scene files and templates can name them.
void registerTypes();

}  // namespace player
