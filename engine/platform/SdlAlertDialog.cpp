/*
 * Shows an alert as one blocking SDL message box, with a button for each label that has text, and
 * turns the button id SDL reports into an AlertAnswer.
 */
#include "engine/platform/SdlAlertDialog.h"

#include <SDL.h>

#include <vector>

#include "engine/core/Log.h"

namespace engine::platform {
namespace {
constexpr int kPositive = 0;
constexpr int kNeutral = 1;
}  // namespace

AlertAnswer SdlAlertDialog::ask(const Alert& alert) {
  std::vector<SDL_MessageBoxButtonData> buttons;
  if (!alert.positiveLabel.empty())
    buttons.push_back({SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kPositive, alert.positiveLabel.c_str()});
  if (!alert.neutralLabel.empty()) buttons.push_back({0, kNeutral, alert.neutralLabel.c_str()});
  // The id -1 matches neither constant, so pressing this button ends as Dismissed, just like
  // closing the box.
  if (buttons.empty()) buttons.push_back({SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, -1, "OK"});  // closes only

  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  box.window = parent_;
  box.title = alert.title.c_str();
  box.message = alert.message.c_str();
  box.numbuttons = static_cast<int>(buttons.size());
  // Taken only after the last push_back, since growing the vector would move its elements and
  // leave SDL a stale pointer.
  box.buttons = buttons.data();
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    log::error(std::string("alert: SDL could not show a message box: ") + SDL_GetError());
    return AlertAnswer::Failed;
  }
  if (pressed == kPositive) return AlertAnswer::Positive;
  if (pressed == kNeutral) return AlertAnswer::Neutral;
  return AlertAnswer::Dismissed;  // closed with the window's close button or Escape
}

}  // namespace engine::platform
