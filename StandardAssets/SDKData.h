#pragma once
// A data asset for publishing-kit settings; it has no fields and nothing loads it.
#include "engine/core/Asset.h"

namespace StandardAssets {

class SDKData : public engine::Asset {};

}  // namespace StandardAssets
