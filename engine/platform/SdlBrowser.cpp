/*
 * Hands a URL to SDL_OpenURL; a failure is logged as a warning and returned as false.
 */
#include "engine/platform/SdlBrowser.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine::platform {

bool SdlBrowser::launch(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  log::warning(std::string("browser: ") + SDL_GetError());
  return false;
}

}  // namespace engine::platform
