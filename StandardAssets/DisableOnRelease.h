#pragma once
// Put on scene objects that only development builds show: a release build deactivates them on wake.
#include "engine/core/Component.h"

namespace StandardAssets {

class DisableOnRelease : public engine::Component {
 protected:
  void onWake() override;
};

}  // namespace StandardAssets
