#pragma once
// The text style asset. Its styles are filled in by the text styling of the interface.
#include "engine/core/Asset.h"

namespace StandardAssets {

class TextSettingsData : public engine::Asset {};

}  // namespace StandardAssets
