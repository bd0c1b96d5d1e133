#pragma once
// A place for publishing-kit hooks on the boot object; it has no behaviour.
#include "engine/core/Component.h"

namespace StandardAssets {

class SDKScript : public engine::Component {};

}  // namespace StandardAssets
