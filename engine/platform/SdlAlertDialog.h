#pragma once
// The alert as an SDL message box, modal over the game's window. It blocks until answered, so the
// game stands still meanwhile, as it would behind a phone's system alert.
#include "engine/platform/AlertDialog.h"

struct SDL_Window;

namespace engine::platform {

class SdlAlertDialog final : public AlertDialog {
 public:
  void setParent(SDL_Window* window) { parent_ = window; }

 protected:
  AlertAnswer ask(const Alert& alert) override;

 private:
  SDL_Window* parent_ = nullptr;
};

}  // namespace engine::platform
