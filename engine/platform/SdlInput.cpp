/*
 * Feeds SDL events into the engine's Input, one event at a time through handle(), with
 * finishFrame() called once the frame's events are in. Mouse and touch share a single pointer:
 * whichever goes down first owns it until it is released, and the other is ignored meanwhile.
 * Window events come back to the caller as flags instead of going into the input.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>

#include <optional>

#include <glm/geometric.hpp>

namespace engine::platform {
namespace {

std::optional<Key> keyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;  // a phone's back button
    case SDLK_F12: return Key::F12;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_w: return Key::W;
    case SDLK_a: return Key::A;
    case SDLK_s: return Key::S;
    case SDLK_d: return Key::D;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_TAB: return Key::Tab;
    default: return std::nullopt;
  }
}

// Held keys repeat only where repeating means something: editing text.
bool repeats(Key k) { return k == Key::Backspace || k == Key::Delete || k == Key::Left || k == Key::Right; }

}  // namespace

SdlInput::WindowChange SdlInput::handle(const SDL_Event& e, Input& input, float pixelsPerPoint, glm::vec2 pixels) {
  WindowChange change;
  // Mouse positions arrive in points: (100, 50) at 2 pixels per point becomes (200, 100).
  auto mouseAt = [&](int x, int y) { return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * pixelsPerPoint; };
  switch (e.type) {
    case SDL_QUIT: change.quit = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) change.resized = true;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) change.exposed = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll(input);  // no key or finger stays stuck
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
      mouseDown_ = true;
      input.pressPointer(mouseAt(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
      input.movePointer(mouseAt(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      // The release counts only if its press did. A press ignored during a touch, or already ended
      // by losing focus, must not release the pointer again.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      // Moved first, so the release happens where the button came up and not at the last motion
      // event.
      input.movePointer(mouseAt(e.button.x, e.button.y));
      input.releasePointer();
      break;
    case SDL_FINGERDOWN:
      if (fingerDown_ || mouseDown_) break;  // only the first touch is the pointer
      fingerDown_ = true;
      finger_ = e.tfinger.fingerId;
      // Touch coordinates run from 0 to 1 over the window: (0.5, 0.25) on 720 x 1280 pixels is
      // (360, 320).
      input.pressPointer(glm::vec2(e.tfinger.x, e.tfinger.y) * pixels);
      break;
    case SDL_FINGERMOTION:
      if (fingerDown_ && e.tfinger.fingerId == finger_) input.movePointer(glm::vec2(e.tfinger.x, e.tfinger.y) * pixels);
      break;
    case SDL_FINGERUP:
      // Other fingers may lift while the first one still holds the pointer, so the id has to
      // match.
      if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
      fingerDown_ = false;
      input.movePointer(glm::vec2(e.tfinger.x, e.tfinger.y) * pixels);
      input.releasePointer();
      break;
    case SDL_KEYDOWN:
      if (auto k = keyOf(e.key.keysym.sym); k && (!e.key.repeat || repeats(*k))) input.pressKey(*k);
      break;
    case SDL_KEYUP:
      if (auto k = keyOf(e.key.keysym.sym)) input.releaseKey(*k);
      break;
    // Appended, because several text events can arrive in one frame.
    case SDL_TEXTINPUT: input.textEntered += e.text.text; break;
    default: break;
  }
  return change;
}

// Ends the pointer press and releases every key, held or not. Clearing both flags makes a late
// button or finger release for the ended press fall through without effect.
void SdlInput::releaseAll(Input& input) {
  if (mouseDown_ || fingerDown_) input.releasePointer();
  mouseDown_ = fingerDown_ = false;
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) input.releaseKey(static_cast<Key>(k));
}

void SdlInput::finishFrame(Input& input) {
  auto held = [&](Key a, Key b) { return input.keyHeld(a) || input.keyHeld(b); };
  // Opposite keys cancel out: Left with Right gives 0 on that axis, as does Up with S.
  glm::vec2 stick(static_cast<float>(held(Key::Right, Key::D)) - static_cast<float>(held(Key::Left, Key::A)),
                  static_cast<float>(held(Key::Up, Key::W)) - static_cast<float>(held(Key::Down, Key::S)));
  if (stick != glm::vec2(0)) {
    // Normalised so that diagonals are no faster: (1, 1) becomes about (0.71, 0.71). The zero
    // vector is kept out by the test above, as it has no direction.
    input.stickOverride = glm::normalize(stick);
    stickFromKeys_ = true;
  } else if (stickFromKeys_) {
    input.stickOverride.reset();  // only a stick the keys set is taken back
    stickFromKeys_ = false;
  }
}

}  // namespace engine::platform
