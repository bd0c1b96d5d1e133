#pragma once

namespace StandardAssets {

// Registers every shell component and data-asset type by name, so scene files can name them.
void registerTypes();

}  // namespace StandardAssets
