#pragma once
#include "engine/platform/Browser.h"

namespace engine::platform {

// The system's browser through SDL_OpenURL (no shell in between).
class SdlBrowser final : public Browser {
 protected:
  bool launch(const std::string& url) override;
};

}  // namespace engine::platform
