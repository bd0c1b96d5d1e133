#pragma once
// The boot component. The first one in the boot scene becomes the shell's scene-surviving home;
// any later one destroys itself. Every wake also initialises the two analytics kits.
#include "engine/core/Component.h"

namespace StandardAssets {

class Initialize : public engine::Component {
 protected:
  void onWake() override;
  void onDestroyed() override;

 private:
  void Init();
};

}  // namespace StandardAssets
