#pragma once

namespace tutorial {

// Registers this subsystem's component types by name, so scene files and templates can name them.
void registerTypes();

}  // namespace tutorial
