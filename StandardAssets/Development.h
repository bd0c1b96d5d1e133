#pragma once
// A marker the boot adds to the boot object; it has no fields or behaviour.
#include "engine/core/Component.h"

namespace StandardAssets {

class Development : public engine::Component {};

}  // namespace StandardAssets
