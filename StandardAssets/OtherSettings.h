#pragma once
// A marker the boot adds to the boot object (not the settings asset's record of the same name).
#include "engine/core/Component.h"

namespace StandardAssets {

class OtherSettings : public engine::Component {};

}  // namespace StandardAssets
